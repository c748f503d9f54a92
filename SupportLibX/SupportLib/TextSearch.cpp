/*
 * Finds a pattern in a text given as a buffer with a start offset or as a length-prefixed string.
 * Each public routine turns its arguments into a base, a start and a signed length and calls
 * Search, which copies the pattern (folded unless kFindExact) and asks ScanForPattern either for
 * the first match or, repeatedly, for the last match that overlaps no earlier one. Positions count
 * from the start of the whole buffer, not from startAt. Only FindText with kFindExact takes the
 * first match; the other calls report the last non-overlapping one.
 */
#include "SupportLib/TextSearch.h"

#include <cstdlib>
#include <cstring>

#include "SupportLib/TextScan.h"
#include "toolbox/Memory.h"

namespace {

// kFirst stops at the first match; kLastApart keeps scanning behind each match.
enum class Which { kFirst, kLastApart };
// Picks the allocator, and through it the matching release in the destructor.
enum class CopyFrom { kMalloc, kNewPtr };

// The pattern copy each search owns for the call, folded for a case-free
// search. Null when it could not be allocated.
class PatternCopy {
 public:
  PatternCopy(const UInt8* pattern, std::size_t size, bool exact, CopyFrom from) : mFrom(from) {
    mBytes = static_cast<UInt8*>(from == CopyFrom::kMalloc
                                     ? std::malloc(size)
                                     : static_cast<void*>(NewPtr(static_cast<Size>(size))));
    // Search has already refused a size of 0 or less, so size is positive here.
    if (!mBytes) return;
    std::memcpy(mBytes, pattern, size);
    // ScanForPattern expects a case-free pattern with a-z already folded onto A-Z.
    if (!exact)
      for (std::size_t k = 0; k < size; ++k) mBytes[k] = FoldASCIILetter(mBytes[k]);
  }
  ~PatternCopy() {
    if (!mBytes) return;
    if (mFrom == CopyFrom::kMalloc)
      std::free(mBytes);
    else
      DisposePtr(reinterpret_cast<Ptr>(mBytes));
  }
  PatternCopy(const PatternCopy&) = delete;
  PatternCopy& operator=(const PatternCopy&) = delete;
  const UInt8* Bytes() const { return mBytes; }

 private:
  UInt8* mBytes = nullptr;
  CopyFrom mFrom;
};

// The shared body of the four routines: `text` is the first searched byte,
// `textBase` what positions are counted from.
UInt32 Search(const UInt8* textBase, UInt32 textStart, SInt32 textSize, const UInt8* patternBase,
              UInt32 patternStart, SInt32 patternSize, UInt32 flags, Which which, CopyFrom from) {
  // A start beyond the end arrives negative: length 5 with startAt 8 gives -3, so kTextNotFound.
  if (textSize < patternSize || textSize <= 0 || patternSize <= 0) return kTextNotFound;
  bool exact = (flags & kFindExact) != 0;
  PatternCopy copy(patternBase + patternStart, static_cast<std::size_t>(patternSize), exact, from);
  if (!copy.Bytes()) return kTextNotFound;

  const UInt8* text = textBase + textStart;
  const std::size_t size = static_cast<std::size_t>(textSize);
  const std::size_t needle = static_cast<std::size_t>(patternSize);
  if (which == Which::kFirst) {
    std::size_t at = ScanForPattern(text, size, copy.Bytes(), needle, exact);
    // The scan's offset counts from text, so textStart is added back.
    return at == kScanNoMatch ? kTextNotFound : static_cast<UInt32>(textStart + at);
  }
  // Matches are taken left to right, each scan going on behind the last
  // match's bytes, so they never overlap; the last one found is reported.
  UInt32 last = kTextNotFound;
  std::size_t scanFrom = 0;
  // Example: text "aaaa", pattern "aa": the match at 0 moves scanFrom to 2, the match at 2 moves
  // it to 4, and 4 + 2 > 4 ends the loop, so 2 plus textStart is reported.
  while (scanFrom + needle <= size) {
    std::size_t at = ScanForPattern(text + scanFrom, size - scanFrom, copy.Bytes(), needle, exact);
    if (at == kScanNoMatch) break;
    last = static_cast<UInt32>(textStart + scanFrom + at);
    scanFrom += at + needle;
  }
  return last;
}

SInt32 Difference(UInt32 end, UInt32 start) {
  // Unsigned subtraction wraps and the cast turns an end before the start into a negative size,
  // which Search rejects.
  return static_cast<SInt32>(end - start);
}

}  // namespace

UInt32 FindText(const void* textBuffer, UInt32 length, UInt32 startAt, const void* textToFind,
                UInt32 textToFindLength, UInt32 findStartAt, UInt32 flags) {
  if (!textBuffer || !textToFind) return kTextNotFound;
  Which which = (flags & kFindExact) ? Which::kFirst : Which::kLastApart;
  return Search(static_cast<const UInt8*>(textBuffer), startAt, Difference(length, startAt),
                static_cast<const UInt8*>(textToFind), findStartAt,
                Difference(textToFindLength, findStartAt), flags, which, CopyFrom::kMalloc);
}

UInt32 FindStr255InText(const void* textBuffer, UInt32 length, UInt32 startAt,
                        ConstStr255Param theString, UInt32 flags) {
  if (!textBuffer || !theString) return kTextNotFound;
  return Search(static_cast<const UInt8*>(textBuffer), startAt, Difference(length, startAt),
                theString + 1, 0, theString[0], flags, Which::kLastApart, CopyFrom::kMalloc);
}

UInt32 FindStr255InStr255(ConstStr255Param theBuffer, ConstStr255Param theString, UInt32 flags) {
  if (!theBuffer || !theString) return kTextNotFound;
  // Both strings start after their length bytes, so positions count from the first character, from
  // 0.
  return Search(theBuffer + 1, 0, theBuffer[0], theString + 1, 0, theString[0], flags,
                Which::kLastApart, CopyFrom::kNewPtr);
}

UInt32 FindTextInStr255(ConstStr255Param theString, const void* textToFind, UInt32 textToFindLength,
                        UInt32 findStartAt, UInt32 flags) {
  if (!theString || !textToFind) return kTextNotFound;
  // Only the pattern has a start offset here; the string is searched from its first character.
  return Search(theString + 1, 0, theString[0], static_cast<const UInt8*>(textToFind), findStartAt,
                Difference(textToFindLength, findStartAt), flags, Which::kLastApart,
                CopyFrom::kNewPtr);
}
