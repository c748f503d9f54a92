#pragma once
// Search for a byte pattern in a file's data fork, a block of up to
// 1,000,000 bytes at a time, each block scanned with FindText. Consecutive
// blocks overlap by the pattern's length less one byte, so a match that
// crosses a block edge is found too. Within the block holding the match an
// exact search reports the first match, a case-free one the last (as
// FindText does).

#include "SupportFiles/FileTracker.h"
#include "toolbox/Types.h"

// parenFindInFile: nothing to search or no match; the fork could not be read.
enum : OSErr { kSLibNotFoundErr = -9000, kSLibReadErr = -9001 };

inline constexpr UInt32 kSLibSearchBlockSize = 1000000;

// Result flags of a search.
enum : UInt32 { kSLibResultNotFound = 1, kSLibResultFound = 2 };

// Called by nobody here; kept for callers that fill it.
using ProgressReportProcPtr = void (*)(void* theSearch);

struct SLibfileSearchResult;
using SLibfileSearchResultPtr = SLibfileSearchResult*;

// One search's answer, made with malloc; the caller frees it.
struct SLibfileSearchResult {
  UInt32 resultFlags;            // kSLibResultFound or kSLibResultNotFound
  UInt64 foundLocation;          // from the start of the data fork; 0 when not found
  UInt32 partialFindLength;      // always 0
  FileTrackerPtr foundInFile;    // always null
  SLibfileSearchResultPtr next;  // always null
};

struct SLibSearchParamBlock {
  UInt32 searchFlags;                 // bit 0: exact; clear, a-z and A-Z compare equal
  const void* searchString;           // the pattern, required
  UInt32 searchLength;                // at most 65,535
  UInt64 startoffset;                 // where in the data fork to start (low 32 bits used)
  UInt32 resultFlags;                 // not used
  SLibfileSearchResultPtr result;     // out: a new result record
  FileTrackerPtr theFile;             // its locations are used; it is not opened or changed
  ProgressReportProcPtr progRoutine;  // not called
};
using SLibSearchParamBlockPtr = SLibSearchParamBlock*;

// Opens the file read-only through a tracker of its own and searches it.
// 0 when found; paramErr (-50) when not found or unreadable, and for a
// pattern longer than 65,535 bytes, each with a kSLibResultNotFound record
// in `result`; paramErr and no record for a missing block or pattern; the
// error of making or opening its tracker (or memFullErr when memory is
// refused), with a kSLibResultNotFound record. Everything the search made
// for itself is released on every exit.
OSErr SLibFindInFile(SLibSearchParamBlockPtr theSearch);

// Searches the open fork `fileRef` of `fileLen` bytes from offsetInFile for
// toFindLen bytes of patternToFind, flags as FindText's. 0 with
// *foundLocation set; kSLibNotFoundErr when nothing is left to search (an
// offset at or beyond the end, a pattern longer than what is left) or there
// is no match; kSLibReadErr when a read fails; memFullErr when no block
// buffer can be had.
OSErr parenFindInFile(SInt16 fileRef, UInt32 fileLen, const void* patternToFind, UInt16 toFindLen,
                      UInt32 offsetInFile, UInt32* foundLocation, UInt32 flags);
