/*
 * Builds and reads strings that hold UTF-16 code units. The create calls decode Mac OS Roman,
 * ASCII or UTF-8 bytes into units, and the get calls encode the units back through EncodeString,
 * failing rather than writing a partial result. Other encodings are refused both ways. Constant
 * strings are kept per literal address in process-wide manager state and are never deleted by
 * CFRelease.
 */
#include "cf/String.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "files/Unicode.h"
#include "system/ProcessState.h"
#include "toolbox/Text.h"

namespace cf {
namespace {

bool IsASCII(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return UInt8(c) < 0x80; });
}

// Fills `units` and returns true on success; ASCII widens each byte to one unit after checking
// that none is 0x80 or above, and any encoding outside the three listed fails.
bool DecodeBytes(std::string_view bytes, CFStringEncoding encoding, std::u16string& units) {
  switch (encoding) {
    case kCFStringEncodingMacRoman:
      units = MacRomanToUTF16(bytes);
      return true;
    case kCFStringEncodingASCII:
      if (!IsASCII(bytes)) return false;
      units.assign(bytes.begin(), bytes.end());
      return true;
    case kCFStringEncodingUTF8:
      return files::UTF8ToUTF16(bytes, units);
    default:
      return false;
  }
}

const std::u16string& UnitsOf(CFStringRef string) {
  return string->units;
}

}  // namespace

CFStringRef NewString(std::u16string units) {
  return new CFStringObject(std::move(units), Object::Lifetime::counted);
}

CFStringRef NewStringFromUTF8(std::string_view utf8) {
  std::u16string units;
  return files::UTF8ToUTF16(utf8, units) ? NewString(std::move(units)) : nullptr;
}

bool EncodeString(CFStringRef string, CFStringEncoding encoding, std::string& bytes) {
  const std::u16string& units = UnitsOf(string);
  switch (encoding) {
    case kCFStringEncodingMacRoman:
      return UTF16ToMacRoman(units, bytes);
    case kCFStringEncodingASCII:
      if (!std::all_of(units.begin(), units.end(), [](char16_t c) { return c < 0x80; }))
        return false;
      bytes.assign(units.begin(), units.end());
      return true;
    case kCFStringEncodingUTF8:
      return files::UTF16ToUTF8(units, bytes);
    default:
      return false;
  }
}

}  // namespace cf

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation) {
  // A negative length, or a null pointer with bytes to read, fails; a null pointer with zero bytes
  // gives an empty string.
  if (numBytes < 0 || (!bytes && numBytes > 0)) return nullptr;
  std::string_view text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(numBytes));
  // A leading UTF-8 byte order mark is dropped only for an external representation; otherwise it
  // decodes as a character.
  if (isExternalRepresentation && encoding == kCFStringEncodingUTF8 &&
      text.substr(0, 3) == "\xEF\xBB\xBF")
    text.remove_prefix(3);
  std::u16string units;
  if (!cf::DecodeBytes(text, encoding, units)) return nullptr;
  return cf::NewString(std::move(units));
}

CFStringRef CFStringCreateWithPascalString(CFAllocatorRef alloc, ConstStr255Param pStr,
                                           CFStringEncoding encoding) {
  if (!pStr) return nullptr;
  // The first byte is the length, so a Pascal string of length 3 reads the 3 bytes after it; it is
  // never treated as an external representation.
  return CFStringCreateWithBytes(alloc, pStr + 1, pStr[0], encoding, false);
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr,
                                      CFStringEncoding encoding) {
  if (!cStr) return nullptr;
  return CFStringCreateWithBytes(alloc, reinterpret_cast<const UInt8*>(cStr),
                                 static_cast<CFIndex>(std::strlen(cStr)), encoding, false);
}

Boolean CFStringGetPascalString(CFStringRef theString, StringPtr buffer, CFIndex bufferSize,
                                CFStringEncoding encoding) {
  std::string bytes;
  if (!theString || !buffer || !cf::EncodeString(theString, encoding, bytes)) return false;
  // The length must fit in the single length byte, and the buffer must hold that byte plus the
  // text: 3 encoded bytes need a bufferSize of at least 4.
  if (bytes.size() > 255 || static_cast<CFIndex>(bytes.size()) + 1 > bufferSize) return false;
  buffer[0] = static_cast<unsigned char>(bytes.size());
  std::memcpy(buffer + 1, bytes.data(), bytes.size());
  return true;
}

Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize,
                           CFStringEncoding encoding) {
  std::string bytes;
  if (!theString || !buffer || !cf::EncodeString(theString, encoding, bytes)) return false;
  // The buffer must also hold the terminating NUL, which the copy includes.
  if (static_cast<CFIndex>(bytes.size()) + 1 > bufferSize) return false;
  std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
  return true;
}

CFIndex CFStringGetLength(CFStringRef theString) {
  return theString ? static_cast<CFIndex>(cf::UnitsOf(theString).size()) : 0;
}

UniChar CFStringGetCharacterAtIndex(CFStringRef theString, CFIndex idx) {
  // A null string has length 0, so every index fails and gives 0.
  if (idx < 0 || idx >= CFStringGetLength(theString)) return 0;
  return cf::UnitsOf(theString)[static_cast<size_t>(idx)];
}

CFStringEncoding CFStringGetSystemEncoding() {
  return kCFStringEncodingMacRoman;
}

namespace {
struct ConstantStrings {
  std::unordered_map<const char*, std::unique_ptr<CFStringObject>> map;
};
}  // namespace

CFStringRef CFStringMakeConstantString(const char* cStr) {
  // One string per literal address, kept until the process ends.
  auto& constants = toolbox::ManagerState<ConstantStrings, toolbox::StateLifetime::process>().map;
  // The key is the pointer, not the text, so equal text at two addresses makes two strings; a null
  // pointer gets an empty string.
  auto& slot = constants[cStr];
  if (!slot) {
    std::string_view text = cStr ? cStr : "";
    std::u16string units;
    // Text that is not valid UTF-8 is read as Mac OS Roman instead.
    if (!files::UTF8ToUTF16(text, units)) units = MacRomanToUTF16(text);
    // The constant lifetime makes CFRelease leave it alone; the map owns it.
    slot = std::make_unique<CFStringObject>(std::move(units), cf::Object::Lifetime::constant);
  }
  return slot.get();
}

bool CFStringGetUTF8String(CFStringRef theString, std::string& utf8) {
  std::string bytes;
  if (!theString || !cf::EncodeString(theString, kCFStringEncodingUTF8, bytes)) return false;
  // On failure `utf8` keeps its old contents.
  utf8 = std::move(bytes);
  return true;
}
