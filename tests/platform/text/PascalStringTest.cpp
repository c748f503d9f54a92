/*
 * Tests the Pascal string helpers from toolbox/Text.h. In these strings byte 0 holds the length
 * and up to 255 characters follow it. Each test builds a string with one helper and reads it back
 * through PascalView, so a mistake in the length byte shows up in several tests. The tests cover
 * conversion to and from C strings, conversion in place, copy and append capped at 255, and
 * decimal text both ways, including 32-bit wraparound.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/Text.h"

namespace {

// Copies the viewed bytes into a std::string so that EXPECT_EQ compares contents and prints them
// when a check fails.
std::string View(ConstStringPtr s) {
  return std::string(PascalView(s));
}

TEST(PascalString, ConvertsToAndFromCStrings) {
  Str255 pascal;
  CopyCStringToPascal("hello", pascal);
  EXPECT_EQ(View(pascal), "hello");

  char c[256];
  CopyPascalStringToC(pascal, c);
  EXPECT_STREQ(c, "hello");

  // A null source must give an empty result, not keep the old contents: length byte 0, or an empty
  // C string.
  CopyCStringToPascal(nullptr, pascal);
  EXPECT_EQ(pascal[0], 0);
  CopyPascalStringToC(nullptr, c);
  EXPECT_STREQ(c, "");

  // A C string longer than 255 characters is cut, not overrun.
  std::string longText(300, 'x');
  CopyCStringToPascal(longText.c_str(), pascal);
  EXPECT_EQ(View(pascal), std::string(255, 'x'));
}

TEST(PascalString, ConvertsInPlace) {
  unsigned char buffer[256];
  std::strcpy(reinterpret_cast<char*>(buffer), "in place");
  // Source and destination are the same buffer, so each conversion must move the characters around
  // the length byte without losing any; the round trip must give "in place" back unchanged.
  c2pstrcpy(buffer, reinterpret_cast<const char*>(buffer));
  EXPECT_EQ(View(buffer), "in place");
  p2cstrcpy(reinterpret_cast<char*>(buffer), buffer);
  EXPECT_STREQ(reinterpret_cast<char*>(buffer), "in place");
}

TEST(PascalString, CopiesAndAppendsWithinTheLengthByte) {
  Str255 a, b;
  PStrFromView("abc", a);
  PStrCopy(b, a);
  EXPECT_EQ(View(b), "abc");
  PStrAppend(b, a);
  EXPECT_EQ(View(b), "abcabc");
  // Source and destination are the same string, and the expected "abcabcabcabc" shows that exactly
  // six characters are appended, the length b had before the call.
  PStrAppend(b, b);  // appending a string to itself
  EXPECT_EQ(View(b), "abcabcabcabc");

  PStrFromView(std::string(250, 'y'), a);
  PStrFromView("0123456789", b);
  // 250 plus 10 would pass 255, so only the first 5 characters of b fit and the rest are dropped.
  PStrAppend(a, b);
  EXPECT_EQ(View(a), std::string(250, 'y') + "01234");

  PStrCopy(a, nullptr);
  EXPECT_EQ(a[0], 0);
  PStrFromView(std::string(400, 'z'), a);
  EXPECT_EQ(a[0], 255);
}

TEST(PascalString, NumberToString) {
  struct Case {
    long number;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {-1, "-1"},
      {1904, "1904"},
      {-32768, "-32768"},
      {2147483647, "2147483647"},
      {-2147483647 - 1, "-2147483648"},
  };
  for (const Case& c : cases) {
    Str255 text;
    // Filling with 0xEE first means a NumToString that left the length byte unset would fail here
    // instead of passing by chance on zeroed memory.
    std::memset(text, 0xEE, sizeof text);
    NumToString(c.number, text);
    EXPECT_EQ(View(text), c.text) << c.number;
  }
}

TEST(PascalString, StringToNumber) {
  struct Case {
    const char* text;
    long number;
  } cases[] = {
      {"", 0},
      {"0", 0},
      {"-", 0},
      {"+42", 42},
      {"-17", -17},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", -2147483647 - 1},  // wraps at 32 bits
      {"4294967297", 1},
      {"2:", 30},  // characters are not checked: ':' counts as 10
  };
  // A sign is read first, then the digits, with no check on the characters. So "2:" gives 2 × 10 +
  // (':' − '0') = 30. Values wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1.
  for (const Case& c : cases) {
    Str255 text;
    PStrFromView(c.text, text);
    // Starting from 99 proves that StringToNum writes a result in every case, including 0 for ""
    // and "-".
    long number = 99;
    StringToNum(text, &number);
    EXPECT_EQ(number, c.number) << c.text;
  }

  // Each NumToString output must parse back to the same value, including -2147483648, which has no
  // positive counterpart in 32 bits.
  for (long n : {0L, -5L, 123456L, 2147483647L, -2147483647L - 1}) {
    Str255 text;
    NumToString(n, text);
    long back = 0;
    StringToNum(text, &back);
    EXPECT_EQ(back, n);
  }
}

}  // namespace
