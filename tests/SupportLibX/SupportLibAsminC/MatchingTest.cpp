/*
 * Tests the hand-written matching helpers. These cover field-by-field criteria with wildcards,
 * exact comparison of length-prefixed strings, splitting a number into decimal place values,
 * lowering a byte range in a length-prefixed string, and a random choice centred on zero. Pascal
 * prepends a length byte and P reinterprets a buffer as unsigned bytes. Extra bytes appended
 * behind each string show that the routines stop at the stated length.
 */
#include <gtest/gtest.h>

#include <string>

#include "SupportLibAsminC/Matching.h"
#include "toolbox/Time.h"

namespace {

constexpr UInt32 W = kGRAWildcard;

// Each of the four fields matches when equal or when either side holds the wildcard. One differing
// field fails the whole match, even when the other fields are wildcards.
TEST(CompareCriteria, MatchesFieldByFieldWithWildcardsOnEitherSide) {
  struct Case {
    GRACompare a, b;
    bool match;
  } cases[] = {
      {{'TEXT', 1, 2, 3}, {'TEXT', 1, 2, 3}, true},  {{'TEXT', 1, 2, 3}, {W, 1, W, 3}, true},
      {{'TEXT', 1, 2, 3}, {'TEXT', 1, 5, 3}, false}, {{'TEXT', 1, 2, 3}, {'PICT', 1, 2, 3}, false},
      {{'TEXT', 1, 2, 3}, {'TEXT', 1, 2, 4}, false}, {{'TEXT', 9, 2, 3}, {'TEXT', 1, 2, 3}, false},
      {{W, W, W, W}, {'ABCD', 7, 8, 9}, true},       {{'TEXT', W, 2, W}, {W, 1, 2, 3}, true},
      {{W, 1, 2, 3}, {W, 1, 2, 4}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareCriteria(&c.a, &c.b), c.match);
    EXPECT_EQ(CompareCriteria(&c.b, &c.a), c.match) << "the match is symmetric";
  }
}

std::string Pascal(const std::string& s) {
  // The length byte is the size cut to a char, so strings must stay at 255 characters or fewer.
  return char(s.size()) + s;
}
const unsigned char* P(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

TEST(QuickMatch, ComparesLengthAndBytesExactly) {
  struct Case {
    std::string a, b;
    bool match;
  } cases[] = {
      {"APPLE", "APPLE", true},
      {"APPLE", "APPLES", false},
      {"APPLES", "APPLE", false},
      {"", "", true},
      {"", "A", false},
      {"apple", "APPLE", false},
      {std::string(255, 'z'), std::string(255, 'z'), true},
  };
  for (const Case& c : cases) {
    // A byte behind each string shows nothing past the length is compared.
    const std::string a = Pascal(c.a) + "x", b = Pascal(c.b) + "y";
    EXPECT_EQ(QuickMatch(P(a), P(b)), c.match) << c.a << " / " << c.b;
  }
}

// Each output is the digit times its place value: 1234 gives 4, 30, 200, 1000 and 0.
TEST(SplitToken, KeepsEachDecimalPlaceAtItsValue) {
  struct Case {
    SInt16 token;
    UInt16 ones, tens, hunds, thous, tthous;
  } cases[] = {
      {1234, 4, 30, 200, 1000, 0},
      {12345, 5, 40, 300, 2000, 10000},
      {0, 0, 0, 0, 0, 0},
      {62, 2, 60, 0, 0, 0},
      {32767, 7, 60, 700, 2000, 30000},
      // Truncating division keeps the sign in every place.
      {-62, UInt16(-2), UInt16(-60), 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Pre-set to 9 so an output left unwritten, even where the answer is 0, shows up.
    UInt16 o = 9, t = 9, h = 9, th = 9, tt = 9;
    SplitToken(c.token, &o, &t, &h, &th, &tt);
    EXPECT_EQ(o, c.ones) << c.token;
    EXPECT_EQ(t, c.tens) << c.token;
    EXPECT_EQ(h, c.hunds) << c.token;
    EXPECT_EQ(th, c.thous) << c.token;
    EXPECT_EQ(tt, c.tthous) << c.token;
  }
}

// Bytes from 'A' (0x41) through '_' (0x5F), 31 in all, get 0x20 added, so '_' becomes 0x7F and '['
// becomes '{'. '@', '`' and high bytes stay as they are. With ucFirst the first byte is skipped
// rather than capitalised, so "aBC" gives "abc".
TEST(LCString, LowersTheThirtyOneBytesFromCapitalAToUnderscore) {
  struct Case {
    std::string in;
    bool ucFirst;
    std::string out;
  } cases[] = {
      {"HELLO", false, "hello"},
      {"HELLO", true, "Hello"},
      {"_", false, "\x7F"},
      {"[\\]^", false, "{|}~"},
      {"@`\x80\xE7z", false, "@`\x80\xE7z"},
      {"", true, ""},
      {"aBC", true, "abc"},
  };
  for (const Case& c : cases) {
    std::string s = Pascal(c.in) + "Q";  // the byte behind stays as it is
    LCString(reinterpret_cast<unsigned char*>(s.data()), c.ucFirst);
    EXPECT_EQ(s, Pascal(c.out) + "Q") << c.in;
  }
}

// Choose(max) is floor(Random() * max / 65536). With max 10, Random's extremes of -32767 and 32767
// give -327670 >> 16 = -5 and 327670 >> 16 = 4, which 20000 draws reach.
TEST(Choose, GivesValuesAroundZeroWithinHalfOfMax) {
  SetQDGlobalsRandomSeed(12345);
  int lowest = 0, highest = 0;
  for (int i = 0; i < 20000; ++i) {
    const SInt16 v = Choose(10);
    lowest = std::min<int>(lowest, v);
    highest = std::max<int>(highest, v);
  }
  EXPECT_EQ(lowest, -5);
  EXPECT_EQ(highest, 4);

  // The same seed gives the same floor of Random * max / 65536.
  SetQDGlobalsRandomSeed(777);
  const SInt16 r = Random();
  SetQDGlobalsRandomSeed(777);
  EXPECT_EQ(Choose(1000), SInt16((SInt32(r) * 1000) >> 16));
  // Puts back a known seed for the tests that follow.
  SetQDGlobalsRandomSeed(1);
}

}  // namespace
