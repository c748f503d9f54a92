#include "SupportTextLib/WordLibrary.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "SupportLib/DebugMessage.h"
#include "SupportLib/HandleBytes.h"
#include "SupportLibAsminC/Matching.h"
#include "toolbox/Memory.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SLIB_WORDS_X86 1
#endif

const UInt8 xxPuct[11] = {0x2E, 0x2C, 0x21, 0x3F, 0x2D, 0x20, 0x0D, 0x22, 0x28, 0x29, 0x00};
const SInt16 punctVals[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};

namespace {

constexpr UInt32 kShortestDictionaryWord = 5;

// For every byte: whether it is a mark, and the code a word ended by it
// carries (0 for the two marks without one). For the vector test, each
// high half-byte of a mark has a bit of its own; lowHalf[l] holds the bits
// of the high halves h that make a mark with l, so byte hl is a mark
// exactly when lowHalf[l] & highHalf[h] is not zero.
struct MarkTable {
  bool isMark[256];
  UInt8 code[256];
  alignas(16) UInt8 lowHalf[16];
  alignas(16) UInt8 highHalf[16];
};

MarkTable MakeMarkTable() {
  MarkTable table{};
  constexpr std::size_t kCodedMarks = sizeof(punctVals) / sizeof(punctVals[0]);
  unsigned nextBit = 0;
  for (std::size_t i = 0; i < sizeof(xxPuct); ++i) {
    const UInt8 mark = xxPuct[i];
    table.isMark[mark] = true;
    table.code[mark] = static_cast<UInt8>(i < kCodedMarks ? punctVals[i] : 0);
    UInt8& high = table.highHalf[mark >> 4];
    if (high == 0) high = static_cast<UInt8>(1u << nextBit++);  // three halves: 0, 2 and 3
    table.lowHalf[mark & 0x0F] |= high;
  }
  return table;
}
const MarkTable kMarks = MakeMarkTable();

// Bit i set when text[i] is a mark, for the n (at most 64) bytes from text.
UInt64 PlainMarkBits(const UInt8* text, std::size_t n) {
  UInt64 bits = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (kMarks.isMark[text[i]]) bits |= UInt64(1) << i;
  return bits;
}

#ifdef SLIB_WORDS_X86

// For every set of kept bytes of a group of eight (bit i: byte i stays),
// the shuffle that moves them to the front, and how many they are.
struct PackTable {
  UInt8 shuffle[256][8];
  UInt8 count[256];
};

PackTable MakePackTable() {
  PackTable table{};
  for (unsigned keep = 0; keep < 256; ++keep) {
    UInt8 n = 0;
    for (UInt8 i = 0; i < 8; ++i)
      if (keep >> i & 1) table.shuffle[keep][n++] = i;
    for (UInt8 i = n; i < 8; ++i) table.shuffle[keep][i] = 0x80;  // a zero byte
    table.count[keep] = n;
  }
  return table;
}
const PackTable kPack = MakePackTable();

bool HasSSSE3() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3");
}
// Decided once, before main: whether the byte shuffle is there.
const bool pHasSSSE3 = HasSSSE3();

// MarkBits for 64 bytes, by table look-ups of each byte's two halves.
__attribute__((target("ssse3"))) UInt64 MarkBits64(const UInt8* text) {
  const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(kMarks.lowHalf));
  const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(kMarks.highHalf));
  const __m128i half = _mm_set1_epi8(0x0F);
  UInt64 bits = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + part * 16));
    const __m128i lowBits = _mm_shuffle_epi8(low, _mm_and_si128(v, half));
    const __m128i highBits = _mm_shuffle_epi8(high, _mm_and_si128(_mm_srli_epi16(v, 4), half));
    const __m128i none = _mm_cmpeq_epi8(_mm_and_si128(lowBits, highBits), _mm_setzero_si128());
    bits |= UInt64(~static_cast<UInt32>(_mm_movemask_epi8(none)) & 0xFFFF) << (part * 16);
  }
  return bits;
}

// Moves the bytes of a 64-byte block whose bits in `keep` are set down to
// `out` (at most the block's start), in order, and gives how many. The
// block is read whole before anything is written, and each group of eight
// is written by one eight-byte store that ends inside the block.
__attribute__((target("ssse3"))) std::size_t PackBlock(const UInt8* block, UInt64 keep,
                                                       UInt8* out) {
  __m128i v[4];
  for (int part = 0; part < 4; ++part)
    v[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + part * 16));
  UInt8* at = out;
  for (int group = 0; group < 8; ++group) {
    const __m128i bytes = group & 1 ? _mm_srli_si128(v[group / 2], 8) : v[group / 2];
    const unsigned kept = static_cast<unsigned>(keep >> (8 * group)) & 0xFF;
    const __m128i shuffle = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPack.shuffle[kept]));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), _mm_shuffle_epi8(bytes, shuffle));
    at += kPack.count[kept];
  }
  return static_cast<std::size_t>(at - out);
}

