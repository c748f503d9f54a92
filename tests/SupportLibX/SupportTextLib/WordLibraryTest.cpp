#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "SupportTextLib/WordLibrary.h"
#include "toolbox/Memory.h"
#include "toolbox/MemoryTesting.h"

namespace {

Handle MakeHandle(const std::string& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

std::string Bytes(Handle h) {
  return h ? std::string(*h, std::size_t(GetHandleSize(h))) : "<none>";
}

struct Str {
  explicit Str(const std::string& s) {
    bytes[0] = UInt8(s.size());
    std::memcpy(bytes + 1, s.data(), s.size());
  }
  std::string Text() const {
    return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
  }
  UInt8 bytes[256];
};

std::string BigEndian(UInt32 v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// Installs an empty dictionary (or the given one) for each test and leaves
// none behind.
class WordLibrary : public ::testing::Test {
 protected:
  void SetUp() override { Install("", ""); }
  void TearDown() override {
    SetTextLib(nullptr, nullptr);
    for (Handle h : mHandles) DisposeHandle(h);
  }
  void Install(const std::string& words, const std::string& offsets) {
    Handle w = MakeHandle(words), o = MakeHandle(offsets);
    mHandles.push_back(w);
    mHandles.push_back(o);
    SetTextLib(w, o);
  }
  static std::string Words() {
    Handle w, o;
    GetTextLib(&w, &o);
    return Bytes(w);
  }
  static std::string Offsets() {
    Handle w, o;
    GetTextLib(&w, &o);
    return Bytes(o);
  }
  static UInt32 Add(const std::string& word) {
    Str s(word);
    return AddWord(s.bytes);
  }
  // Encodes `text`, returning the token stream's bytes.
  static std::string Encode(const std::string& text) {
    Handle h = MakeHandle(text);
    slTextTokenHand tokens = AddHandleToTextLib(h);
    std::string bytes = Bytes(reinterpret_cast<Handle>(tokens));
    DisposeHandle(h);
    DisposeHandle(reinterpret_cast<Handle>(tokens));
    return bytes;
  }
  static std::string Decode(const std::string& tokens) {
    Handle h = MakeHandle(tokens);
    Handle text = ExtractPassage(h);
    std::string bytes = Bytes(text);
    DisposeHandle(h);
    DisposeHandle(text);
    return bytes;
  }

  std::vector<Handle> mHandles;
};

std::string Record(UInt32 offset, UInt16 token) {
  return BigEndian(offset) + std::string{char(token >> 8), char(token)};
}
std::string Literal(const std::string& chars, UInt16 token) {
  std::string r = chars;
  r.resize(4, '\0');
  return r + std::string{char(token >> 8), char(token)};
}

TEST_F(WordLibrary, AddWordFoldsLooksUpAndAppends) {
  EXPECT_EQ(Add("apple"), 0u);
  EXPECT_EQ(Add("APPLE"), 0u);
  EXPECT_EQ(Add("apples"), 1u);
  EXPECT_EQ(Add("a{|}~z"), 2u);  // 0x7B-0x7E fold onto 0x5B-0x5E
  EXPECT_EQ(Words(),
            "\x05"
            "APPLE"
            "\x06"
            "APPLES"
            "\x06"
            "A[\\]^Z");
  EXPECT_EQ(Offsets(), BigEndian(0) + BigEndian(6) + BigEndian(13));
  EXPECT_EQ(FindAWordInLib(Str("APPLES").bytes), 1u);
  EXPECT_EQ(FindAWordInLib(Str("apples").bytes), kNoWord);  // the caller folds

  Str word("xxxxxxxx");
  EXPECT_EQ(RetreiveAWord(1, word.bytes), 6u);
  EXPECT_EQ(word.Text(), "APPLES");
  EXPECT_EQ(RetreiveAWord(3, word.bytes), kNoWord);
  EXPECT_EQ(word.Text(), "APPLES");  // untouched
  Handle one = ExtractOneWord(0);
  EXPECT_EQ(Bytes(one), "APPLE");
  DisposeHandle(one);
}

// Words are told apart first by their length and first sixteen
// characters; longer ones that agree there are compared whole.
TEST_F(WordLibrary, LongWordsAreToldApartPastTheirFirstSixteenCharacters) {
  const std::string stem = "internationalisa";
  EXPECT_EQ(Add(stem + "tion"), 0u);
  EXPECT_EQ(Add(stem + "tiom"), 1u);
  EXPECT_EQ(Add(stem + "TION"), 0u);
  EXPECT_EQ(Add(stem), 2u);
  EXPECT_EQ(Add(stem + "t"), 3u);
  EXPECT_EQ(FindAWordInLib(Str("INTERNATIONALISATIOM").bytes), 1u);
  // Far from the end of the text and near it, where fewer bytes follow.
  EXPECT_EQ(Encode(stem + "tiom " + stem + " " + stem + "tion " + stem + "t"),
            Record(1, 60) + Record(2, 60) + Record(0, 60) + Record(3, 60));
}

TEST_F(WordLibrary, WithoutADictionary) {
  SetTextLib(nullptr, nullptr);
  Str word("apple");
  EXPECT_EQ(AddWord(word.bytes), 0u);
  EXPECT_EQ(word.bytes[0], 0);
  Str out("stale");
  EXPECT_EQ(RetreiveAWord(0, out.bytes), 0u);
  EXPECT_EQ(out.bytes[0], 0);
  EXPECT_EQ(ExtractOneWord(0), nullptr);
  EXPECT_EQ(Decode(Record(0, 10)), "<none>");
  // Every long word gets number 0.
  EXPECT_EQ(Encode("hello there"), Record(0, 60) + Record(0, 60));
}

TEST_F(WordLibrary, SetTextLibMarksTheOldHandlesPurgeable) {
  Handle w, o;
  GetTextLib(&w, &o);
  Install("", "");
  EXPECT_TRUE(HGetState(w) & kHandlePurgeableMask);
  EXPECT_TRUE(HGetState(o) & kHandlePurgeableMask);
}

// The stored layout of a token stream, byte for byte.
TEST_F(WordLibrary, TokenRecordsAreSixBigEndianBytes) {
  Add("other");
  Add("words");
  EXPECT_EQ(Encode("Hi there."), Literal("Hi", 61) + Record(2, 10));
  EXPECT_EQ(Words().substr(12), "\x05THERE");
  // Trimmed to 'HEllo,Yes EXTRA)'; ')' carries no mark code.
  EXPECT_EQ(Encode("HEllo, Yes (EXTRA)"), Record(3, 23) + Literal("Yes", 61) + Record(4, 3));
}

TEST_F(WordLibrary, EncodesAndDecodesPassages) {
  struct Case {
    std::string text, trimmed, decoded;
  } cases[] = {
      {"hello", "hello", "hello. "},
      {"Hello world", "Hello world", "Hello world "},
      {"Hello, world.", "Hello,world.", "Hello, world. "},
      {"Wait!!! now", "Wait!now", "Wait! now! "},
      {".", ".", ".. "},
      {"McDonald", "McDonald", "Mcdonald. "},
      {"SHOUTING loudly", "SHOUTING loudly", "SHOUTING loudly "},
      {"a-b\rc \"quoted\"", "a-b\rc quoted\"", "a- b\r c quoted\" "},
      // ')' and NUL end a word but carry no mark: the previous mark stays.
      {"(inner) outer", "(inner)outer", "(( inner( outer( "},
      {std::string("first\0second", 12), std::string("first\0second", 12), "first second "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Handle text = MakeHandle(c.text);
    slTextTokenHand tokens = AddHandleToTextLib(text);
    EXPECT_EQ(Bytes(text), c.trimmed);
    ASSERT_NE(tokens, nullptr);
    EXPECT_EQ(Decode(Bytes(reinterpret_cast<Handle>(tokens))), c.decoded);
    DisposeHandle(text);
    DisposeHandle(reinterpret_cast<Handle>(tokens));
  }
  EXPECT_EQ(Encode(""), "");
  EXPECT_EQ(Decode(""), "");
  EXPECT_EQ(Decode("12345"), "");  // no whole record
  EXPECT_EQ(AddHandleToTextLib(nullptr), nullptr);
}

TEST_F(WordLibrary, EncodingKeepsTheTextHandlesLockState) {
  Handle text = MakeHandle("some words here");
  HLock(text);
  DisposeHandle(reinterpret_cast<Handle>(AddHandleToTextLib(text)));
  EXPECT_TRUE(HGetState(text) & kHandleLockedMask);
  HUnlock(text);
  DisposeHandle(reinterpret_cast<Handle>(AddHandleToTextLib(text)));
  EXPECT_FALSE(HGetState(text) & kHandleLockedMask);
  DisposeHandle(text);
}

TEST_F(WordLibrary, TrimPunctKeepsTheFirstOfEveryRunOfMarks) {
  struct Case {
    std::string text, trimmed;
  } cases[] = {
      {"", ""},         {"abc", "abc"},       {"a..b", "a.b"},      {".,!? -", "."},
      {"a) (b", "a)b"}, {"x\r\r\ry", "x\ry"}, {"a, b. c", "a,b.c"},
  };
  for (const Case& c : cases) {
    Handle h = MakeHandle(c.text);
    TrimPunct(h);
    EXPECT_EQ(Bytes(h), c.trimmed) << c.text;
    DisposeHandle(h);
  }
}

TEST_F(WordLibrary, ALongWordIsCutTo255WithAMessage) {
  std::string word(300, 'q');
  ::testing::internal::CaptureStderr();
  std::string tokens = Encode(word + " end");
  std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("word too long"), std::string::npos);
  EXPECT_EQ(tokens, Record(0, 60) + Literal("end", 61));
  EXPECT_EQ(Words(), "\xFF" + std::string(255, 'Q'));
}

TEST_F(WordLibrary, OutOfRangeWordsLeaveNothingStale) {
  Add("apple");
  Str out("stale");
  ::testing::internal::CaptureStderr();
  ExtractOneWordStr255(5, out.bytes);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), " token too big\n");
  EXPECT_EQ(out.bytes[0], 0);
  ExtractOneWordStr255(0, out.bytes);
  EXPECT_EQ(out.Text(), "APPLE");
  EXPECT_EQ(ExtractOneWord(1), nullptr);
}

// An installed dictionary whose offsets or length bytes point outside the
// words counts those words as out of range.
TEST_F(WordLibrary, InstalledDictionariesAreChecked) {
  Install(
      "\x05"
      "APPLE"
      "\x09"
      "SHORT",
      BigEndian(0) + BigEndian(6) + BigEndian(400) + std::string(2, '\0'));
  Str out("x");
  EXPECT_EQ(RetreiveAWord(0, out.bytes), 0u);
  EXPECT_EQ(RetreiveAWord(1, out.bytes), kNoWord);  // length byte runs past the end
  EXPECT_EQ(RetreiveAWord(2, out.bytes), kNoWord);  // offset past the end
  EXPECT_EQ(RetreiveAWord(3, out.bytes), kNoWord);  // only 2 bytes of entry
  EXPECT_EQ(FindAWordInLib(Str("SHORT").bytes), kNoWord);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Decode(Record(0, 10) + Record(1, 20) + Record(2, 10)), "apple. , . ");
  ::testing::internal::GetCapturedStderr();
  // A new word goes after the whole entries; the broken tail is dropped.
  EXPECT_EQ(Add("fresh"), 3u);
  EXPECT_EQ(Offsets().size(), 16u);
  Str fresh("");
  EXPECT_EQ(RetreiveAWord(3, fresh.bytes), 12u);
  EXPECT_EQ(fresh.Text(), "FRESH");

