#include <gtest/gtest.h>

#include <string>

#include "toolbox/Text.h"

namespace {

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(char(b));
  return bytes;
}

TEST(MacRoman, EveryByteRoundTripsThroughUTF8AndUTF16) {
  const std::string bytes = AllBytes();

  std::string back;
  ASSERT_TRUE(UTF8ToMacRoman(MacRomanToUTF8(bytes), back));
  EXPECT_EQ(back, bytes);

  std::u16string utf16 = MacRomanToUTF16(bytes);
  ASSERT_EQ(utf16.size(), 256u);
  ASSERT_TRUE(UTF16ToMacRoman(utf16, back));
  EXPECT_EQ(back, bytes);

  for (int b = 0; b < 256; ++b) {
    UInt8 again = 0;
    ASSERT_TRUE(UnicodeToMacRoman(MacRomanToUnicode(UInt8(b)), again)) << b;
    EXPECT_EQ(again, b);
  }
}

TEST(MacRoman, KnownMappings) {
  struct Case {
    UInt8 byte;
    char32_t scalar;
  } cases[] = {
      {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x00C4}, {0x8E, 0x00E9},
      {0xA5, 0x2022}, {0xC6, 0x2206}, {0xCA, 0x00A0}, {0xD9, 0x0178}, {0xDB, 0x20AC},
      {0xDE, 0xFB01}, {0xF0, 0xF8FF}, {0xF5, 0x0131}, {0xFF, 0x02C7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MacRomanToUnicode(c.byte), c.scalar) << int(c.byte);
    UInt8 byte = 0;
    EXPECT_TRUE(UnicodeToMacRoman(c.scalar, byte));
    EXPECT_EQ(byte, c.byte);
  }
}

TEST(MacRoman, EncodesUTF8Exactly) {
  EXPECT_EQ(MacRomanToUTF8("Caf\x8E"), "Caf\xC3\xA9");
  EXPECT_EQ(MacRomanToUTF8("\xDB\xF0"), "\xE2\x82\xAC\xEF\xA3\xBF");
  EXPECT_EQ(MacRomanToUTF8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(MacRomanToUTF8(""), "");
  EXPECT_EQ(MacRomanToUTF16("\x80z"), u"\u00C4z");
}

TEST(MacRoman, RefusesInvalidOrUnmappableUTF8) {
  const char* cases[] = {
      "\x80",                  // continuation byte without a lead
      "ab\xC3",                // cut short at the end
      "a\xE2\x82z",            // cut short in the middle
      "\xC0\xAF",              // overlong '/'
      "\xE0\x80\xAF",          // overlong, three bytes
      "\xED\xA0\x80",          // a surrogate
      "\xF4\x90\x80\x80",      // above U+10FFFF
      "\xF8\x88\x80\x80\x80",  // five-byte form
      "\xFF",                  // never valid
      "\xC4\x81",              // U+0101, no Mac OS Roman form
      "\xC2\xA4",              // U+00A4, the sign 0xDB held before the euro
      "\xE4\xB8\xAD",          // a CJK character
      "\xF0\x9F\x98\x80",      // outside the Basic Multilingual Plane
  };
  for (const char* utf8 : cases) {
    std::string out;
    EXPECT_FALSE(UTF8ToMacRoman(utf8, out)) << utf8;
  }
  std::string out;
  EXPECT_TRUE(UTF8ToMacRoman("", out));
  EXPECT_EQ(out, "");
}

TEST(MacRoman, RefusesSurrogatesAndUnmappableUTF16) {
  const std::u16string cases[] = {
      u"a\xD800",     // lone high surrogate
      u"\xDC00z",     // lone low surrogate
      u"\U0001F600",  // a valid pair, but no Mac OS Roman form
      u"\u0101",      // a Latin letter Mac OS Roman lacks
  };
  for (const std::u16string& utf16 : cases) {
    std::string out;
    EXPECT_FALSE(UTF16ToMacRoman(utf16, out));
  }
}

}  // namespace
