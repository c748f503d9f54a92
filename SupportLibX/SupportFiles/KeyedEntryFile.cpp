/*
 * Implements the keyed entry file on top of a buffered walker over its chain of headers.
 * slibKeyedEntryWalker reads from offset 0 in steps of at most 64 KiB. It decodes each big-endian
 * header and stops for good at the end of the file or at the first damaged header. The lookups
 * wrap the walker in WalkTo with a key test or a position test. SaveEntry and DeleteEntry resize a
 * found record in place through slibCompressFile64 and slibExpandFile64, so the records stay back
 * to back. ReIndexEntries and CountEntries each walk the whole chain once.
 */
#include "SupportFiles/KeyedEntryFile.h"

#include <algorithm>
#include <new>

#include "SupportFiles/FileBytes.h"
#include "SupportFiles/ForkIO.h"
#include "toolbox/Files.h"
#include "toolbox/Memory.h"

namespace {

// Upper bound on the walker's read buffer. A header is fetched from disk only when its 20 bytes
// are not all inside the last step read.
constexpr SInt64 kWalkBufferSize = 65536;

// The on-disk header layout: the length at 0, then the type and the three compare fields at 4, 8,
// 12 and 16, each big-endian.
void EncodeHeader(const GRAHeader& header, UInt8* bytes) {
  slibPut32(bytes, header.thisUnitLen);
  slibPut32(bytes + 4, header.unitCompare.unitType);
  slibPut32(bytes + 8, header.unitCompare.compare1);
  slibPut32(bytes + 12, header.unitCompare.compare2);
  slibPut32(bytes + 16, header.unitCompare.compare3);
}

// Walks to the first record `test` takes; its start and header come back and
// the mark is left at its data.
template <typename Test>
OSErr WalkTo(SInt16 refNum, Test test, SInt64* start, GRAHeader* header) {
  // A fresh walker for each call, so every lookup starts again at offset 0. Any stop of Next,
  // including eofErr at the end or at a damaged header, ends the search with that error.
  slibKeyedEntryWalker walker(refNum);
  for (;;) {
    if (OSErr err = walker.Next(start, header)) return err;
    // Only a found record moves the mark here, to just behind its 20-byte header: for a record
    // starting at 100 the mark goes to 120.
    if (test(*header)) return FSSetForkPosition(refNum, fsFromStart, *start + kGRAHeaderSize);
  }
}

// The test is CompareCriteria against each stored key, so a wildcard on either side counts and the
// first match in file order wins.
OSErr FindByKey(SInt16 refNum, const GRACompare& theCriteria, SInt64* start, GRAHeader* header) {
  return WalkTo(
      refNum, [&](const GRAHeader& h) { return CompareCriteria(&theCriteria, &h.unitCompare); },
      start, header);
}

// count is 1-based: the first record makes it 1, so index 3 takes the third record. An index of 0
// or less is never reached, so the walk runs to its end and returns that stop's error.
OSErr FindByIndex(SInt16 refNum, SInt32 index, SInt64* start, GRAHeader* header) {
  SInt32 count = 0;
  return WalkTo(
      refNum, [&](const GRAHeader&) { return ++count == index; }, start, header);
}

// The record's data read into a new handle, or null.
Handle ReadData(SInt16 refNum, SInt64 start, const GRAHeader& header) {
  // Next has already refused lengths below 20, so length is never negative: a 120-byte record
  // gives 100 data bytes.
  const SInt64 length = header.thisUnitLen - kGRAHeaderSize;
  Handle data = NewHandle(Size(length));
  if (!data) return nullptr;
  // Reads by absolute position, not from the mark WalkTo left. On a failed read the handle is
  // disposed, so the caller never gets partial data.
  if (slibReadAt(refNum, start + kGRAHeaderSize, *data, length) != noErr) {
    DisposeHandle(data);
    return nullptr;
  }
  return data;
}

}  // namespace

// mBuffer starts null, so when the size query fails the destructor's delete[] of null does
// nothing.
slibKeyedEntryWalker::slibKeyedEntryWalker(SInt16 refNum) : mRefNum(refNum), mBuffer(nullptr) {
  // The length is taken once. Bytes added to the fork after the walker is made are not walked, and
  // the open error is held until the first Next returns it.
  mOpenErr = FSGetForkSize(refNum, &mLength);
  if (mOpenErr != noErr) return;
  // A small file needs no more than itself.
  mBufferSize = std::min(kWalkBufferSize, std::max<SInt64>(mLength, kGRAHeaderSize));
  // The nothrow form turns a failed allocation into memFullErr, reported by the first Next,
  // instead of an exception.
  mBuffer = new (std::nothrow) UInt8[size_t(mBufferSize)];
  if (!mBuffer) mOpenErr = memFullErr;
}

slibKeyedEntryWalker::~slibKeyedEntryWalker() {
  delete[] mBuffer;
}

