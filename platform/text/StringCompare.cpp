// Comparison of Mac OS Roman strings without regard to case or diacritics,
// through two per-byte tables made from each byte's Unicode character.
#include <algorithm>
#include <array>

#include "toolbox/Text.h"

namespace {

// The base letter of each character U+00C0..U+00FF that is a letter with a
// diacritical mark, '.' where there is none (the ligatures, eth, thorn,
// sharp s and the two signs). The slashed O counts as O with a mark.
constexpr char kLatin1Bases[65] =
    "AAAAAA.CEEEEIIII"   // U+00C0
    ".NOOOOO.OUUUUY.."   // U+00D0
    "aaaaaa.ceeeeiiii"   // U+00E0
    ".nooooo.ouuuuy.y";  // U+00F0

// The base letter of a Unicode character, or the character itself.
char32_t UnicodeBase(char32_t scalar) {
  if (scalar >= 0xC0 && scalar <= 0xFF && kLatin1Bases[scalar - 0xC0] != '.') {
    return char32_t(kLatin1Bases[scalar - 0xC0]);
  }
  if (scalar == 0x0178) return U'Y';  // Y with diaeresis
  return scalar;
}

// The simple upper case of a Unicode character, or the character itself.
char32_t UnicodeUpper(char32_t scalar) {
  if (scalar >= U'a' && scalar <= U'z') return scalar - 0x20;
  if (scalar >= 0xE0 && scalar <= 0xFE && scalar != 0xF7) return scalar - 0x20;
  if (scalar == 0xFF) return 0x0178;    // y with diaeresis
  if (scalar == 0x0153) return 0x0152;  // oe ligature
  if (scalar == 0x0131) return U'I';    // dotless i
  return scalar;
}

// The byte for a changed character; the original byte when Mac OS Roman has
// no form for it (sharp s stays as it is, for instance).
UInt8 ToByte(char32_t scalar, UInt8 original) {
  UInt8 byte;
  return UnicodeToMacRoman(scalar, byte) ? byte : original;
}

struct FoldTables {
  std::array<UInt8, 256> upper;
  std::array<UInt8, 256> strip;
};

const FoldTables& Tables() {
  static const FoldTables tables = [] {
    FoldTables t;
    for (int b = 0; b < 256; ++b) {
      char32_t scalar = MacRomanToUnicode(UInt8(b));
      t.upper[b] = ToByte(UnicodeUpper(scalar), UInt8(b));
      t.strip[b] = ToByte(UnicodeBase(scalar), UInt8(b));
    }
    return t;
  }();
  return tables;
}

}  // namespace

UInt8 FoldMacRomanChar(UInt8 byte, Boolean caseSensitive, Boolean diacSensitive) {
  const FoldTables& t = Tables();
  if (!diacSensitive) byte = t.strip[byte];
  if (!caseSensitive) byte = t.upper[byte];
  return byte;
}

Boolean EqualString(ConstStr255Param str1, ConstStr255Param str2, Boolean caseSensitive,
                    Boolean diacSensitive) {
  return RelString(str1, str2, caseSensitive, diacSensitive) == 0;
}

SInt16 RelString(ConstStr255Param str1, ConstStr255Param str2, Boolean caseSensitive,
                 Boolean diacSensitive) {
  std::string_view a = PascalView(str1), b = PascalView(str2);
  size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    UInt8 x = FoldMacRomanChar(UInt8(a[i]), caseSensitive, diacSensitive);
    UInt8 y = FoldMacRomanChar(UInt8(b[i]), caseSensitive, diacSensitive);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void UpperString(StringPtr theString, Boolean diacSensitive) {
  if (!theString) return;
  for (size_t i = 1; i <= theString[0]; ++i) {
    theString[i] = FoldMacRomanChar(theString[i], /*caseSensitive=*/false, diacSensitive);
  }
}
