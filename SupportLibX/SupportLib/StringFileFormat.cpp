/*
 * Checks, cuts and builds the bytes of an indexed string file. slibStringFileMagicOK tests the two
 * copies of the magic, slibLayOutStringFile turns the "<" marks into text offsets and lengths
 * without copying any text, and slibMakeStringFile writes the form that the layout reads back.
 */
#include "SupportLib/StringFileFormat.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr UInt8 kMagic[4] = {'T', 'W', 'I', 'S'};
constexpr UInt8 kEntryStart = '<';
constexpr std::size_t kHeaderSize = 4;  // "<" and three bytes
constexpr char kSeparator = '\r';

}  // namespace

bool slibStringFileMagicOK(const UInt8* bytes, std::size_t size) {
  // A size of at least 4 keeps both compares inside the buffer; the last four bytes are compared
  // with the first four, which already equal the magic, so a 4-byte "TWIS" alone passes.
  return size >= 4 && std::memcmp(bytes, kMagic, 4) == 0 &&
         std::memcmp(bytes + size - 4, bytes, 4) == 0;
}

OSStatus slibLayOutStringFile(const UInt8* bytes, std::size_t size, slibStringFileLayout* layout) {
  layout->entries.clear();
  const UInt8* end = bytes + size;
  const std::size_t marks = static_cast<std::size_t>(std::count(bytes, end, kEntryStart));
  // Fewer than two "<" bound no text, so the layout stays empty and that is not an error.
  if (marks < 2) return noErr;
  try {
    // Exactly marks - 1 entries are pushed, so once this reserve succeeds the push_back below
    // needs no more memory.
    layout->entries.reserve(marks - 1);
  } catch (const std::bad_alloc&) {
    return kNoStringsErr;
  }
  // One cursor from "<" to "<": the text runs from 4 bytes after an entry's
  // "<" to 2 bytes before the next one.
  const UInt8* cursor = static_cast<const UInt8*>(std::memchr(bytes, kEntryStart, size));
  for (std::size_t n = 0; n + 1 < marks; ++n) {
    const UInt8* next =
        static_cast<const UInt8*>(std::memchr(cursor + 1, kEntryStart, end - cursor - 1));
    const std::size_t span = static_cast<std::size_t>(next - cursor);  // "<" up to the next "<"
    slibStringFileLayout::Entry entry{static_cast<std::size_t>(cursor - bytes) + kHeaderSize, 0,
                                      false};
    // Example: "<001Hello\r<" gives span 10, text 4 bytes in, length 10 - 4 - 1 = 5. A span of 4
    // or less ("<<", "<01<") becomes an empty tooShort entry; a span of 5 ("<012<") gives length
    // 0.
    if (span >= kHeaderSize + 1)
      entry.textLength = span - kHeaderSize - 1;
    else
      entry = {static_cast<std::size_t>(cursor - bytes), 0, true};
    layout->entries.push_back(entry);
    cursor = next;
  }
  return noErr;
}

bool slibMakeStringFile(const std::vector<std::string>& strings, std::string* file) {
  file->assign(reinterpret_cast<const char*>(kMagic), 4);
  for (std::size_t n = 0; n < strings.size(); ++n) {
    if (strings[n].find(char(kEntryStart)) != std::string::npos) return false;
    // Numbers wrap after 999, so the thousandth string gets header "000"; readers skip the header
    // uninterpreted.
    const std::size_t number = (n + 1) % 1000;
    *file += char(kEntryStart);
    *file += char('0' + number / 100);
    *file += char('0' + number / 10 % 10);
    *file += char('0' + number % 10);
    *file += strings[n];
    *file += kSeparator;
  }
  *file += char(kEntryStart);
  file->append(reinterpret_cast<const char*>(kMagic), 4);
  return true;
}