#endif

UInt64 MarkBits(const UInt8* text, std::size_t n) {
#ifdef SLIB_WORDS_X86
  if (n == 64 && pHasSSSE3) return MarkBits64(text);
#endif
  return PlainMarkBits(text, n);
}

// Dictionary words are kept folded: 0x61-0x7E lowered by 0x20. Decoding
// lowers 0x41-0x5F again.
struct ByteMap {
  UInt8 byte[256];
};
constexpr ByteMap MakeByteMap(int from, int to, int shift) {
  ByteMap map{};
  for (int b = 0; b < 256; ++b) map.byte[b] = UInt8(b >= from && b <= to ? b + shift : b);
  return map;
}
constexpr ByteMap kLower = MakeByteMap(0x41, 0x5F, +0x20);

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
    return At(ReadBig32(offsets + std::size_t(number) * 4));
  }

  // The word whose length byte lies at `position`, or null when it does
  // not lie wholly inside the words handle.
  const UInt8* At(std::size_t position) const {
    if (position >= wordsSize || words[position] >= wordsSize - position) return nullptr;
    return words + position;
  }
};

template <typename Chunk>
Chunk Load(const UInt8* bytes) {
  Chunk chunk;
  std::memcpy(&chunk, bytes, sizeof chunk);
  return chunk;
}

