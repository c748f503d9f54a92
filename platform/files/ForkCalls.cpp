// The toolbox's fork calls: opening, reading, writing, positioning, sizing,
// reserving, flushing and closing forks, and what is known of open forks.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/Catalog.h"
#include "files/Forks.h"
#include "files/Locations.h"
#include "files/Names.h"
#include "files/PosixErrors.h"
#include "files/Volumes.h"
#include "toolbox/Files.h"

using namespace files;

namespace {

// The name FSOpenFork accepts for the resource fork and FSGetResourceForkName hands out; the data
// fork's name is the empty string.
constexpr char16_t kResourceForkName[] = u"RESOURCE_FORK";

// Turns the spec into a path and opens the fork there; if the spec cannot become a path, that
// error returns before anything is opened.
OSErr OpenSpecFork(const FSSpec* spec, ForkKind kind, SInt8 permission, SInt16* refNum) {
  std::string path;
  OSErr err = FSSpecGetPOSIXPath(spec, path);
  if (err != noErr) return err;
  return OpenForkAt(path, kind, permission, refNum);
}

// Sets the length in UTF-16 units and copies the units with no terminator, so the name is read by
// its length.
void SetForkName(std::u16string_view name, HFSUniStr255& forkName) {
  forkName.length = static_cast<UInt16>(name.size());
  std::copy(name.begin(), name.end(), forkName.unicode);
}

// Used for the 32-bit FCB fields: a value above INT32_MAX is reported as 2147483647 rather than
// refused, so a 5,000,000,000-byte length shows as 2147483647.
SInt32 Clamp32(SInt64 value) {
  return static_cast<SInt32>(std::min<SInt64>(value, INT32_MAX));
}

// The 32-bit calls: a fork and its position, length or count, refusing
// what does not fit in 32 bits.
OSErr Fits32(SInt64 value, SInt32* out) {
  // 2147483647 fits; 2147483648 gives paramErr and leaves *out unchanged.
  if (value > INT32_MAX) return paramErr;
  *out = static_cast<SInt32>(value);
  return noErr;
}

}  // namespace

OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum) {
  return OpenSpecFork(spec, ForkKind::data, permission, refNum);
}

OSErr FSpOpenRF(const FSSpec* spec, SInt8 permission, SInt16* refNum) {
  return OpenSpecFork(spec, ForkKind::resource, permission, refNum);
}

// Builds a spec from volume, directory and name first, so a bad name or a missing directory fails
// with FSMakeFSSpec's error.
OSErr HOpenDF(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, SInt8 permission,
              SInt16* refNum) {
  FSSpec spec;
  OSErr err = FSMakeFSSpec(vRefNum, dirID, fileName, &spec);
  if (err != noErr) return err;
  return FSpOpenDF(&spec, permission, refNum);
}

OSErr FSGetDataForkName(HFSUniStr255* dataForkName) {
  if (!dataForkName) return paramErr;
  SetForkName(u"", *dataForkName);
  return noErr;
}

OSErr FSGetResourceForkName(HFSUniStr255* resourceForkName) {
  if (!resourceForkName) return paramErr;
  SetForkName(kResourceForkName, *resourceForkName);
  return noErr;
}

OSErr FSOpenFork(const FSRef* ref, UniCharCount forkNameLength, const UniChar* forkName,
                 SInt8 permissions, SInt16* forkRefNum) {
  // A null name is accepted only with length 0, which selects the data fork.
  if (!ref || (forkNameLength > 0 && !forkName)) return paramErr;
  std::u16string_view name(reinterpret_cast<const char16_t*>(forkName), forkNameLength);
  ForkKind kind;
  // Only two names are known: empty for the data fork and exactly kResourceForkName for the
  // resource fork. Any other name is errFSForkNotFound, found before the ref is resolved.
  if (name.empty())
    kind = ForkKind::data;
  else if (name == kResourceForkName)
    kind = ForkKind::resource;
  else
    return errFSForkNotFound;
  std::string path;
  OSErr err = FSRefGetPOSIXPath(ref, path);
  if (err != noErr) return err;
  return OpenForkAt(path, kind, permissions, forkRefNum);
}

OSErr FSClose(SInt16 refNum) {
  return CloseFork(refNum);
}

OSErr FSCloseFork(SInt16 forkRefNum) {
  return CloseFork(forkRefNum);
}

OSErr FSRead(SInt16 refNum, SInt32* count, void* buffPtr) {
  // A negative count is paramErr, and a zero count needs no buffer. Reading starts at the fork's
  // current position and moves it past the bytes read.
  if (!count || *count < 0 || (*count > 0 && !buffPtr)) return paramErr;
  OSErr err;
  OpenFork* fork = FindFork(refNum, err);
  if (!fork) return err;
  UInt64 actual;
  // *count becomes the bytes actually read even when ReadFork fails. A read of 10 bytes out of 20
  // leaves *count at 10 with eofErr.
  err = ReadFork(*fork, fork->position, UInt64(*count), buffPtr, actual);
  *count = static_cast<SInt32>(actual);
  return err;
}

