#include "SupportTextLib/WordLibrary.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "SupportLib/DebugMessage.h"
#include "SupportLib/HandleBytes.h"
#include "SupportLibAsminC/Matching.h"
#include "toolbox/Memory.h"

const UInt8 xxPuct[11] = {0x2E, 0x2C, 0x21, 0x3F, 0x2D, 0x20, 0x0D, 0x22, 0x28, 0x29, 0x00};
const SInt16 punctVals[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};

namespace {

constexpr int kNotAMark = -1;
constexpr std::size_t kCodedMarks = sizeof(punctVals) / sizeof(punctVals[0]);
constexpr UInt32 kShortestDictionaryWord = 5;

struct MarkTable {
  SInt8 index[256];
};

constexpr MarkTable MakeMarkTable() {
  MarkTable table{};
  for (auto& entry : table.index) entry = kNotAMark;
  const UInt8 marks[] = {0x2E, 0x2C, 0x21, 0x3F, 0x2D, 0x20, 0x0D, 0x22, 0x28, 0x29, 0x00};
  for (SInt8 i = 0; i < SInt8(sizeof(marks)); ++i) table.index[marks[i]] = i;
  return table;
}
constexpr MarkTable kMarks = MakeMarkTable();

int MarkIndex(UInt8 byte) {
  return kMarks.index[byte];
}

// The code a word ended by mark `index` carries: 0 for the two marks without one.
UInt16 MarkCode(int index) {
  return static_cast<std::size_t>(index) < kCodedMarks ? static_cast<UInt16>(punctVals[index]) : 0;
}

UInt32 ReadBig32(const UInt8* bytes) {
  return UInt32(bytes[0]) << 24 | UInt32(bytes[1]) << 16 | UInt32(bytes[2]) << 8 | bytes[3];
}

void WriteBig32(UInt8* bytes, UInt32 value) {
  bytes[0] = UInt8(value >> 24);
  bytes[1] = UInt8(value >> 16);
  bytes[2] = UInt8(value >> 8);
  bytes[3] = UInt8(value);
}

// The installed dictionary as it lies in memory now; valid until a handle
// of it changes size.
struct Dictionary {
  const UInt8* words = nullptr;
  std::size_t wordsSize = 0;
  const UInt8* offsets = nullptr;
  UInt32 count = 0;