// Words are short: compared inline, with loads that overlap at the end
// rather than a loop over the last few bytes. Reads only the words' own
// bytes, so a word at the very end of the words handle is safe.
bool SameWord(const UInt8* a, const UInt8* b) {
  if (a[0] != b[0]) return false;
  const std::size_t n = std::size_t(a[0]) + 1;  // with the length byte
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8)
      if (Load<UInt64>(a + i) != Load<UInt64>(b + i)) return false;
    return Load<UInt64>(a + n - 8) == Load<UInt64>(b + n - 8);
  }
  if (n >= 4)
    return Load<UInt32>(a) == Load<UInt32>(b) && Load<UInt32>(a + n - 4) == Load<UInt32>(b + n - 4);
  for (std::size_t i = 1; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// A length-prefixed word followed by zero bytes up to a whole number of
// eight-byte chunks, so that it can be read eight bytes at a time.
struct PaddedWord {
  UInt8 bytes[256 + 8];
};

// Sixteen bytes of ones, then sixteen of zeros: a window on it keeps the
// first bytes of a chunk, in any byte order.
constexpr UInt8 kKeep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Folds eight bytes at once: a byte below 0x80 is at least 0x61 when
// (byte | 0x80) - 0x61 keeps its top bit, and at least 0x7F when
// (byte | 0x80) - 0x7F does; no lane borrows from the next.
UInt64 FoldEight(UInt64 bytes) {
  constexpr UInt64 kOnes = 0x0101010101010101ull, kTop = 0x80 * kOnes;
  const UInt64 atLeastA = (bytes | kTop) - 0x61 * kOnes;
  const UInt64 pastTilde = (bytes | kTop) - 0x7F * kOnes;
  const UInt64 fold = atLeastA & ~pastTilde & ~bytes & kTop;
  return bytes - (fold >> 2);
}

// What the index compares first: a word's length and its first sixteen
// characters, zero past the word's end. Words of at most sixteen characters
// are equal exactly when their keys are; longer ones are compared whole
// once their keys agree.
struct WordKey {
  UInt64 head[2];
  UInt64 length;

  bool operator==(const WordKey& other) const {
    return ((head[0] ^ other.head[0]) | (head[1] ^ other.head[1]) | (length ^ other.length)) == 0;
  }
};
constexpr std::size_t kKeyCharacters = 16;

// The key of `length` characters, folded when `fold`; sixteen bytes from
// `characters` must be readable. No branch depends on the length, which
// varies from word to word.
WordKey ReadableKey(const UInt8* characters, std::size_t length, bool fold) {
  const std::size_t kept = std::min(length, kKeyCharacters);
  WordKey key{{Load<UInt64>(characters) & Load<UInt64>(kKeep + 16 - kept),
               Load<UInt64>(characters + 8) & Load<UInt64>(kKeep + 24 - kept)},
              length};
  if (fold) {
    key.head[0] = FoldEight(key.head[0]);
    key.head[1] = FoldEight(key.head[1]);
  }
  return key;
}

// The key of any `length` characters, reading only those.
WordKey KeyOf(const UInt8* characters, std::size_t length, bool fold) {
  UInt8 padded[kKeyCharacters] = {};
  std::memcpy(padded, characters, std::min(length, kKeyCharacters));
  return ReadableKey(padded, length, fold);
}

// The key of a length-prefixed word as it stands.
WordKey KeyOfWord(const UInt8* word) {
  return KeyOf(word + 1, word[0], false);
}

// A hash whose top bits depend on every bit of the key; the index takes
// its slot number from them.
UInt64 HashKey(const WordKey& key) {
  UInt64 mixed = (key.head[0] ^ key.length) * 0x9E3779B97F4A7C15ull;
  mixed = (mixed << 32 | mixed >> 32) ^ key.head[1];
  return mixed * 0xC4CEB9FE1A85EC53ull;
}

// The library's one piece of process-wide state: the installed dictionary
// and an open-addressing index of its words (slots hold word numbers and
// keys). The index covers words 0 .. indexedWords-1 of the handles it was
// made for and is brought up to date before every lookup.
struct TextLibState {
  // A word's key, its number and the place of its length byte in gTextLib.
  struct Slot {
    WordKey key{};
    UInt32 number = kNoWord;
    UInt32 position = 0;
  };

  Handle gTextLib = nullptr;
  Handle gTextOffsets = nullptr;
  std::vector<Slot> slots;
  unsigned slotShift = 64;  // 64 less the log2 of slots.size()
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
    slotShift = 64;
    indexedWords = indexedEntries = 0;
    indexedLib = indexedOffsets = nullptr;
  }

  // The slot holding the word with `key`, or the empty slot where it would
  // go. `word`, the length-prefixed word, is read only when it is longer
  // than a key holds.
  std::size_t Probe(const Dictionary& d, const WordKey& key, const UInt8* word) const {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(HashKey(key) >> slotShift);;
         at = (at + 1) & mask) {
      const Slot& slot = slots[at];
      if (slot.number == kNoWord) return at;
      if (slot.key == key) {
        if (key.length <= kKeyCharacters) return at;
        const UInt8* stored = d.At(slot.position);
        if (stored && SameWord(stored, word)) return at;
      }
    }
  }

  void Grow(const Dictionary& d) {
    std::vector<Slot> old(slots.size() < 64 ? 128 : slots.size() * 2);
    old.swap(slots);
    slotShift = static_cast<unsigned>(64 - __builtin_ctzll(slots.size()));
    for (const Slot& slot : old)
      if (slot.number != kNoWord) slots[Probe(d, slot.key, d.At(slot.position))] = slot;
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
        const WordKey key = KeyOfWord(word);
        Slot& slot = slots[Probe(d, key, word)];
        if (slot.number == kNoWord) {
          slot = {key, indexedWords, static_cast<UInt32>(word - d.words)};
          ++indexedEntries;
        }
      }
    } catch (const std::bad_alloc&) {
      ForgetIndex();
      return false;
    }
    return true;
  }

  // The number of the word with `key` in the index made current by Sync,
  // kNoWord when it is not there (see Probe for `word`).
  UInt32 Indexed(const Dictionary& d, const WordKey& key, const UInt8* word) const {
    return slots.empty() ? kNoWord : slots[Probe(d, key, word)].number;
  }

  UInt32 Find(const UInt8* word) {
    Dictionary d = View();
    if (d.count == 0) return kNoWord;
    if (Sync(d)) return Indexed(d, KeyOfWord(word), word);
    for (UInt32 n = 0; n < d.count; ++n) {
      const UInt8* stored = d.Word(n);
      if (stored && QuickMatch(stored, word)) return n;
    }
    return kNoWord;
  }
};

TextLibState pTextLib;

// Folds `length` characters (at most 255) into a padded word; `readable`
// bytes (at least `length`) may be read from `characters`.
void FoldPadded(PaddedWord& folded, const UInt8* characters, std::size_t length,
                std::size_t readable) {
  folded.bytes[0] = static_cast<UInt8>(length);
  for (std::size_t i = 0; i < length; i += 8) {
    const std::size_t left = length - i;
    UInt64 chunk = 0;
    if (i + 8 <= readable)
      chunk = Load<UInt64>(characters + i);
    else
      std::memcpy(&chunk, characters + i, left);
    chunk = FoldEight(chunk);
    if (left < 8) chunk &= Load<UInt64>(kKeep + 16 - left);
    std::memcpy(folded.bytes + 1 + i, &chunk, 8);
  }
}