// Same checks as FSRead. WriteFork refuses a fork opened without write access, and *count reports
// what was written before any failure.
OSErr FSWrite(SInt16 refNum, SInt32* count, const void* buffPtr) {
  if (!count || *count < 0 || (*count > 0 && !buffPtr)) return paramErr;
  OSErr err;
  OpenFork* fork = FindFork(refNum, err);
  if (!fork) return err;
  UInt64 actual;
  err = WriteFork(*fork, fork->position, UInt64(*count), buffPtr, actual);
  *count = static_cast<SInt32>(actual);
  return err;
}

OSErr FSReadFork(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset,
                 ByteCount requestCount, void* buffer, ByteCount* actualCount) {
  if (actualCount) *actualCount = 0;
  if (requestCount > 0 && !buffer) return paramErr;
  OSErr err;
  OpenFork* fork = FindFork(forkRefNum, err);
  if (!fork) return err;
  SInt64 position = 0;
  // The mode and offset apply to this call only; ReadFork then leaves the fork's position just
  // past the last byte read.
  err = ResolvePosition(*fork, positionMode, positionOffset, position);
  if (err != noErr) return err;
  UInt64 actual;
  err = ReadFork(*fork, position, requestCount, buffer, actual);
  if (actualCount) *actualCount = actual;
  return err;
}

OSErr FSWriteFork(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset,
                  ByteCount requestCount, const void* buffer, ByteCount* actualCount) {
  if (actualCount) *actualCount = 0;
  if (requestCount > 0 && !buffer) return paramErr;
  OSErr err;
  OpenFork* fork = FindFork(forkRefNum, err);
  if (!fork) return err;
  SInt64 position = 0;
  err = ResolvePosition(*fork, positionMode, positionOffset, position);
  if (err != noErr) return err;
  UInt64 actual;
  err = WriteFork(*fork, position, requestCount, buffer, actual);
  if (actualCount) *actualCount = actual;
  return err;
}

OSErr FSGetForkPosition(SInt16 forkRefNum, SInt64* position) {
  if (!position) return paramErr;
  OSErr err;
  OpenFork* fork = FindFork(forkRefNum, err);
  if (fork) *position = fork->position;
  return err;
}

OSErr GetFPos(SInt16 refNum, SInt32* filePos) {
  if (!filePos) return paramErr;
  SInt64 position = 0;
  OSErr err = FSGetForkPosition(refNum, &position);
  // A 64-bit position beyond INT32_MAX gives paramErr through Fits32.
  return err == noErr ? Fits32(position, filePos) : err;
}

OSErr FSSetForkPosition(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset) {
  OSErr err;
  OpenFork* fork = FindFork(forkRefNum, err);
  if (!fork) return err;
  SInt64 position = 0, length = 0;
  err = ResolvePosition(*fork, positionMode, positionOffset, position);
  if (err == noErr) err = ForkLength(*fork, length);
  if (err != noErr) return err;
  // The position may not pass the end. With length 100, fsFromStart 150 leaves the position at 100
  // and returns eofErr, while exactly 100 is allowed. A negative result is posErr from
  // ResolvePosition, and the position stays put.
  if (position > length) {
    fork->position = length;
    return eofErr;
  }
  fork->position = position;
  return noErr;
}

OSErr SetFPos(SInt16 refNum, SInt16 posMode, SInt32 posOff) {
  return FSSetForkPosition(refNum, static_cast<UInt16>(posMode), posOff);
}

OSErr FSGetForkSize(SInt16 forkRefNum, SInt64* forkSize) {
  if (!forkSize) return paramErr;
  OSErr err;
  OpenFork* fork = FindFork(forkRefNum, err);
  return fork ? ForkLength(*fork, *forkSize) : err;
}

OSErr GetEOF(SInt16 refNum, SInt32* logEOF) {
  if (!logEOF) return paramErr;
  SInt64 length = 0;
  OSErr err = FSGetForkSize(refNum, &length);
  return err == noErr ? Fits32(length, logEOF) : err;
}

OSErr FSSetForkSize(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset) {
  OSErr err;
  OpenFork* fork = FindFork(forkRefNum, err);
  if (!fork) return err;
  SInt64 length = 0;
  // The mode and offset name the new end. fsFromLEOF with offset -10 shortens the fork by 10
  // bytes, and fsAtMark cuts it at the current position.
  err = ResolvePosition(*fork, positionMode, positionOffset, length);
  return err == noErr ? SetForkLength(*fork, length) : err;
}

OSErr SetEOF(SInt16 refNum, SInt32 logEOF) {
  // Refused here because SetEOF's length always counts from the start; 0 empties the fork.
  if (logEOF < 0) return posErr;
  return FSSetForkSize(refNum, fsFromStart, logEOF);
}