  // Words cut off by a words handle shrunk in place are out of range too,
  // for the index as for the scan; more words can still be added.
  Handle words, offsets;
  GetTextLib(&words, &offsets);
  SetHandleSize(words, 8);
  EXPECT_EQ(FindAWordInLib(Str("FRESH").bytes), kNoWord);
  EXPECT_EQ(FindAWordInLib(Str("APPLE").bytes), 0u);
  for (int n = 0; n < 200; ++n) Add("word" + std::to_string(n));
  EXPECT_EQ(FindAWordInLib(Str("WORD199").bytes), 203u);
}

TEST_F(WordLibrary, OffsetsAreFoundAgainFromTheWords) {
  Add("alpha");
  Add("be");
  Add("gamma");
  Handle words = MakeHandle(Words());
  Handle offsets = MakeTextLibOffsets(words);
  EXPECT_EQ(Bytes(offsets), Offsets());
  DisposeHandle(offsets);
  SetHandleSize(words, GetHandleSize(words) - 1);  // the last word cut short
  EXPECT_EQ(MakeTextLibOffsets(words), nullptr);
  SetHandleSize(words, 0);
  offsets = MakeTextLibOffsets(words);
  EXPECT_EQ(Bytes(offsets), "");
  DisposeHandle(offsets);
  DisposeHandle(words);
}