// Folds `length` characters (at most 255) into a length-prefixed word, then
// looks it up or appends it. Both handles grow or neither does, so word
// numbers never slip; kNoWord when they cannot. Without a dictionary every
// word is number 0.
UInt32 AddCharacters(const UInt8* characters, std::size_t length) {
  if (!pTextLib.Installed()) return 0;
  PaddedWord padded;
  FoldPadded(padded, characters, length, length);
  const UInt8* folded = padded.bytes;
  if (UInt32 known = pTextLib.Find(folded); known != kNoWord) return known;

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

// A new handle holding `size` bytes from `data`; null when refused.
Handle HandleOf(const void* data, std::size_t size) {
  Handle h = NewHandle(static_cast<Size>(size));
  if (h && size) std::memcpy(*h, data, size);
  return h;
}

// Writes a token record in place: the offset and code as big-endian
// numbers stored whole, not byte by byte through a returned record.
void PutToken(slTextToken* record, UInt32 offset, UInt16 token) {
  const UInt8 bytes[6] = {UInt8(offset >> 24), UInt8(offset >> 16), UInt8(offset >> 8),
                          UInt8(offset),       UInt8(token >> 8),   UInt8(token)};
  std::memcpy(record, bytes, sizeof bytes);
}

// Writes a dictionary word as a passage shows it: lowered as LCString
// lowers (0x41-0x5F raised by 0x20), all but the first letter for kind 2,
// none for kind 3. `readable` bytes may be read from `characters` (at least
// `length`); 16 bytes may be written past the word. Gives the end.
UInt8* PutWord(UInt8* out, const UInt8* characters, std::size_t length, std::size_t readable,
               UInt16 kind) {
#ifdef __SSE2__
  if ((length + 15) / 16 * 16 <= readable) {
    // Whole chunks of sixteen, with the lanes to lower chosen by kind, not
    // by a branch per byte.
    alignas(16) static constexpr UInt8 kLanes[3][16] = {
        {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
         0x20},
        {0x00, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
         0x20},
        {}};
    const int lanes = kind == 3 ? 2 : kind == 2 ? 1 : 0;
    __m128i lower = _mm_load_si128(reinterpret_cast<const __m128i*>(kLanes[lanes]));
    for (std::size_t i = 0; i < length; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(characters + i));
      const __m128i capital = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x40)),
                                            _mm_cmplt_epi8(v, _mm_set1_epi8(0x60)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                       _mm_add_epi8(v, _mm_and_si128(capital, lower)));
      lower = _mm_load_si128(reinterpret_cast<const __m128i*>(kLanes[lanes == 2 ? 2 : 0]));
    }
    return out + length;
  }
#else
  (void)readable;
