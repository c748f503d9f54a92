#pragma once
// The keyed entry file: a plain chain of records from offset 0 to the end
// of a file, each a 20-byte header and its data, with nothing before,
// between or after them. The caller opens and closes the data fork and
// passes its reference number; every lookup walks the headers from the
// start. All integers are unsigned 32-bit big-endian:
//   0  thisUnitLen  the whole record's length, header included (20 + data)
//   4  unitType, 8 compare1, 12 compare2, 16 compare3   the key
//   20 the data
// Keys need not be unique; lookups take the first record in file order whose
// key matches by CompareCriteria ("****" a wildcard on either side).
//
// A walk stops, as at the end of the file (eofErr), at a header cut short by
// the end of the file, at one whose thisUnitLen is below 20 and at one whose
// record would run past the end; so a damaged file is never walked forever
// or backwards. Reads are done in large buffered steps.
//
// The operations move the fork's mark; a successful lookup leaves it at the
// found record's data.

#include "SupportLibAsminC/Matching.h"
#include "toolbox/Types.h"

struct GRAHeader {
  UInt32 thisUnitLen;
  GRACompare unitCompare;
};

constexpr UInt32 kGRAHeaderSize = 20;

// Finds the first record whose key matches. *lengthOfEntry (optional) gets
// its data length (0 when none is found). The error that ended the walk
// (eofErr at the end of the file) when none matches.
OSErr FindEntry(SInt16 refNum, GRACompare theCriteria, SInt32* lengthOfEntry);

// Finds the index-th record (1-based); theCriteria (optional) gets its key,
// *lengthOfEntry its data length. An index below 1 or past the last record
// ends the walk with its error.
OSErr FindIndexedEntry(SInt16 refNum, SInt32 index, GRACompare* theCriteria, SInt32* lengthOfEntry);

// A new handle with the data of the first matching record, or null.
Handle ReadEntry(SInt16 refNum, GRACompare theCriteria);

// A new handle with the data of the index-th record (its key copied to
// theCriteria when given), or null.
Handle ReadIndexedEntry(SInt16 refNum, SInt32 index, GRACompare* theCriteria);

// Saves `theLength` bytes under the key: over the first matching record,
// resized in place (its stored key replaced by theCriteria), or appended at
// the end of the file. A resize that fails is returned with the file as it
// was; paramErr for a negative length or a record that would end past
// 4 GiB - 1.
OSErr SaveEntry(SInt16 refNum, GRACompare theCriteria, const void* theData, SInt32 theLength);

// Removes the first matching record. noErr when none matches (the file is
// unchanged); the error of the removal when it fails.
OSErr DeleteEntry(SInt16 refNum, GRACompare theCriteria);

// Gives the chosen criteria fields of every record of theType (every record
// for "****", and every record stored with type "****") its 0-based place
// in the file, counting records of every type.
void ReIndexEntries(SInt16 refNum, OSType theType, Boolean index1, Boolean index2, Boolean index3);

// The number of records in the file.
SInt32 CountEntries(SInt16 refNum);

// True when all four fields match, equal or "****" on either side: the
// same answer as CompareCriteria.
Boolean xxCompareCriteria(GRACompare theCriteriaA, GRACompare theCriteriaB);

// Walks the records of a keyed entry file from the start, reading the file
// in large steps.
class slibKeyedEntryWalker {
 public:
  // Why a walk stopped.
  enum class Stop { none, end, shortHeader, lengthTooSmall, pastEnd, error };

  // Starts at the beginning of the open file `refNum`.
  explicit slibKeyedEntryWalker(SInt16 refNum);
  ~slibKeyedEntryWalker();
  slibKeyedEntryWalker(const slibKeyedEntryWalker&) = delete;
  slibKeyedEntryWalker& operator=(const slibKeyedEntryWalker&) = delete;

  // The next record's start and header: noErr, or the error that ends the
  // walk (eofErr for the end of the file and for a damaged record).
  OSErr Next(SInt64* start, GRAHeader* header);

  // Why the walk stopped (none while it goes on).
  Stop StopReason() const { return mStop; }
  // Where the walk stopped: the start of the record it could not take.
  SInt64 StopOffset() const { return mNext; }
  // The length of the file when the walk began.
  SInt64 FileLength() const { return mLength; }

 private:
  SInt16 mRefNum;
  OSErr mOpenErr = noErr;
  SInt64 mLength = 0;
  SInt64 mNext = 0;
  UInt8* mBuffer;
  SInt64 mBufferSize = 0;
  SInt64 mBufferStart = 0;
  SInt64 mBufferLength = 0;
  Stop mStop = Stop::none;
};