TEST_F(WordLibrary, AddWordGrowsBothHandlesOrNeither) {
  MemoryFailureReset reset;
  Add("first");
  for (Size allowed : {Size(0), Size(7)}) {  // the words grow by 7, the offsets by 4
    SetMemoryBudget(LiveMemoryBytes() + allowed);
    EXPECT_EQ(Add("second"), kNoWord);
    ResetMemoryFailures();
    EXPECT_EQ(Words(),
              "\x05"
              "FIRST");
    EXPECT_EQ(Offsets(), BigEndian(0));
  }
  EXPECT_EQ(Add("second"), 1u);
  // A passage whose words cannot be added gives no half stream.
  Handle text = MakeHandle("brand newword");
  FailNextAllocations(1);
  EXPECT_EQ(AddHandleToTextLib(text), nullptr);
  DisposeHandle(text);
}

// The index gives the number a scan from word 0 gives, also for installed
// dictionaries holding a word twice and after the handles are replaced.
TEST_F(WordLibrary, IndexAgreesWithAScanFromWordZero) {
  std::mt19937 random(11);
  auto scan = [](const std::string& folded) {
    Handle w, o;
    GetTextLib(&w, &o);
    const UInt8* words = reinterpret_cast<const UInt8*>(*w);
    const UInt8* offsets = reinterpret_cast<const UInt8*>(*o);
    for (UInt32 n = 0; n < GetHandleSize(o) / 4; ++n) {
      UInt32 at = UInt32(offsets[4 * n]) << 24 | offsets[4 * n + 1] << 16 |
                  offsets[4 * n + 2] << 8 | offsets[4 * n + 3];
      if (at < GetHandleSize(w) && at + 1 + words[at] <= GetHandleSize(w) &&
          std::string(reinterpret_cast<const char*>(words + at + 1), words[at]) == folded)
        return n;
    }
    return kNoWord;
  };
  auto randomWord = [&] {
    std::string w(1 + random() % 3, 'A');
    for (auto& c : w) c = char('A' + random() % 3);
    return w;
  };
  for (int round = 0; round < 20; ++round) {
    // A dictionary with repeats, made by hand.
    std::string words, offsets;
    for (int i = 0; i < int(random() % 30); ++i) {
      std::string w = randomWord();
      offsets += BigEndian(UInt32(words.size()));
      words += char(w.size()) + w;
    }
    Install(words, offsets);
    for (int n = 0; n < 500; ++n) {
      std::string w = randomWord();
      if (random() % 2) {
        Str s(w);
        UInt32 expected = scan(w);
        UInt32 added = AddWord(s.bytes);
        EXPECT_EQ(added, expected == kNoWord ? UInt32(Offsets().size() / 4 - 1) : expected);
      }
      ASSERT_EQ(FindAWordInLib(Str(w).bytes), scan(w)) << w;
    }
  }
}

}  // namespace