#endif
  for (std::size_t k = 0; k < length; ++k)
    out[k] = kind == 3 ? characters[k] : kLower.byte[characters[k]];
  if (kind == 2 && length) out[0] = characters[0];
  return out + length;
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
  slTextToken record;
  PutToken(&record, offset, token);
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
  return AddCharacters(theWord + 1, theWord[0]);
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
  const std::size_t size = static_cast<std::size_t>(GetHandleSize(theText));
  if (size == 0) return;
  const SInt8 state = HGetState(theText);
  HLock(theText);
  // A mark directly after a mark goes, so of every run of adjacent marks
  // only the first stays. The spans between removed bytes move down whole.
  UInt8* bytes = reinterpret_cast<UInt8*>(*theText);
  std::size_t kept = 0;
  UInt64 markBefore = 0;
  for (std::size_t base = 0; base < size; base += 64) {
    const std::size_t n = std::min<std::size_t>(64, size - base);
    const UInt64 marks = MarkBits(bytes + base, n);
    UInt64 removed = marks & (marks << 1 | markBefore);
    markBefore = marks >> 63;
    if (removed == 0 && n == 64) {
      // Read whole, then written: the block may overlap where it goes.
      UInt8 block[64];
      std::memcpy(block, bytes + base, 64);
      std::memcpy(bytes + kept, block, 64);
      kept += 64;
      continue;
    }
#ifdef SLIB_WORDS_X86
    if (n == 64 && pHasSSSE3) {
      kept += PackBlock(bytes + base, ~removed, bytes + kept);
      continue;
    }
#endif
    // The rest: a branch-free byte copy. Bytes only move down, onto ones
    // already read.
    for (std::size_t i = 0; i < n; ++i) {
      bytes[kept] = bytes[base + i];
      kept += ((removed >> i) & 1) ^ 1;
    }
  }
  HUnlock(theText);
  SetHandleSize(theText, static_cast<Size>(kept));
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

  // One record per mark, and one for a last word without a mark. The
  // records grow in the output handle as they go, from room for prose's
  // usual one mark in six bytes, and the handle is cut to them at the end.
  std::size_t room = size / 6 + 64;
  Handle output = NewHandle(static_cast<Size>(room * sizeof(slTextToken)));
  if (!output) {
    HSetState(theTextHandle, state);
    return nullptr;
  }
  HLock(output);
  slTextToken* first = reinterpret_cast<slTextToken*>(*output);
  slTextToken* record = first;
  slTextToken* roomEnd = first + room;

  // Most words of a passage are already in the dictionary: those are looked
  // up in the index directly, against a view of the handles kept across
  // words. Only a word not found goes the long way (which adds it); the
  // view and the index are brought up to date after it.
  Dictionary dictionary = pTextLib.View();
  bool indexed = pTextLib.Installed() && pTextLib.Sync(dictionary);
  const UInt8* const end = text + size;
  // The number of a word of 5 to 255 characters.
  auto number = [&](const UInt8* characters, std::size_t length) {
    if (indexed) {
      UInt32 known;
      if (length <= kKeyCharacters) {
        // Most words: the key alone decides, built without a loop.
        const WordKey key = end - characters >= std::ptrdiff_t(kKeyCharacters)
                                ? ReadableKey(characters, length, true)
                                : KeyOf(characters, length, true);
        known = pTextLib.Indexed(dictionary, key, nullptr);
      } else {
        PaddedWord folded;
        FoldPadded(folded, characters, length, static_cast<std::size_t>(end - characters));
        known = pTextLib.Indexed(dictionary, KeyOfWord(folded.bytes), folded.bytes);
      }
      if (known != kNoWord) return known;
    }
    const UInt32 added = AddCharacters(characters, length);
    dictionary = pTextLib.View();
    indexed = pTextLib.Installed() && pTextLib.Sync(dictionary);
    return added;
  };

  bool ok = true;
  auto emit = [&](std::size_t start, std::size_t length, UInt16 markCode) {
    if (record == roomEnd) {
      const std::size_t used = static_cast<std::size_t>(record - first);
      room *= 2;
      HUnlock(output);
      SetHandleSize(output, static_cast<Size>(room * sizeof(slTextToken)));
      const OSErr grown = MemError();
      HLock(output);
      if (grown != noErr) {
        ok = false;
        return;
      }
      first = reinterpret_cast<slTextToken*>(*output);
      record = first + used;
      roomEnd = first + room;
    }
    UInt32 offset = 0;
    UInt16 kind = 1;
    if (length >= kShortestDictionaryWord) {
      if (length > 255) slibDebugMessage(" word too long, cut to 255");
      offset = number(text + start, length > 255 ? 255 : length);
      if (offset == kNoWord) ok = false;
      // 0 lower case, 2 a capital first letter, 3 capitals; by arithmetic,
      // since capitals come and go unpredictably.
      kind = static_cast<UInt16>(IsCapital(text[start]) * (2 + IsCapital(text[start + 1])));
    } else {
      // A word of none or one byte keeps the byte at its start: for an
      // empty word, the mark itself. Away from the end of the text the
      // bytes are read as one number and the ones after the word cut off,
      // which spares a loop whose length changes from word to word.
      const std::size_t keep = length ? length : 1;
      if (size - start >= 4) {
        offset = ReadBig32(text + start) & static_cast<UInt32>(~(UInt64(0xFFFFFFFF) >> (8 * keep)));
      } else {
        for (std::size_t k = 0; k < keep; ++k) offset |= UInt32(text[start + k]) << (24 - 8 * k);
      }
    }
    PutToken(record++, offset, static_cast<UInt16>(kind + markCode));
  };

  std::size_t wordStart = 0;
  // A text without a mark ends as if by the first mark.
  UInt16 lastCode = static_cast<UInt16>(punctVals[0]);
  for (std::size_t base = 0; base < size && ok; base += 64) {
    for (UInt64 marks = MarkBits(text + base, std::min<std::size_t>(64, size - base)); marks && ok;
         marks &= marks - 1) {
      const std::size_t at = base + static_cast<std::size_t>(__builtin_ctzll(marks));
      lastCode = kMarks.code[text[at]];
      emit(wordStart, at - wordStart, lastCode);
      wordStart = at + 1;
    }
  }
  if (ok && wordStart < size) emit(wordStart, size - wordStart, lastCode);
  HSetState(theTextHandle, state);
  HUnlock(output);
  if (!ok) {
    DisposeHandle(output);
    return nullptr;
  }
  SetHandleSize(output, static_cast<Size>((record - first) * sizeof(slTextToken)));
  return reinterpret_cast<slTextTokenHand>(output);
}

