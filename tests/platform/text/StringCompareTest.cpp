/*
 * Tests comparison and case folding of Pascal strings in Mac OS Roman. EqualString and RelString
 * compare two strings, and two flags decide whether case and diacritics count. UpperString
 * rewrites a string in place. FoldMacRomanChar folds a single byte, and the last test checks it
 * over every byte and every pair of flags.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "toolbox/Text.h"

namespace {

// Wraps a Str255 built from text so each case can pass the bytes straight to the toolbox calls.
struct PStr {
  Str255 bytes;
  explicit PStr(std::string_view text) { PStrFromView(text, bytes); }
};

TEST(StringCompare, EqualStringUnderEachFlagCombination) {
  struct Case {
    const char* a;
    const char* b;
    bool caseSensitive;
    bool diacSensitive;
    bool equal;
  } cases[] = {
      {"Caf\x8E", "CAFE", false, false, true},
      {"Caf\x8E", "CAFE", false, true, false},
      {"Caf\x8E", "CAFE", true, false, false},
      {"Caf\x8E", "CAFE", true, true, false},
      {"Caf\x8E", "Cafe", true, false, true},
      {"Caf\x8E", "CAF\x83", false, true, true},  // e-acute and E-acute
      {"Caf\x8E", "CAF\x83", true, true, false},
      {"\x80pfel", "apfel", false, false, true},  // A-umlaut
      {"\x80pfel", "apfel", false, true, false},
      {"\xAF", "o", false, false, true},    // slashed O
      {"\xD8", "Y", false, false, true},    // y-diaeresis
      {"\xCF", "\xCE", false, true, true},  // oe ligature cases
      {"\xA7", "SS", false, false, false},  // sharp s stays itself
      {"", "", true, true, true},
      {"", "", false, false, true},
      {"", "a", false, false, false},
      {"abc", "abcd", false, false, false},
      {"abcd", "abc", true, true, false},
      {"1+1", "1+1", true, true, true},
      {"@", "`", false, false, false},  // neighbours of the letters
      {"[", "{", false, false, false},
  };
  // Each row is checked in both argument orders, so equality must be symmetric. With both flags
  // off, "Caf\x8E" matches "CAFE"; turning on either sensitivity breaks that match.
  for (const Case& c : cases) {
    PStr a(c.a), b(c.b);
    EXPECT_EQ(EqualString(a.bytes, b.bytes, c.caseSensitive, c.diacSensitive), c.equal)
        << c.a << " / " << c.b << " case " << c.caseSensitive << " diac " << c.diacSensitive;
    EXPECT_EQ(EqualString(b.bytes, a.bytes, c.caseSensitive, c.diacSensitive), c.equal);
  }
  PStr empty("");
  // A null string must compare equal to an empty one.
  EXPECT_TRUE(EqualString(nullptr, empty.bytes, true, true));
}

TEST(StringCompare, RelStringOrdersFoldedCharactersThenLength) {
  PStr abc("abc"), ABD("ABD"), ab("ab"), cafe("caf\x8E"), CAFE("CAFE");
  // RelString returns -1, 0 or 1. "abc" against "ABD" folds to ABC against ABD, and the third
  // character decides. "ab" against "abc" differ only in length, so the shorter sorts first.
  EXPECT_EQ(RelString(abc.bytes, ABD.bytes, false, false), -1);
  EXPECT_EQ(RelString(ABD.bytes, abc.bytes, false, false), 1);
  EXPECT_EQ(RelString(ab.bytes, abc.bytes, false, false), -1);
  EXPECT_EQ(RelString(abc.bytes, ab.bytes, true, true), 1);
  EXPECT_EQ(RelString(cafe.bytes, CAFE.bytes, false, false), 0);
  // With case sensitivity on, lowercase c no longer equals C, so the result is nonzero even though
  // diacritics are ignored.
  EXPECT_NE(RelString(cafe.bytes, CAFE.bytes, true, false), 0);
}

TEST(StringCompare, UpperStringKeepsOrStripsDiacritics) {
  PStr s("caf\x8E \x8A\xA7!");
  // With diacritics kept, accented letters become their accented capitals. Byte 0xA7, which the
  // comparison rows show is not folded to SS, stays as it is.
  UpperString(s.bytes, /*diacSensitive=*/true);
  EXPECT_EQ(PascalView(s.bytes), "CAF\x83 \x80\xA7!");
  // A second pass with diacritics off strips the accents from the capitals the first pass made, so
  // the two calls combine.
  UpperString(s.bytes, /*diacSensitive=*/false);
  EXPECT_EQ(PascalView(s.bytes), "CAFE A\xA7!");
}

// Every byte folds to a byte that folds to itself, and every accented letter
// the table strips lands on an ASCII letter.
TEST(StringCompare, FoldingIsStable) {
  // Covers all 256 bytes under all four flag pairs. Bit 0 of flags is case sensitivity and bit 1
  // is diacritic sensitivity.
  for (int b = 0; b < 256; ++b) {
    for (int flags = 0; flags < 4; ++flags) {
      bool caseSensitive = flags & 1, diacSensitive = flags & 2;
      UInt8 once = FoldMacRomanChar(UInt8(b), caseSensitive, diacSensitive);
      EXPECT_EQ(FoldMacRomanChar(once, caseSensitive, diacSensitive), once) << b;
    }
    // Case sensitive with diacritics ignored isolates accent stripping: any byte it changes must
    // land on a character that std::isalpha accepts.
    UInt8 stripped = FoldMacRomanChar(UInt8(b), true, false);
    if (stripped != b) {
      EXPECT_TRUE(std::isalpha(stripped)) << b;
    }
  }
}

}  // namespace
