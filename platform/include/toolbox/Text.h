#pragma once
// Text utilities: length-prefixed strings, number conversion, comparison, and
// the Mac OS Roman character set with its conversion to and from Unicode.
//
// Mac OS Roman is converted by a table of our own after Apple's published
// mapping (glibc's MACINTOSH charset differs at 0xC6 and 0xF0). Bytes 0x00 to
// 0x7F are ASCII.

#include <string>
#include <string_view>

#include "toolbox/Types.h"

// --- Mac OS Roman <-> Unicode ---------------------------------------------

// The Unicode scalar for one Mac OS Roman byte. Every byte has one.
char32_t MacRomanToUnicode(UInt8 byte);

// The Mac OS Roman byte for a Unicode scalar; false when the character has
// no Mac OS Roman form.
bool UnicodeToMacRoman(char32_t scalar, UInt8& byte);

// Mac OS Roman bytes to UTF-8. Never fails.
std::string MacRomanToUTF8(std::string_view macRoman);

// UTF-8 to Mac OS Roman. False (and `macRoman` unspecified) when the input is
// not valid UTF-8 or holds a character with no Mac OS Roman form.
bool UTF8ToMacRoman(std::string_view utf8, std::string& macRoman);

// Mac OS Roman bytes to UTF-16 code units, and back (false as above).
std::u16string MacRomanToUTF16(std::string_view macRoman);
bool UTF16ToMacRoman(std::u16string_view utf16, std::string& macRoman);

// A length-prefixed string's characters as a string_view (empty for null).
inline std::string_view PascalView(ConstStringPtr s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s + 1), s[0]) : std::string_view();
}