// Each call checks, in order: an earlier stop, a failed open, the end of the file, a header cut
// short, a buffer refill, then the decoded length. Once a stop is recorded, later calls repeat it
// without touching the file.
OSErr slibKeyedEntryWalker::Next(SInt64* start, GRAHeader* header) {
  // After a stop nothing more is read. An error stop repeats the stored error, and every other
  // stop repeats eofErr.
  if (mStop != Stop::none) return mStop == Stop::error ? mOpenErr : OSErr(eofErr);
  if (mOpenErr != noErr) {
    mStop = Stop::error;
    return mOpenErr;
  }
  if (mNext >= mLength) {
    mStop = Stop::end;
    return eofErr;
  }
  // Fewer than 20 bytes remain. For example, a 130-byte file whose records end at 120 leaves 10
  // bytes, which cannot hold a header.
  if (mLength - mNext < kGRAHeaderSize) {
    mStop = Stop::shortHeader;
    return eofErr;
  }
  // Refills only when the 20 header bytes fall outside the buffered range. A refill starts at the
  // header and reads at least 20 bytes, because the buffer holds at least 20 and at least 20
  // remain, so the header then fits. Data bytes between headers are not needed here.
  if (mNext < mBufferStart || mNext + kGRAHeaderSize > mBufferStart + mBufferLength) {
    const SInt64 count = std::min(mBufferSize, mLength - mNext);
    if (OSErr err = slibReadAt(mRefNum, mNext, mBuffer, count)) {
      // The read error replaces mOpenErr, so later calls return it again through the error stop.
      mOpenErr = err;
      mStop = Stop::error;
      return err;
    }
    mBufferStart = mNext;
    mBufferLength = count;
  }
  const UInt8* bytes = mBuffer + (mNext - mBufferStart);
  header->thisUnitLen = slibGet32(bytes);
  header->unitCompare = {slibGet32(bytes + 4), slibGet32(bytes + 8), slibGet32(bytes + 12),
                         slibGet32(bytes + 16)};
  // A length below 20 would let the walk stand still or slide back. Stopping here means every
  // accepted step moves forward by at least 20 bytes.
  if (header->thisUnitLen < kGRAHeaderSize) {
    mStop = Stop::lengthTooSmall;
    return eofErr;
  }
  // Stops a record that runs past the end. In a 200-byte file, a record at 150 claiming 80 bytes
  // stops here with mNext still 150, which is what StopOffset reports.
  if (SInt64(header->thisUnitLen) > mLength - mNext) {
    mStop = Stop::pastEnd;
    return eofErr;
  }
  *start = mNext;
  // mNext advances only after both checks, so after a stop it still names the record that could
  // not be taken.
  mNext += header->thisUnitLen;
  return noErr;
}

OSErr FindEntry(SInt16 refNum, GRACompare theCriteria, SInt32* lengthOfEntry) {
  // Cleared first, so a failed search reports a length of 0.
  if (lengthOfEntry) *lengthOfEntry = 0;
  SInt64 start = 0;
  GRAHeader header{};
  if (OSErr err = FindByKey(refNum, theCriteria, &start, &header)) return err;
  // The data length is the record length less the header: a 57-byte record gives 37.
  if (lengthOfEntry) *lengthOfEntry = SInt32(header.thisUnitLen - kGRAHeaderSize);
  return noErr;
}

OSErr FindIndexedEntry(SInt16 refNum, SInt32 index, GRACompare* theCriteria,
                       SInt32* lengthOfEntry) {
  if (lengthOfEntry) *lengthOfEntry = 0;
  SInt64 start = 0;
  GRAHeader header{};
  if (OSErr err = FindByIndex(refNum, index, &start, &header)) return err;
  // The stored key is copied out as found, with its wildcards as stored.
  if (theCriteria) *theCriteria = header.unitCompare;
  if (lengthOfEntry) *lengthOfEntry = SInt32(header.thisUnitLen - kGRAHeaderSize);
  return noErr;
}

Handle ReadEntry(SInt16 refNum, GRACompare theCriteria) {
  SInt64 start = 0;
  GRAHeader header{};
  // Any search error, eofErr included, becomes a null handle.
  if (FindByKey(refNum, theCriteria, &start, &header) != noErr) return nullptr;
  return ReadData(refNum, start, header);
}

Handle ReadIndexedEntry(SInt16 refNum, SInt32 index, GRACompare* theCriteria) {
  SInt64 start = 0;
  GRAHeader header{};
  if (FindByIndex(refNum, index, &start, &header) != noErr) return nullptr;
  if (theCriteria) *theCriteria = header.unitCompare;
  return ReadData(refNum, start, header);
}

