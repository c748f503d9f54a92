/*
 * Searches a file's data fork block by block. SLibFindInFile copies the caller's pattern, opens
 * the file read-only through a tracker of its own, and hands the open fork to parenFindInFile.
 * That function reads up to kSLibSearchBlockSize bytes at a time into one buffer and scans each
 * block with FindText, turning an offset within the block back into an offset from the fork's
 * start.
 */
#include "SupportFiles/SearchInFile.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "SupportLib/TextSearch.h"
#include "toolbox/Files.h"

namespace {

// This is the longest pattern whose length fits the UInt16 that parenFindInFile takes.
constexpr UInt32 kLongestPattern = 0xFFFF;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Malloced = std::unique_ptr<T, FreeDeleter>;

// The search's own tracker, closed and released on every exit.
struct OwnTracker {
  FileTrackerPtr tracker = nullptr;
  ~OwnTracker() {
    if (!tracker) return;
    CloseFile(tracker);
    DisposeFileTracker(tracker);
  }
};

}  // namespace

OSErr parenFindInFile(SInt16 fileRef, UInt32 fileLen, const void* patternToFind, UInt16 toFindLen,
                      UInt32 offsetInFile, UInt32* foundLocation, UInt32 flags) {
  if (!patternToFind || !foundLocation) return paramErr;
  // Example: fileLen 10, offset 8 and a 3-byte pattern leave only 2 bytes, so no match is
  // possible.
  if (offsetInFile >= fileLen || fileLen - offsetInFile < toFindLen || toFindLen == 0)
    return kSLibNotFoundErr;
  Malloced<UInt8> buffer(static_cast<UInt8*>(std::malloc(kSLibSearchBlockSize)));
  if (!buffer) return memFullErr;

  // Each block after the first keeps the last toFindLen - 1 bytes of the one
  // before in front of its new bytes, so no match is cut by a block edge.
  const UInt32 overlap = toFindLen - 1u;
  UInt32 left = fileLen - offsetInFile;
  UInt32 nextRead = offsetInFile;  // where the next new bytes come from
  UInt32 kept = 0;                 // bytes carried over at the buffer's start
  while (true) {
    // fresh fills what the kept bytes leave of the buffer. A pattern holds at most 65,535 bytes,
    // so kept stays far below the block size and fresh is above 0 on every pass.
    const UInt32 fresh = left < kSLibSearchBlockSize - kept ? left : kSLibSearchBlockSize - kept;
    left -= fresh;
    ByteCount got = 0;
    if (FSReadFork(fileRef, fsFromStart, nextRead, fresh, buffer.get() + kept, &got) != noErr ||
        got != fresh)
      return kSLibReadErr;
    const UInt32 blockSize = kept + fresh;
    // The buffer's first byte lies kept bytes before nextRead. With a 4-byte pattern from offset
    // 0, the second block reads at 1,000,000 and keeps 3 bytes, so it starts at 999,997; a match
    // at 2 in that block is reported as 999,999.
    const UInt32 blockStart = nextRead - kept;
    const UInt32 at = FindText(buffer.get(), blockSize, 0, patternToFind, toFindLen, 0, flags & 1);
    if (at != kTextNotFound) {
      *foundLocation = blockStart + at;
      return noErr;
    }
    if (left == 0) return kSLibNotFoundErr;
    nextRead += fresh;
    // A block shorter than the overlap is kept whole.
    kept = overlap < blockSize ? overlap : blockSize;
    std::memmove(buffer.get(), buffer.get() + blockSize - kept, kept);
  }
}

OSErr SLibFindInFile(SLibSearchParamBlockPtr theSearch) {
  Malloced<SLibfileSearchResult> result(
      static_cast<SLibfileSearchResult*>(std::calloc(1, sizeof(SLibfileSearchResult))));
  if (!theSearch || !theSearch->searchString) return paramErr;
  if (!result) return memFullErr;
  result->resultFlags = kSLibResultNotFound;
  auto answer = [&](OSErr status) {
    // Every answer given from here on hands the record over to the caller.
    theSearch->result = result.release();
    return status;
  };
  if (theSearch->searchLength > kLongestPattern) return answer(paramErr);

  const UInt16 length = static_cast<UInt16>(theSearch->searchLength);
  // At least one byte is asked for, so a pattern of length 0 still gets a buffer; parenFindInFile
  // then reports no match.
  Malloced<UInt8> pattern(static_cast<UInt8*>(std::malloc(length ? length : 1)));
  if (!pattern) return answer(memFullErr);
  std::memcpy(pattern.get(), theSearch->searchString, length);

  const FileTracker* caller = theSearch->theFile;
  OwnTracker own;
  own.tracker = NewFileTrackerWith(caller && caller->fsSpecIsValid ? caller->fsSpec : nullptr,
                                   caller && caller->fsRefIsValid ? caller->fsRef : nullptr);
  if (!own.tracker) return answer(memFullErr);
  own.tracker->openDataFork = true;
  own.tracker->dataForkPerm = fsRdPerm;
  // When this returns, or on any later return, own's destructor closes and releases the tracker.
  if (OSErr err = OpenFile(own.tracker); err != noErr) return answer(err);

  UInt32 found = 0;
  OSErr err = parenFindInFile(
      own.tracker->dataForkRef, static_cast<UInt32>(own.tracker->dataForkLen), pattern.get(),
      length, static_cast<UInt32>(theSearch->startoffset), &found, theSearch->searchFlags);
  // Every failure of the search reaches the caller as paramErr, whether no match, a failed read or
  // no buffer.
  if (err != noErr) return answer(paramErr);
  result->resultFlags = kSLibResultFound;
  result->foundLocation = found;
  return answer(noErr);
}