namespace {

// The plain algorithms, as the library describes them: trim by removing
// every mark that follows a mark, scan byte by byte, look words up from
// word 0, decode record by record.
struct PlainWordLibrary {
  std::vector<std::string> words;

  static bool IsMark(char c) {
    return std::string_view(".,!?- \r\"()\0", 11).find(c) != std::string_view::npos;
  }
  static int MarkIndex(char c) { return int(std::string_view(".,!?- \r\"()\0", 11).find(c)); }

  static std::string Trim(std::string text) {
    for (std::size_t i = 1; i < text.size();)
      if (IsMark(text[i]) && IsMark(text[i - 1]))
        text.erase(i, 1);
      else
        ++i;
    return text;
  }

  UInt32 Add(std::string word) {
    for (auto& c : word)
      if (UInt8(c) >= 0x61 && UInt8(c) <= 0x7E) c = char(c - 0x20);
    for (UInt32 n = 0; n < words.size(); ++n)
      if (words[n] == word) return n;
    words.push_back(word);
    return UInt32(words.size() - 1);
  }

  std::string Encode(const std::string& original) {
    std::string text = Trim(original), out;
    auto emit = [&](std::size_t start, std::size_t length, int mark) {
      UInt32 offset = 0;
      UInt16 kind = 1;
      auto capital = [&](std::size_t at) {
        return UInt8(text[at]) >= 0x41 && UInt8(text[at]) <= 0x5F;
      };
      if (length >= 5) {
        offset = Add(text.substr(start, std::min<std::size_t>(length, 255)));
        kind = capital(start) ? (capital(start + 1) ? 3 : 2) : 0;
      } else {
        std::string chars = text.substr(start, std::max<std::size_t>(length, 1));
        chars.resize(4, '\0');
        offset = UInt32(UInt8(chars[0])) << 24 | UInt8(chars[1]) << 16 | UInt8(chars[2]) << 8 |
                 UInt8(chars[3]);
      }
      out += Record(offset, UInt16(kind + (mark < 9 ? (mark + 1) * 10 : 0)));
    };
    std::size_t start = 0;
    int last = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (IsMark(text[i])) {
        last = MarkIndex(text[i]);
        emit(start, i - start, last);
        start = i + 1;
      }
    if (start < text.size()) emit(start, text.size() - start, last);
    return out;
  }