// An existing record is first resized at its start by the difference in length, then its header
// and data are overwritten. A new record goes at the current end of the file. For example, a
// stored 120-byte record given 50 data bytes becomes 70 bytes long: 50 bytes are removed at start
// and the later records move up by 50.
OSErr SaveEntry(SInt16 refNum, GRACompare theCriteria, const void* theData, SInt32 theLength) {
  // Null data is accepted only with a length of 0.
  if (theLength < 0 || (!theData && theLength > 0)) return paramErr;
  // theLength is at most 2^31-1 here, so adding the 20-byte header does not wrap the UInt32.
  const GRAHeader fresh = {UInt32(theLength) + kGRAHeaderSize, theCriteria};
  SInt64 start = 0;
  GRAHeader stored{};
  // found is kept so that the clean-up after a failed write can tell an append from an overwrite.
  const OSErr found = FindByKey(refNum, theCriteria, &start, &stored);
  if (found == noErr) {
    SInt64 length = 0;
    if (OSErr err = FSGetForkSize(refNum, &length)) return err;
    // The file's new end must stay within 32-bit positions. This is checked before anything moves,
    // so a refusal leaves the file unchanged.
    if (length - stored.thisUnitLen + fresh.thisUnitLen > kLargestRecordFileEnd) return paramErr;
    OSErr err = noErr;
    if (stored.thisUnitLen > fresh.thisUnitLen)
      err = slibCompressFile64(refNum, start, stored.thisUnitLen - fresh.thisUnitLen);
    else if (stored.thisUnitLen < fresh.thisUnitLen)
      err = slibExpandFile64(refNum, start, fresh.thisUnitLen - stored.thisUnitLen);
    if (err != noErr) return err;
  } else {
    // start becomes the file's length, the position right behind its last byte.
    if (OSErr err = FSGetForkSize(refNum, &start)) return err;
    if (start + fresh.thisUnitLen > kLargestRecordFileEnd) return paramErr;
  }
  UInt8 bytes[kGRAHeaderSize];
  EncodeHeader(fresh, bytes);
  // The header is written first, then the data right behind it at start + 20.
  OSErr err = slibWriteAt(refNum, start, bytes, kGRAHeaderSize);
  if (err == noErr) err = slibWriteAt(refNum, start + kGRAHeaderSize, theData, theLength);
  // A record appended in part would end the chain early: take it away again.
  if (err != noErr && found != noErr) FSSetForkSize(refNum, fsFromStart, start);
  return err;
}

OSErr DeleteEntry(SInt16 refNum, GRACompare theCriteria) {
  SInt64 start = 0;
  GRAHeader header{};
  // eofErr, whether from the end of the file or from a damaged header, counts as nothing to
  // delete. Any other walk error is passed on.
  if (OSErr err = FindByKey(refNum, theCriteria, &start, &header))
    return err == eofErr ? OSErr(noErr) : err;
  // Removes the whole record, header and data, so the record after it now begins at start.
  return slibCompressFile64(refNum, start, header.thisUnitLen);
}

// counter counts every record walked, matching or not, so the numbers are places in the file. In a
// file of types A, B, A, reindexing A gives the two A records 0 and 2.
void ReIndexEntries(SInt16 refNum, OSType theType, Boolean index1, Boolean index2, Boolean index3) {
  slibKeyedEntryWalker walker(refNum);
  SInt64 start = 0;
  GRAHeader header{};
  for (UInt32 counter = 0; walker.Next(&start, &header) == noErr; ++counter) {
    GRACompare& key = header.unitCompare;
    // A record is skipped unless its type equals theType or one of the two is the wildcard.
    if (key.unitType != theType && theType != kGRAWildcard && key.unitType != kGRAWildcard)
      continue;
    if (index1) key.compare1 = counter;
    if (index2) key.compare2 = counter;
    if (index3) key.compare3 = counter;
    UInt8 bytes[kGRAHeaderSize];
    EncodeHeader(header, bytes);
    // The header is rewritten in place with the same length, so the chain the walker follows does
    // not change. A failed write ends the reindex, leaving the earlier records already renumbered.
    if (slibWriteAt(refNum, start, bytes, kGRAHeaderSize) != noErr) return;
  }
}

// Counts up to the first stop, so on a damaged file it gives the number of records before the
// damage.
SInt32 CountEntries(SInt16 refNum) {
  slibKeyedEntryWalker walker(refNum);
  SInt64 start = 0;
  GRAHeader header{};
  SInt32 count = 0;
  while (walker.Next(&start, &header) == noErr) ++count;
  return count;
}

// Counts the fields that match, each equal or the wildcard on either side, and requires all four.
Boolean xxCompareCriteria(GRACompare theCriteriaA, GRACompare theCriteriaB) {
  int matching = 0;
  auto field = [&](UInt32 a, UInt32 b) {
    if (a == b || a == kGRAWildcard || b == kGRAWildcard) ++matching;
  };
  field(theCriteriaA.unitType, theCriteriaB.unitType);
  field(theCriteriaA.compare1, theCriteriaB.compare1);
  field(theCriteriaA.compare2, theCriteriaB.compare2);
  field(theCriteriaA.compare3, theCriteriaB.compare3);
  return matching == 4;
}
