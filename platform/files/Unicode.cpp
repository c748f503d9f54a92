/*
 * Converts between UTF-8 and native-endian UTF-16 through iconv. Each direction is one Convert
 * call: it opens a converter, converts the whole input in a single iconv call into a buffer sized
 * in advance, and closes the converter. UTF-16 results come back as raw bytes and are then copied
 * into a u16string.
 */
#include "files/Unicode.h"

#include <iconv.h>

#include <bit>
#include <cerrno>

namespace files {
namespace {

// The byte order is named explicitly, so the converted bytes can be copied straight into char16_t
// units.
constexpr const char* kUTF16Native =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// Runs one whole conversion; false on any error, including input cut short.
bool Convert(const char* to, const char* from, const char* input, size_t inputBytes,
             std::string& output, size_t unitBytes) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  // Four output bytes per input byte is enough for every pair used here.
  output.assign(inputBytes * 4 + unitBytes, '\0');
  char* in = const_cast<char*>(input);
  size_t inLeft = inputBytes;
  char* out = output.data();
  size_t outLeft = output.size();
  // With empty input, iconv is given a null input pointer, which only resets its state. Checking
  // inLeft == 0 catches a truncated multibyte sequence left unconsumed at the end.
  bool ok = iconv(converter, inputBytes ? &in : nullptr, &inLeft, &out, &outLeft) !=
                static_cast<size_t>(-1) &&
            inLeft == 0;
  iconv_close(converter);
  if (ok) output.resize(output.size() - outLeft);
  return ok;
}

}  // namespace

bool UTF8ToUTF16(std::string_view utf8, std::u16string& utf16) {
  std::string bytes;
  if (!Convert(kUTF16Native, "UTF-8", utf8.data(), utf8.size(), bytes, sizeof(char16_t)))
    return false;
  // UTF-16 output is a whole number of 2-byte units, so this division is exact.
  utf16.resize(bytes.size() / sizeof(char16_t));
  bytes.copy(reinterpret_cast<char*>(utf16.data()), utf16.size() * sizeof(char16_t));
  return true;
}

bool UTF16ToUTF8(std::u16string_view utf16, std::string& utf8) {
  return Convert("UTF-8", kUTF16Native, reinterpret_cast<const char*>(utf16.data()),
                 utf16.size() * sizeof(char16_t), utf8, 1);
}

}  // namespace files
