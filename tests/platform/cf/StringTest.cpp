/*
 * Tests strings made from bytes, Pascal strings and C strings in several encodings, their
 * conversion back out within a caller's buffer, and the retain counts of made and constant
 * strings. Units reads a string back as UTF-16 code units, so results are compared unit by unit,
 * surrogate pairs included. Every string made by a Create call is released before its case ends.
 * CFSTR constants are not counted as live objects and survive any number of releases.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "toolbox/CoreFoundation.h"
#include "toolbox/CoreFoundationTesting.h"

namespace {

std::u16string Units(CFStringRef string) {
  std::u16string units;
  for (CFIndex i = 0; i < CFStringGetLength(string); ++i)
    units += static_cast<char16_t>(CFStringGetCharacterAtIndex(string, i));
  return units;
}

TEST(CFStringTest, MadeFromBytesInEachEncoding) {
  struct Case {
    std::string bytes;
    CFStringEncoding encoding;
    bool external;
    std::optional<std::u16string> expected;  // nullopt: no string
  };
  // The external flag drops a leading byte order mark; without it the mark stays as U+FEFF. A
  // malformed sequence or an unknown encoding gives no string at all, never a partial one.
  const Case cases[] = {
      {"Caf\x8E", kCFStringEncodingMacRoman, false, u"Caf\u00E9"},
      {"\xF0\xDB", kCFStringEncodingMacRoman, false, u"\uF8FF\u20AC"},
      {"Caf\xC3\xA9", kCFStringEncodingUTF8, false, u"Caf\u00E9"},
      {"\xF0\x9F\x8E\xA8", kCFStringEncodingUTF8, false, u"\U0001F3A8"},  // two UTF-16 units
      {"\xEF\xBB\xBFhi", kCFStringEncodingUTF8, true, u"hi"},
      {"\xEF\xBB\xBFhi", kCFStringEncodingUTF8, false, u"\uFEFFhi"},
      {"", kCFStringEncodingUTF8, false, u""},
      {"plain", kCFStringEncodingASCII, false, u"plain"},
      {"Caf\x8E", kCFStringEncodingASCII, false, std::nullopt},
      {"Caf\xE9", kCFStringEncodingUTF8, false, std::nullopt},       // Latin-1, not UTF-8
      {"\xC0\x80", kCFStringEncodingUTF8, false, std::nullopt},      // overlong
      {"\xED\xA0\x80", kCFStringEncodingUTF8, false, std::nullopt},  // a surrogate
      {"ab\xE2\x82", kCFStringEncodingUTF8, false, std::nullopt},    // cut short
      {"x", 0x7777, false, std::nullopt},                            // unknown encoding
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    CFStringRef string =
        CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(c.bytes.data()),
                                static_cast<CFIndex>(c.bytes.size()), c.encoding, c.external);
    // ASSERT, so a case that gives a string where none was expected stops before an empty optional
    // is read.
    ASSERT_EQ(string != nullptr, c.expected.has_value());
    if (!string) continue;
    EXPECT_EQ(Units(string), *c.expected);
    CFRelease(string);
  }
  // A null byte pointer with a nonzero length, and a negative length, both give null.
  EXPECT_EQ(CFStringCreateWithBytes(kCFAllocatorDefault, nullptr, 3, kCFStringEncodingUTF8, false),
            nullptr);
  EXPECT_EQ(CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>("x"), -1,
                                    kCFStringEncodingUTF8, false),
            nullptr);
}

TEST(CFStringTest, PascalAndCStringsInAndOut) {
  // The first byte is the length, 4, followed by four Mac OS Roman bytes.
  const unsigned char pascal[] =
      "\x04"
      "Caf\x8E";
  CFStringRef string =
      CFStringCreateWithPascalString(kCFAllocatorDefault, pascal, kCFStringEncodingMacRoman);
  ASSERT_NE(string, nullptr);
  // Four characters: the last Mac OS Roman byte becomes a single UTF-16 unit.
  EXPECT_EQ(CFStringGetLength(string), 4);

  Str255 roman;
  ASSERT_TRUE(CFStringGetPascalString(string, roman, sizeof roman, kCFStringEncodingMacRoman));
  // The round trip gives back the same five bytes: the length byte and the four characters.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(roman), 5),
            "\x04"
            "Caf\x8E");
  unsigned char exact[6] = {};
  // Five bytes, one length byte plus four characters, are enough in Mac OS Roman.
  EXPECT_TRUE(CFStringGetPascalString(string, exact, 5, kCFStringEncodingMacRoman));
  // UTF-8 needs 5 bytes plus the length byte: a 5-byte buffer is refused and left alone.
  unsigned char tooSmall[5] = {9, 9, 9, 9, 9};
  EXPECT_FALSE(CFStringGetPascalString(string, tooSmall, 5, kCFStringEncodingUTF8));
  EXPECT_EQ(tooSmall[0], 9);
  // ASCII has no form for the last character, so conversion fails.
  EXPECT_FALSE(CFStringGetPascalString(string, roman, sizeof roman, kCFStringEncodingASCII));

  char utf8[8];
  // In UTF-8 the text takes 5 bytes plus the terminator, so a size of 6 fits and 5 does not.
  ASSERT_TRUE(CFStringGetCString(string, utf8, 6, kCFStringEncodingUTF8));
  EXPECT_STREQ(utf8, "Caf\xC3\xA9");
  EXPECT_FALSE(CFStringGetCString(string, utf8, 5, kCFStringEncodingUTF8));
  CFRelease(string);

  // Characters without a Mac OS Roman form cannot come out as Mac OS Roman.
  CFStringRef japanese =
      CFStringCreateWithCString(kCFAllocatorDefault, "\xE6\x97\xA5", kCFStringEncodingUTF8);
  ASSERT_NE(japanese, nullptr);
  EXPECT_FALSE(CFStringGetPascalString(japanese, roman, sizeof roman, kCFStringEncodingMacRoman));
  CFRelease(japanese);

  // More than 255 bytes never fit a length-prefixed string.
  std::string longText(256, 'x');
  CFStringRef longString =
      CFStringCreateWithCString(kCFAllocatorDefault, longText.c_str(), kCFStringEncodingASCII);
  // 256 ASCII characters are 256 bytes, one more than the length byte can count, so even a
  // 1000-byte buffer is refused.
  EXPECT_FALSE(CFStringGetPascalString(longString, roman, 1000, kCFStringEncodingMacRoman));
  CFRelease(longString);

  EXPECT_EQ(CFStringCreateWithPascalString(kCFAllocatorDefault, nullptr, kCFStringEncodingMacRoman),
            nullptr);
  // Indexes past the end or below zero give 0 rather than failing.
  EXPECT_EQ(CFStringGetCharacterAtIndex(CFSTR("ab"), 2), 0);
  EXPECT_EQ(CFStringGetCharacterAtIndex(CFSTR("ab"), -1), 0);
}

TEST(CFStringTest, RetainReleaseFreesAtZeroAndConstantsNever) {
  // Counts are taken relative to before, since other objects may already be live.
  CFIndex before = CFTestingLiveObjectCount();
  CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, "x", kCFStringEncodingASCII);
  EXPECT_EQ(CFTestingLiveObjectCount(), before + 1);
  EXPECT_EQ(CFRetain(string), string);
  // Creation gives one reference and CFRetain adds a second, so the object is freed only at the
  // second release.
  EXPECT_EQ(CFGetRetainCount(string), 2);
  CFRelease(string);
  EXPECT_EQ(CFTestingLiveObjectCount(), before + 1);
  CFRelease(string);
  EXPECT_EQ(CFTestingLiveObjectCount(), before);

  // Releasing a constant does nothing: after two releases it still reads and the live count is
  // unchanged.
  CFStringRef constant = CFSTR("constant");
  CFRelease(constant);
  CFRelease(constant);
  EXPECT_EQ(CFStringGetLength(constant), 8);
  EXPECT_EQ(CFTestingLiveObjectCount(), before);

  // Release, retain and the count each accept null.
  CFRelease(nullptr);
  EXPECT_EQ(CFRetain(nullptr), nullptr);
  EXPECT_EQ(CFGetRetainCount(nullptr), 0);
}

TEST(CFStringTest, ConstantStringIsMadeOncePerLiteral) {
  const char* literal = "same literal";
  // The same literal pointer gives the same constant object each time.
  EXPECT_EQ(CFStringMakeConstantString(literal), CFStringMakeConstantString(literal));
  std::string utf8;
  ASSERT_TRUE(CFStringGetUTF8String(CFSTR("Caf\xC3\xA9"), utf8));
  EXPECT_EQ(utf8, "Caf\xC3\xA9");
}

}  // namespace