OSErr FSAllocateFork(SInt16 forkRefNum, FSAllocationFlags /*flags*/, UInt16 positionMode,
                     SInt64 positionOffset, UInt64 requestCount, UInt64* actualCount) {
  if (actualCount) *actualCount = 0;
  OSErr err;
  OpenFork* fork = FindFork(forkRefNum, err);
  if (!fork) return err;
  SInt64 start;
  // Unlike in ResolvePosition, fsAtMark here means the logical end. A reservation in that mode
  // starts where the fork's data stops and ignores the offset.
  if ((positionMode & 3) == fsAtMark)
    err = ForkLength(*fork, start);
  else
    err = ResolvePosition(*fork, positionMode, positionOffset, start);
  if (err != noErr) return err;
  // Every reservation is all or nothing, whatever the flags ask.
  UInt64 actual;
  err = AllocateForkSpace(*fork, start, requestCount, actual);
  if (actualCount) *actualCount = actual;
  return err;
}

// Reserves *count bytes past the logical end through fsAtMark. *count becomes the bytes reserved:
// the whole count or 0.
OSErr Allocate(SInt16 refNum, SInt32* count) {
  if (!count || *count < 0) return paramErr;
  UInt64 actual;
  OSErr err = FSAllocateFork(refNum, kFSAllocDefaultFlags, fsAtMark, 0, UInt64(*count), &actual);
  *count = static_cast<SInt32>(actual);
  return err;
}

OSErr FSFlushFork(SInt16 forkRefNum) {
  OSErr err;
  OpenFork* fork = FindFork(forkRefNum, err);
  if (!fork) return err;
  // A fork with no descriptor, an empty resource fork opened only for reading, has nothing to
  // flush.
  if (fork->fd >= 0 && fsync(fork->fd) != 0) return OSErrFromErrno(errno, Access::write);
  return noErr;
}

OSErr PBFlushFileSync(ParmBlkPtr paramBlock) {
  if (!paramBlock) return paramErr;
  // The result goes into ioResult and is also returned.
  return paramBlock->ioParam.ioResult = FSFlushFork(paramBlock->ioParam.ioRefNum);
}

OSErr PBGetFCBInfoSync(FCBPBPtr paramBlock) {
  if (!paramBlock) return paramErr;
  FCBPBRec& pb = *paramBlock;
  OpenFork* fork = nullptr;
  // An ioFCBIndx of 0 or below looks the fork up by ioRefNum. A positive one counts open forks in
  // order of reference number.
  if (pb.ioFCBIndx <= 0) {
    fork = OpenForks().Find(pb.ioRefNum);
    if (!fork) return pb.ioResult = rfNumErr;
  } else {
    // The n-th open fork, counting only those of volume ioVRefNum when given.
    SInt16 seen = 0;
    // Nth returns null past the last fork, which ends the loop. With ioFCBIndx 2 and ioVRefNum -1,
    // forks on other volumes are skipped and the second fork on -1 is taken.
    for (size_t i = 1; OpenFork* candidate = OpenForks().Nth(i); ++i) {
      if (pb.ioVRefNum != 0 && VolumeForPath(candidate->path).vRefNum != pb.ioVRefNum) continue;
      if (++seen == pb.ioFCBIndx) {
        fork = candidate;
        break;
      }
    }
    if (!fork) return pb.ioResult = fnOpnErr;
  }

  OSErr result = noErr;
  SInt64 length = 0;
  ForkLength(*fork, length);
  struct stat info;
  // For a data fork, the physical length is the blocks the file takes, counted by stat in 512-byte
  // units, so 3 blocks give 1536. A resource fork reports its logical length.
  SInt64 physical = fork->kind == ForkKind::data && fstat(fork->fd, &info) == 0
                        ? SInt64(info.st_blocks) * 512
                        : length;
  SInt16 vRefNum = VolumeForPath(fork->path).vRefNum;
  pb.ioRefNum = fork->refNum;
  pb.ioVRefNum = vRefNum;
  pb.ioFCBVRefNum = vRefNum;
  pb.ioFCBFlNm = NodeIDForPath(fork->path);
  pb.ioFCBParID = NodeIDForPath(ParentPath(fork->path));
  pb.ioFCBFlags = static_cast<SInt16>((fork->canWrite ? kioFCBWriteMask : 0) |
                                      (fork->kind == ForkKind::resource ? kioFCBResourceMask : 0));
  pb.ioFCBStBlk = 0;
  pb.ioFCBEOF = Clamp32(length);
  pb.ioFCBPLen = Clamp32(physical);
  pb.ioFCBCrPs = Clamp32(fork->position);
  pb.ioFCBClpSiz = 0;
  // The name is written only when a buffer is given. A leaf name that cannot become a Mac name
  // clears it to length 0 and gives bdNamErr, with every other field already filled in.
  if (pb.ioNamePtr) {
    std::string macName;
    if (!MacNameFromDiskName(LeafName(fork->path), macName) ||
        !SetSpecName(macName, pb.ioNamePtr)) {
      pb.ioNamePtr[0] = 0;
      result = bdNamErr;
    }
  }
  return pb.ioResult = result;
}
