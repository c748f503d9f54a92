#pragma once
// Text utilities: length-prefixed strings, number conversion, comparison, and
// the Mac OS Roman character set with its conversion to and from Unicode.
//
// Mac OS Roman is converted by a table of our own after Apple's published
// mapping (glibc's MACINTOSH charset differs at 0xC6 and 0xF0). Bytes 0x00 to
// 0x7F are ASCII.
//
// Left out: every script but Roman, localized number formats, word breaks,
// and the International Utilities' sort order (RelString orders by byte).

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
// UTF-16 to Mac OS Roman; false for a surrogate or a character with no
// Mac OS Roman form.
bool UTF16ToMacRoman(std::u16string_view utf16, std::string& macRoman);

// A length-prefixed string's characters as a string_view (empty for null).
inline std::string_view PascalView(ConstStringPtr s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s + 1), s[0]) : std::string_view();
}

// --- Length-prefixed and C strings -----------------------------------------
//
// A length-prefixed string is a length byte and up to 255 characters; the
// destination of every routine here must hold 256 bytes unless it says
// otherwise. Sources longer than fits are cut, never overrun.

// Copies the length-prefixed `src` into the C string `dst` (at least
// src[0] + 1 bytes). A null `src` gives "".
void CopyPascalStringToC(ConstStr255Param src, char* dst);

// Copies the C string `src` into the length-prefixed `dst`, cut to 255
// characters. A null `src` gives the empty string.
void CopyCStringToPascal(const char* src, Str255 dst);

// The same two copies with the destination first. `dst` and `src` may be
// the same buffer (an in-place conversion).
void c2pstrcpy(Str255 dst, const char* src);
void p2cstrcpy(char* dst, ConstStr255Param src);

// Copies the length-prefixed `src` over `dst`; `dst` may be `src`.
void PStrCopy(StringPtr dst, ConstStr255Param src);

// Appends the characters of `src` to `dst`, cut so `dst` stays within 255.
void PStrAppend(StringPtr dst, ConstStr255Param src);

// Makes a length-prefixed string of `text`, cut to 255 characters.
void PStrFromView(std::string_view text, Str255 dst);

// --- Numbers ---------------------------------------------------------------

// Writes `theNum` in decimal, with a leading '-' when negative, no grouping.
void NumToString(long theNum, Str255 theString);

// Reads an optional '-' or '+' and decimal digits. As on the original
// toolbox, no character is checked: each contributes its low four bits as a
// digit, and the value wraps at 32 bits ("2:" gives 30). Empty gives 0.
void StringToNum(ConstStr255Param theString, long* theNum);

// --- Comparison and case ---------------------------------------------------
//
// Case and diacritics follow a per-byte table over Mac OS Roman: letters
// fold to their upper case where Mac OS Roman has it, and accented letters
// strip to their base letter ("\x8E" e-acute to 'e', "\x80" A-umlaut to 'A').

// True when the two strings hold the same characters; with `caseSensitive`
// false letters match either case, with `diacSensitive` false accented
// letters match their base letters. Null strings count as empty.
Boolean EqualString(ConstStr255Param str1, ConstStr255Param str2, Boolean caseSensitive,
                    Boolean diacSensitive);

// Orders two strings under the same folding as EqualString, character by
// character by folded byte value, a prefix first: -1, 0 or 1.
SInt16 RelString(ConstStr255Param str1, ConstStr255Param str2, Boolean caseSensitive,
                 Boolean diacSensitive);

// Upper-cases the string in place; with `diacSensitive` false it also strips
// diacritics.
void UpperString(StringPtr theString, Boolean diacSensitive);

// The folded form of one Mac OS Roman byte under the two flags.
UInt8 FoldMacRomanChar(UInt8 byte, Boolean caseSensitive, Boolean diacSensitive);