  std::string Decode(const std::string& tokens) const {
    std::string out;
    char mark = ' ';
    for (std::size_t r = 0; r + 6 <= tokens.size(); r += 6) {
      const UInt8* b = reinterpret_cast<const UInt8*>(tokens.data() + r);
      UInt32 offset = UInt32(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
      int code = SInt16(b[4] << 8 | b[5]);
      int ones = code % 10, tens = code % 100 - ones;
      std::string word;
      if (ones == 1) {
        for (int k = 0; k < 4 && b[k]; ++k) word += char(b[k]);
      } else if (offset < words.size()) {
        word = words[offset];
        for (std::size_t k = 0; k < word.size() && ones != 3; ++k)
          if (!(k == 0 && ones == 2) && UInt8(word[k]) >= 0x41 && UInt8(word[k]) <= 0x5F)
            word[k] = char(word[k] + 0x20);
      }
      out += word;
      if (tens >= 10 && tens <= 90) mark = ".,!?- \r\"("[tens / 10 - 1];
      out += mark;
      if (mark != ' ') out += ' ';
    }
    return out;
  }
};

TEST_F(WordLibrary, AgreesWithThePlainAlgorithmsOnRandomTexts) {
  std::mt19937 random(1234);
  // Letters include the bytes on both sides of the folded range 0x61-0x7E.
  const std::string letters = "aAbBcC{[~^`\x7F\xE1\xFF";
  const std::string alphabet = letters + ".,!?- \r\"()" + std::string(1, '\0') + "\xE9";
  for (int n = 0; n < 3000; ++n) {
    Install("", "");
    PlainWordLibrary plain;
    // Mostly letters, so that words of every length come up; every tenth
    // text is longer and half marks, so that the token records outgrow the
    // room first made for them.
    const bool dense = n % 10 == 0;
    std::string text(random() % (dense ? 3000 : 400), ' ');
    const std::string marks = ".,!?- \r\"()";
    for (auto& c : text)
      if (dense)
        c = random() % 2 ? letters[random() % letters.size()] : marks[random() % marks.size()];
      else
        c = random() % 3 ? letters[random() % letters.size()]
                         : alphabet[random() % alphabet.size()];
    SCOPED_TRACE(text);

    Handle trimmed = MakeHandle(text);
    TrimPunct(trimmed);
    ASSERT_EQ(Bytes(trimmed), PlainWordLibrary::Trim(text));
    DisposeHandle(trimmed);

    std::string tokens = Encode(text);
    ASSERT_EQ(tokens, plain.Encode(text));
    // Stray records too: unknown numbers, big token values.
    tokens += Record(UInt32(random() % 40), UInt16(random() % 200)) + Record(7, 0xFFF0);
    ::testing::internal::CaptureStderr();
    std::string decoded = Decode(tokens);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(decoded, plain.Decode(tokens));
  }
}

}  // namespace
