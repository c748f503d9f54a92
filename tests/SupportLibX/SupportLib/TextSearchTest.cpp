#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>

#include "SupportLib/TextScan.h"
#include "SupportLib/TextSearch.h"
#include "toolbox/MemoryTesting.h"

namespace {

// The plain left-to-right scan the routines must agree with: compare the
// candidate's bytes one by one, resume after a candidate's first byte on a
// difference; after a match either stop (first) or go on behind it (last).
UInt32 Oracle(const UInt8* text, UInt32 length, UInt32 startAt, const UInt8* find,
              UInt32 findLength, UInt32 findStartAt, UInt32 flags, bool firstMatch) {
  SInt32 textSize = static_cast<SInt32>(length - startAt);
  SInt32 patternSize = static_cast<SInt32>(findLength - findStartAt);
  if (textSize < patternSize || textSize <= 0 || patternSize <= 0) return kTextNotFound;
  bool exact = flags & 1;
  auto fold = [&](UInt8 b) -> UInt8 { return !exact && b >= 'a' && b <= 'z' ? b - 0x20 : b; };
  const UInt8* pattern = find + findStartAt;
  const UInt32 size = static_cast<UInt32>(patternSize);
  UInt32 last = kTextNotFound;
  UInt32 i = startAt;
  while (i < length) {
    if (fold(text[i]) != fold(pattern[0])) {
      ++i;
      continue;
    }
    UInt32 k = 1;
    while (k < size && i + k < length && fold(text[i + k]) == fold(pattern[k])) ++k;
    if (k < size) {
      ++i;
      continue;
    }
    if (firstMatch) return i;
    last = i;
    i += k;
  }
  return last;
}

const UInt8* Bytes(const std::string& s) {
  return reinterpret_cast<const UInt8*>(s.data());
}

// A length-prefixed copy of `s` (at most 255 characters).
struct P {
  explicit P(const std::string& s) {
    bytes[0] = static_cast<UInt8>(std::min<std::size_t>(s.size(), 255));
    std::memcpy(bytes + 1, s.data(), bytes[0]);
  }
  const UInt8* data() const { return bytes; }
  UInt8 bytes[256];
};

constexpr UInt32 kCaseFree = 0;

TEST(TextSearch, DescribedCases) {
  struct Case {
    const char* text;
    UInt32 startAt;
    const char* find;
    UInt32 flags;
    UInt32 findText, inText, inStr255, textInStr255;
  };
  const UInt32 none = kTextNotFound;
  // FindStr255InStr255 and FindTextInStr255 ignore startAt (whole string).
  const Case cases[] = {
      {"abcabc", 0, "abc", kFindExact, 0, 3, 3, 3},
      {"abcabc", 0, "abc", kCaseFree, 3, 3, 3, 3},
      {"abcabc", 2, "abc", kFindExact, 3, 3, 3, 3},
      {"aaaa", 0, "aa", kFindExact, 0, 2, 2, 2},
      {"aaa", 0, "aa", kCaseFree, 0, 0, 0, 0},
      {"xxabcxx", 0, "ABC", kCaseFree, 2, 2, 2, 2},
      {"xxabcxx", 0, "ABC", kFindExact, none, none, none, none},
      {"ab", 0, "abc", kFindExact, none, none, none, none},
      {"xxab", 0, "abc", kCaseFree, none, none, none, none},
      {"abc", 0, "", kFindExact, none, none, none, none},
      {"", 0, "a", kFindExact, none, none, none, none},
      {"axbx", 0, "x", kFindExact, 1, 3, 3, 3},
      {"axbx", 0, "x", kCaseFree, 3, 3, 3, 3},
      // Only a-z fold: '[' is not '{', 0xC1 is not 0xE1.
      {"a{b", 0, "A[B", kCaseFree, none, none, none, none},
      {"\xE1\xC1", 0, "\xE1", kCaseFree, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::string text = c.text, find = c.find;
    SCOPED_TRACE(text + " / " + find);
    UInt32 len = static_cast<UInt32>(text.size());
    EXPECT_EQ(FindText(text.data(), len, c.startAt, find.data(), static_cast<UInt32>(find.size()),
                       0, c.flags),
              c.findText);
    EXPECT_EQ(FindStr255InText(text.data(), len, c.startAt, P(find).data(), c.flags), c.inText);
    if (c.startAt == 0) {
      EXPECT_EQ(FindStr255InStr255(P(text).data(), P(find).data(), c.flags), c.inStr255);
      EXPECT_EQ(FindTextInStr255(P(text).data(), find.data(), static_cast<UInt32>(find.size()), 0,
                                 c.flags),
                c.textInStr255);
    }
  }
}

TEST(TextSearch, RefusesEmptyAndNegativeRanges) {
  const char text[] = "abcabc";
  struct Case {
    UInt32 length, startAt, findLength, findStartAt;
  };
  const Case cases[] = {
      {6, 6, 3, 0},           // startAt at the end
      {6, 7, 3, 0},           // startAt beyond the end: a negative size
      {6, 0, 3, 3},           // empty pattern range
      {6, 0, 3, 4},           // negative pattern range
      {0x80000000u, 0, 3, 0}  // a size that is negative as 32 signed bits
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindText(text, c.length, c.startAt, "abc", c.findLength, c.findStartAt, kFindExact),
              kTextNotFound);
  // A pattern taken from within its buffer.
  EXPECT_EQ(FindText(text, 6, 0, "zbcz", 3, 1, kFindExact), 1u);
}

TEST(TextSearch, StringRoutinesRefuseWhenThePatternCopyIsRefused) {
  MemoryFailureReset reset;
  auto text = P("abcabc");
  auto find = P("abc");
  FailNextAllocations(1);
  EXPECT_EQ(FindStr255InStr255(text.data(), find.data(), kFindExact), kTextNotFound);
  FailNextAllocations(1);
  EXPECT_EQ(FindTextInStr255(text.data(), "abc", 3, 0, kFindExact), kTextNotFound);
  EXPECT_EQ(FindStr255InStr255(text.data(), find.data(), kFindExact), 3u);
}

// Random texts over small alphabets (so that matches, near-matches and
// overlaps are common) with letters of both cases, the non-letters beside
// them in the table and bytes of 0x80 and above.
class RandomCases {
 public:
  explicit RandomCases(unsigned seed) : mRandom(seed) {}

  std::string Text(std::size_t maxSize) {
    static const std::string alphabets[] = {"aA",
                                            "abAB",
                                            "ab[{",
                                            "\xE1\xC1"
                                            "aA",
                                            "xyzXYZ@`",
                                            "a"};
    const std::string& alphabet = alphabets[Below(std::size(alphabets))];
    std::size_t size = Below(4) == 0 ? Below(maxSize + 1) : Below(48);
    std::string text(size, '\0');
    for (auto& c : text)
      c = Below(16) == 0 ? static_cast<char>(Below(256)) : alphabet[Below(alphabet.size())];
    return text;
  }

  // Mostly a piece of the text, sometimes case-changed or random.
  std::string PatternFor(const std::string& text) {
    std::size_t size = Below(5) == 0 ? Below(40) : 1 + Below(6);
    std::string pattern;
    if (!text.empty() && Below(4) != 0) {
      std::size_t at = Below(text.size());
      pattern = text.substr(at, size);
      if (Below(3) == 0)
        for (auto& c : pattern)
          if (Below(2) && std::isalpha(static_cast<unsigned char>(c))) c ^= 0x20;
    } else {
      pattern = Text(size);
      pattern.resize(std::min(pattern.size(), size));
    }
    return pattern;
  }

  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(mRandom() % n); }

 private:
  std::mt19937_64 mRandom;
};

// Every routine against the plain scan, a million random cases each.
TEST(TextSearch, AgreesWithThePlainScanOnRandomCases) {
  RandomCases random(20261212);
  constexpr int kCasesPerRoutine = 1'000'000;
  for (int n = 0; n < kCasesPerRoutine; ++n) {
    std::string text = random.Text(300);
    std::string find = random.PatternFor(text);
    UInt32 len = static_cast<UInt32>(text.size());
    UInt32 flags = static_cast<UInt32>(random.Below(4));  // bit 1 must be ignored
    UInt32 startAt = random.Below(3) ? 0 : static_cast<UInt32>(random.Below(text.size() + 2));
    UInt32 findStartAt = random.Below(3) ? 0 : static_cast<UInt32>(random.Below(find.size() + 2));
    UInt32 findLen = static_cast<UInt32>(find.size());
    const UInt8* t = Bytes(text);
    const UInt8* f = Bytes(find);
    auto fail = [&] { return "text '" + text + "' find '" + find + "' case " + std::to_string(n); };

    ASSERT_EQ(FindText(t, len, startAt, f, findLen, findStartAt, flags),
              Oracle(t, len, startAt, f, findLen, findStartAt, flags, flags & 1))
        << fail();
    P textString(text), findString(find);
    UInt32 shortLen = textString.bytes[0], shortFindLen = findString.bytes[0];
    ASSERT_EQ(FindStr255InText(t, len, startAt, findString.data(), flags),
              Oracle(t, len, startAt, f, shortFindLen, 0, flags, false))
        << fail();
    ASSERT_EQ(FindStr255InStr255(textString.data(), findString.data(), flags),
              Oracle(t, shortLen, 0, f, shortFindLen, 0, flags, false))
        << fail();
    ASSERT_EQ(FindTextInStr255(textString.data(), f, findLen, findStartAt, flags),
              Oracle(t, shortLen, 0, f, findLen, findStartAt, flags, false))
        << fail();
  }
}

// Each vector kernel against the byte loop, on texts long enough for their
// wide steps and with the pattern's ends in every lane.
TEST(TextSearch, EveryScanKernelFindsTheSameFirstMatch) {
  RandomCases random(7);
  const ScanKernel kernels[] = {ScanKernel::kBest, ScanKernel::kPlain, ScanKernel::kSSE2,
                                ScanKernel::kAVX2};
  for (int n = 0; n < 200'000; ++n) {
    std::string text = random.Text(400);
    std::string find = random.PatternFor(text);
    bool exact = random.Below(2);
    std::string folded = find;
    if (!exact)
      for (auto& c : folded) c = static_cast<char>(FoldASCIILetter(static_cast<UInt8>(c)));
    UInt32 first = Oracle(Bytes(text), static_cast<UInt32>(text.size()), 0, Bytes(find),
                          static_cast<UInt32>(find.size()), 0, exact, /*firstMatch=*/true);
    std::size_t expected = first == kTextNotFound ? kScanNoMatch : first;
    for (ScanKernel kernel : kernels)
      ASSERT_EQ(
          ScanForPattern(Bytes(text), text.size(), Bytes(folded), folded.size(), exact, kernel),
          expected)
          << "text '" << text << "' find '" << find << "' kernel " << static_cast<int>(kernel);
  }
}

}  // namespace