Handle MakeTextLibOffsets(Handle theWords) {
  if (!theWords) return nullptr;
  const UInt8* words = reinterpret_cast<const UInt8*>(*theWords);
  const std::size_t size = static_cast<std::size_t>(GetHandleSize(theWords));
  if (size > 0xFFFFFFFF) return nullptr;
  std::vector<UInt8> offsets;
  try {
    for (std::size_t at = 0; at < size; at += words[at] + 1u) {
      if (words[at] >= size - at) return nullptr;
      offsets.resize(offsets.size() + 4);
      WriteBig32(offsets.data() + offsets.size() - 4, static_cast<UInt32>(at));
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return HandleOf(offsets.data(), offsets.size());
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

  // The kind of the token values a passage holds, and the mark each sets
  // (0 when it keeps the one before), split once.
  UInt8 kinds[100], marks[100];
  for (UInt16 code = 0; code < 100; ++code) {
    UInt16 kind, tens, hundreds, thousands, tenThousands;
    SplitToken(static_cast<SInt16>(code), &kind, &tens, &hundreds, &thousands, &tenThousands);
    kinds[code] = static_cast<UInt8>(kind);
    marks[code] = tens >= 10 && tens <= 90 && tens % 10 == 0 ? xxPuct[tens / 10 - 1] : 0;
  }

  // The text grows in the output handle as it goes (room for the longest
  // piece, and the whole chunks it is written in, ensured before each) and
  // is cut to its length at the end.
  constexpr Size kLongestPiece = 255 + 2 + 16;
  Size room = static_cast<Size>(count * 8 + 512);
  Handle output = NewHandle(room);
  Size used = 0;
  UInt8 mark = ' ';
  for (std::size_t i = 0; i < count && output; ++i) {
    if (room - used < kLongestPiece) {
      room = room * 2;
      SetHandleSize(output, room);
      if (MemError() != noErr) {
        DisposeHandle(output);
        output = nullptr;
        break;
      }
    }
    const slTextToken& r = records[i];
    const UInt16 code = static_cast<UInt16>(r.token[0] << 8 | r.token[1]);
    UInt16 kind;
    UInt8 newMark;
    if (code < 100) {
      kind = kinds[code];
      newMark = marks[code];
    } else {
      UInt16 tens, hundreds, thousands, tenThousands;
      SplitToken(static_cast<SInt16>(code), &kind, &tens, &hundreds, &thousands, &tenThousands);
      newMark = tens >= 10 && tens <= 90 && tens % 10 == 0 ? xxPuct[tens / 10 - 1] : 0;
    }
    UInt8* out = reinterpret_cast<UInt8*>(*output) + used;
    UInt8* const start = out;
    if (kind == 1) {
      // Up to four characters, ended by the first zero byte: all four are
      // written and only those before it counted.
      const unsigned zeros = unsigned(r.offset[0] == 0) | unsigned(r.offset[1] == 0) << 1 |
                             unsigned(r.offset[2] == 0) << 2 | unsigned(r.offset[3] == 0) << 3 |
                             1u << 4;
      std::memcpy(out, r.offset, 4);
      out += __builtin_ctz(zeros);
    } else if (const UInt8* stored = d.Word(ReadBig32(r.offset))) {
      out = PutWord(out, stored + 1, stored[0],
                    static_cast<std::size_t>(d.words + d.wordsSize - stored - 1), kind);
    } else {
      slibDebugMessage(" token too big");
    }
    if (newMark) mark = newMark;
    out[0] = mark;
    out[1] = ' ';
    out += 1 + (mark != ' ');
    used += out - start;
  }
  if (output) SetHandleSize(output, used);
  HSetState(numberedText, state);
  return output;
}