  // Word `number` as a length-prefixed string, or null when the number or
  // the word's place lies outside the handles.
  const UInt8* Word(UInt32 number) const {
    if (number >= count) return nullptr;
    const std::size_t at = ReadBig32(offsets + std::size_t(number) * 4);
    if (at >= wordsSize || words[at] >= wordsSize - at) return nullptr;
    return words + at;
  }
};

bool SameWord(const UInt8* a, const UInt8* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

std::size_t HashWord(const UInt8* word) {
  std::size_t hash = 14695981039346656037ull;
  for (int i = 0; i <= word[0]; ++i) hash = (hash ^ word[i]) * 1099511628211ull;
  return hash;
}

// The library's one piece of process-wide state: the installed dictionary
// and an open-addressing index of its words (slots hold word numbers). The
// index covers words 0 .. indexedWords-1 of the handles it was made for and
// is brought up to date before every lookup.
struct TextLibState {
  Handle gTextLib = nullptr;
  Handle gTextOffsets = nullptr;
  std::vector<UInt32> slots;
  UInt32 indexedWords = 0;
  UInt32 indexedEntries = 0;
  Handle indexedLib = nullptr;
  Handle indexedOffsets = nullptr;

  bool Installed() const { return gTextLib && gTextOffsets; }

  Dictionary View() const {
    Dictionary d;
    if (!Installed()) return d;
    d.words = reinterpret_cast<const UInt8*>(*gTextLib);
    d.wordsSize = static_cast<std::size_t>(GetHandleSize(gTextLib));
    d.offsets = reinterpret_cast<const UInt8*>(*gTextOffsets);
    d.count = static_cast<UInt32>(static_cast<std::size_t>(GetHandleSize(gTextOffsets)) / 4);
    return d;
  }

  void ForgetIndex() {
    slots.clear();
    indexedWords = indexedEntries = 0;
    indexedLib = indexedOffsets = nullptr;
  }

  // The slot holding `word`, or the empty slot where it would go.
  std::size_t Probe(const Dictionary& d, const UInt8* word) const {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = HashWord(word) & mask;; at = (at + 1) & mask) {
      if (slots[at] == kNoWord) return at;
      const UInt8* stored = d.Word(slots[at]);
      if (stored && SameWord(stored, word)) return at;
    }
  }

  void Grow(const Dictionary& d) {
    std::vector<UInt32> old(slots.size() < 64 ? 128 : slots.size() * 2, kNoWord);
    old.swap(slots);
    for (UInt32 number : old)
      if (number != kNoWord) slots[Probe(d, d.Word(number))] = number;
  }

  // Indexes the words added since the last lookup (all of them after the
  // handles were replaced or shrunk). Only the first of equal words is
  // entered, so the index gives the number a scan from word 0 gives.
  bool Sync(const Dictionary& d) {
    if (indexedLib != gTextLib || indexedOffsets != gTextOffsets || d.count < indexedWords)
      ForgetIndex();
    indexedLib = gTextLib;
    indexedOffsets = gTextOffsets;
    try {
      for (; indexedWords < d.count; ++indexedWords) {
        const UInt8* word = d.Word(indexedWords);
        if (!word) continue;
        if ((indexedEntries + 1) * 2 > slots.size()) Grow(d);
        std::size_t at = Probe(d, word);
        if (slots[at] == kNoWord) {
          slots[at] = indexedWords;
          ++indexedEntries;
        }
      }
    } catch (const std::bad_alloc&) {
      ForgetIndex();
      return false;
    }
    return true;
  }

  UInt32 Find(const UInt8* word) {
    Dictionary d = View();
    if (d.count == 0) return kNoWord;
    if (Sync(d)) return slots.empty() ? kNoWord : slots[Probe(d, word)];
    for (UInt32 n = 0; n < d.count; ++n) {
      const UInt8* stored = d.Word(n);
      if (stored && QuickMatch(stored, word)) return n;
    }
    return kNoWord;
  }
};

TextLibState pTextLib;

// An output text growing in a std::string; false once memory ran out.
struct Output {
  std::string bytes;
  bool ok = true;
  void Append(const UInt8* data, std::size_t size) {
    if (!ok) return;
    try {
      bytes.append(reinterpret_cast<const char*>(data), size);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
};

// A new handle holding `size` bytes from `data`; null when refused.
Handle HandleOf(const void* data, std::size_t size) {
  Handle h = NewHandle(static_cast<Size>(size));
  if (h && size) std::memcpy(*h, data, size);
  return h;
}

bool IsCapital(UInt8 byte) {
  return byte >= 0x41 && byte <= 0x5F;
}

}  // namespace

UInt32 slTokenOffset(const slTextToken& record) {
  return ReadBig32(record.offset);
}

UInt16 slTokenCode(const slTextToken& record) {
  return static_cast<UInt16>(record.token[0] << 8 | record.token[1]);
}

slTextToken slMakeToken(UInt32 offset, UInt16 token) {
  slTextToken record{};
  WriteBig32(record.offset, offset);
  record.token[0] = UInt8(token >> 8);
  record.token[1] = UInt8(token);
  return record;
}

void SetTextLib(Handle theWords, Handle theOffsets) {
  if (pTextLib.gTextLib) HPurge(pTextLib.gTextLib);
  if (pTextLib.gTextOffsets) HPurge(pTextLib.gTextOffsets);
  pTextLib.gTextLib = theWords;
  pTextLib.gTextOffsets = theOffsets;
  pTextLib.ForgetIndex();
}

void GetTextLib(Handle* theWords, Handle* theOffsets) {
  if (theWords) *theWords = pTextLib.gTextLib;
  if (theOffsets) *theOffsets = pTextLib.gTextOffsets;
}

UInt32 FindAWordInLib(ConstStr255Param newWord) {
  if (!newWord || !pTextLib.Installed()) return kNoWord;
  return pTextLib.Find(newWord);
}

UInt32 AddWord(StringPtr theWord) {
  if (!theWord) return kNoWord;
  if (!pTextLib.Installed()) {
    theWord[0] = 0;
    return 0;
  }
  Str255 folded;
  folded[0] = theWord[0];
  for (int i = 1; i <= theWord[0]; ++i)
    folded[i] = theWord[i] >= 0x61 && theWord[i] <= 0x7E ? UInt8(theWord[i] - 0x20) : theWord[i];
  if (UInt32 known = FindAWordInLib(folded); known != kNoWord) return known;

  // Both handles grow or neither does, so word numbers never slip.
  const Size wordsSize = GetHandleSize(pTextLib.gTextLib);
  const Size offsetsSize = GetHandleSize(pTextLib.gTextOffsets);
  if (wordsSize > Size(0xFFFFFFFF) || offsetsSize / 4 >= Size(kNoWord)) return kNoWord;
  const UInt32 number = static_cast<UInt32>(offsetsSize / 4);
  if (offsetsSize % 4) SetHandleSize(pTextLib.gTextOffsets, Size(number) * 4);
  if (AddToHandle(pTextLib.gTextLib, folded, folded[0] + 1) != noErr) return kNoWord;
  UInt8 entry[4];
  WriteBig32(entry, static_cast<UInt32>(wordsSize));
  if (AddToHandle(pTextLib.gTextOffsets, entry, sizeof entry) != noErr) {
    SetHandleSize(pTextLib.gTextLib, wordsSize);
    return kNoWord;
  }
  return number;
}

UInt32 RetreiveAWord(UInt32 hVal, StringPtr theWord) {
  if (!theWord) return kNoWord;
  if (!pTextLib.Installed()) {
    theWord[0] = 0;
    return 0;
  }
  Dictionary d = pTextLib.View();
  const UInt8* word = d.Word(hVal);
  if (!word) return kNoWord;
  std::memcpy(theWord, word, word[0] + 1u);
  return static_cast<UInt32>(word - d.words);
}

Handle ExtractOneWord(UInt32 theNumber) {
  if (!pTextLib.Installed()) return nullptr;
  const SInt8 state = HGetState(pTextLib.gTextLib);
  HLock(pTextLib.gTextLib);
  const UInt8* word = pTextLib.View().Word(theNumber);
  Handle characters = word ? HandleOf(word + 1, word[0]) : nullptr;
  HSetState(pTextLib.gTextLib, state);
  return characters;
}

void ExtractOneWordStr255(UInt32 theNumber, StringPtr theOut) {
  const UInt8* word = pTextLib.View().Word(theNumber);
  if (!word) {
    slibDebugMessage(" token too big");
    if (theOut) theOut[0] = 0;
    return;
  }
  if (theOut) std::memcpy(theOut, word, word[0] + 1u);
}

void TrimPunct(Handle theText) {
  if (!theText) return;
  const Size size = GetHandleSize(theText);
  if (size == 0) return;
  const SInt8 state = HGetState(theText);
  HLock(theText);
  // Of every run of adjacent marks only the first stays.
  UInt8* bytes = reinterpret_cast<UInt8*>(*theText);
  Size kept = 1;
  for (Size i = 1; i < size; ++i)
    if (MarkIndex(bytes[i]) == kNotAMark || MarkIndex(bytes[i - 1]) == kNotAMark)
      bytes[kept++] = bytes[i];
  HUnlock(theText);
  SetHandleSize(theText, kept);
  HSetState(theText, state);
}

slTextTokenHand AddHandleToTextLib(Handle theTextHandle) {
  if (!theTextHandle) return nullptr;
  if (GetHandleSize(theTextHandle) == 0) return reinterpret_cast<slTextTokenHand>(NewHandle(0));
  TrimPunct(theTextHandle);

  const SInt8 state = HGetState(theTextHandle);
  HUnlock(theTextHandle);
  MoveHHi(theTextHandle);
  HLock(theTextHandle);
  const UInt8* text = reinterpret_cast<const UInt8*>(*theTextHandle);
  const std::size_t size = static_cast<std::size_t>(GetHandleSize(theTextHandle));

  std::vector<slTextToken> records;
  bool ok = true;
  auto emit = [&](std::size_t start, std::size_t length, int mark) {
    UInt32 offset = 0;
    UInt16 kind = 1;
    if (length >= kShortestDictionaryWord) {
      Str255 word;
      if (length > 255) slibDebugMessage(" word too long, cut to 255");
      word[0] = static_cast<UInt8>(length > 255 ? 255 : length);
      std::memcpy(word + 1, text + start, word[0]);
      offset = AddWord(word);
      if (offset == kNoWord) ok = false;
      kind = IsCapital(text[start]) ? (IsCapital(text[start + 1]) ? 3 : 2) : 0;
    } else {
      // A word of none or one byte keeps the byte at its start: for an
      // empty word, the mark itself.
      UInt8 bytes[4] = {};
      std::memcpy(bytes, text + start, length < 1 ? 1 : length);
      offset = ReadBig32(bytes);
    }
    try {
      records.push_back(slMakeToken(offset, static_cast<UInt16>(kind + MarkCode(mark))));
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  };

  std::size_t wordStart = 0;
  int lastMark = 0;
  for (std::size_t i = 0; i < size && ok; ++i) {
    const int mark = MarkIndex(text[i]);
    if (mark == kNotAMark) continue;
    lastMark = mark;
    emit(wordStart, i - wordStart, mark);
    wordStart = i + 1;
  }
  if (ok && wordStart < size) emit(wordStart, size - wordStart, lastMark);
  HSetState(theTextHandle, state);

  if (!ok) return nullptr;
  return reinterpret_cast<slTextTokenHand>(
      HandleOf(records.data(), records.size() * sizeof(slTextToken)));
}

Handle ExtractPassage(Handle numberedText) {
  if (!pTextLib.Installed() || !numberedText) return nullptr;
  const std::size_t count =
      static_cast<std::size_t>(GetHandleSize(numberedText)) / sizeof(slTextToken);
  if (count == 0) return NewHandle(0);

  const SInt8 state = HGetState(numberedText);
  HLock(numberedText);
  const slTextToken* records = reinterpret_cast<const slTextToken*>(*numberedText);
  const Dictionary d = pTextLib.View();
  Output out;
  try {
    out.bytes.reserve(count * 8);
  } catch (const std::bad_alloc&) {
    // Grown as it goes instead.
  }
  UInt8 mark = ' ';
  for (std::size_t r = 0; r < count && out.ok; ++r) {
    UInt16 ones, tens, hundreds, thousands, tenThousands;
    SplitToken(static_cast<SInt16>(slTokenCode(records[r])), &ones, &tens, &hundreds, &thousands,
               &tenThousands);
    if (ones == 1) {
      std::size_t length = 0;
      while (length < 4 && records[r].offset[length]) ++length;
      out.Append(records[r].offset, length);
    } else {
      Str255 word;
      if (const UInt8* stored = d.Word(slTokenOffset(records[r])))
        std::memcpy(word, stored, stored[0] + 1u);
      else
        ExtractOneWordStr255(slTokenOffset(records[r]), word);  // announces the bad number
      if (ones != 3) LCString(word, /*UCFirst=*/ones == 2);
      out.Append(word + 1, word[0]);
    }
    if (tens >= 10 && tens <= 90 && tens % 10 == 0) mark = xxPuct[tens / 10 - 1];
    const UInt8 separator[2] = {mark, ' '};
    out.Append(separator, mark == ' ' ? 1 : 2);
  }
  HSetState(numberedText, state);
  return out.ok ? HandleOf(out.bytes.data(), out.bytes.size()) : nullptr;
}
