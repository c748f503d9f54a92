/*
 * Does the work behind the fork calls. OpenForkAt checks write conflicts against open forks of the
 * same file and kind, matched by device and inode. It opens a descriptor, the file itself for a
 * data fork or the companion from OpenItemResourceFork for a resource fork, and hands it to
 * OpenForks. Reads and writes use pread and pwrite at forkOffset plus the position and then move
 * the fork's position. A resource fork's length is a field in its companion that writes and
 * resizes keep current. Growth is checked against RLIMIT_FSIZE first, and CloseFork may remove an
 * empty companion.
 */
#include "files/Forks.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "files/Catalog.h"
#include "files/Companion.h"
#include "files/PosixErrors.h"
#include "toolbox/Files.h"

namespace files {
namespace {

// The companion stores the length in 32 bits, so 4294967295 bytes is the most a resource fork can
// hold.
constexpr UInt64 kMaxResourceForkLength = UINT32_MAX;

bool WantsWriting(SInt8 permission) {
  return permission == fsWrPerm || permission == fsRdWrPerm || permission == fsRdWrShPerm;
}

// How far the process's file-size limit lets a file grow (UINT64_MAX when
// there is no limit). Writing past it would raise SIGXFSZ.
UInt64 FileSizeLimit() {
  struct rlimit limit;
  // A failing getrlimit counts as no limit.
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return limit.rlim_cur;
}

bool WithinFileSizeLimit(UInt64 end) {
  return end <= FileSizeLimit();
}

}  // namespace

OSErr OpenForkAt(const std::string& path, ForkKind kind, SInt8 permission, SInt16* refNum) {
  if (!refNum || permission < fsCurPerm || permission > fsRdWrShPerm) return paramErr;
  if (IsCompanionName(LeafName(path))) return bdNamErr;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return OSErrFromErrno(errno);
  if (S_ISDIR(info.st_mode)) return notAFileErr;

  bool writerOpen = false, exclusiveWriterOpen = false;
  OpenForks().ForEachOf(info.st_dev, info.st_ino, [&](const OpenFork& fork) {
    // Only writable forks of the same kind count, so a writer of the data fork does not block
    // writing the resource fork. A writer is exclusive unless it was opened with fsRdWrShPerm.
    if (fork.kind != kind || !fork.canWrite) return;
    writerOpen = true;
    if (fork.permission != fsRdWrShPerm) exclusiveWriterOpen = true;
  });
  bool writing = WantsWriting(permission);
  if (permission == fsCurPerm) {
    // fsCurPerm never fails on a conflict. It falls back to reading when a writer is open or the
    // file cannot be written.
    writing = !writerOpen && access(path.c_str(), W_OK) == 0;
  } else if (writing) {
    // A shared writer admits only more shared writers. With an fsRdWrShPerm fork open, another
    // fsRdWrShPerm succeeds and fsRdWrPerm gets opWrErr.
    if (exclusiveWriterOpen || (writerOpen && permission != fsRdWrShPerm)) return opWrErr;
    if (access(path.c_str(), W_OK) != 0) return OSErrFromErrno(errno);
  }

  // Position and forkOffset start at 0 and lengthField at -1, the data fork's values; a resource
  // fork takes the companion's values instead.
  OpenFork fork{0, -1, kind, permission, writing, 0, 0, -1, info.st_dev, info.st_ino, path};
  if (kind == ForkKind::data) {
    fork.fd = open(path.c_str(), (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fork.fd < 0) return OSErrFromErrno(errno);
  } else {
    ResourceForkPlace place;
    OSErr err = OpenItemResourceFork(path, writing, place);
    // A companion that cannot be made is a permission refused on opening.
    if (err == wrPermErr) err = permErr;
    if (err != noErr) return err;
    fork.fd = place.fd;
    fork.forkOffset = place.forkOffset;
    fork.lengthField = place.lengthField;
  }
  // The descriptor is kept aside because fork is moved into the table, and Add leaves it with the
  // caller when no number is free.
  int fd = fork.fd;
  SInt16 added = OpenForks().Add(std::move(fork));
  if (added == 0) {
    if (fd >= 0) close(fd);
    return tmfoErr;
  }
  *refNum = added;
  return noErr;
}

OpenFork* FindFork(SInt16 refNum, OSErr& err) {
  OpenFork* fork = OpenForks().Find(refNum);
  err = fork ? noErr : rfNumErr;
  return fork;
}

OSErr ForkLength(const OpenFork& fork, SInt64& length) {
  if (fork.kind == ForkKind::resource) {
    UInt64 resourceLength;
    OSErr err = ReadResourceForkLength(fork.fd, fork.lengthField, resourceLength);
    length = static_cast<SInt64>(resourceLength);
    return err;
  }
  struct stat info;
  if (fstat(fork.fd, &info) != 0) return OSErrFromErrno(errno);
  length = info.st_size;
  return noErr;
}

OSErr ResolvePosition(const OpenFork& fork, UInt16 positionMode, SInt64 offset, SInt64& position) {
  SInt64 base = 0;
  switch (positionMode & 3) {
    case fsAtMark:
      position = fork.position;
      return noErr;
    case fsFromStart:
      break;
    case fsFromLEOF: {
      OSErr err = ForkLength(fork, base);
      if (err != noErr) return err;
      break;
    }
    case fsFromMark:
      base = fork.position;
      break;
  }
  // Length 100 with fsFromLEOF and offset -30 gives 70, while offset -150 gives posErr. fsAtMark
  // returned above without checks and ignores the offset.
  if (__builtin_add_overflow(base, offset, &position) || position < 0) return posErr;
  return noErr;
}

OSErr ReadFork(OpenFork& fork, SInt64 position, UInt64 request, void* buffer, UInt64& actual) {
  actual = 0;
  UInt64 wanted = request;
  if (fork.kind == ForkKind::resource) {
    SInt64 length;
    OSErr err = ForkLength(fork, length);
    if (err != noErr) return err;
    // A resource fork's bytes are bounded by its length field, not by the companion's end. With
    // length 10, position 8 and request 5, it reads 2 bytes and gives eofErr.
    wanted = position >= length ? 0 : std::min<UInt64>(request, UInt64(length - position));
  }
  auto* bytes = static_cast<UInt8*>(buffer);
  OSErr err = noErr;
  while (actual < wanted) {
    size_t chunk = static_cast<size_t>(std::min<UInt64>(wanted - actual, SSIZE_MAX));
    ssize_t got = pread(fork.fd, bytes + actual, chunk,
                        static_cast<off_t>(fork.forkOffset + position + SInt64(actual)));
    // An interrupted call is retried; pread returning 0 is the end of the file.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      err = OSErrFromErrno(errno);
      break;
    }
    if (got == 0) break;
    actual += static_cast<UInt64>(got);
  }
  // The position moves past what was read even when the read failed partway.
  fork.position = position + static_cast<SInt64>(actual);
  if (err == noErr && actual < request) err = eofErr;
  return err;
}

OSErr WriteFork(OpenFork& fork, SInt64 position, UInt64 request, const void* buffer,
                UInt64& actual) {
  actual = 0;
  if (!fork.canWrite) return wrPermErr;
  SInt64 length = 0;
  if (fork.kind == ForkKind::resource) {
    OSErr err = ForkLength(fork, length);
    if (err != noErr) return err;
    // A resource write that would pass 4294967295 is refused whole, before any byte is written.
    if (UInt64(position) + request > kMaxResourceForkLength) return dskFulErr;
  }
  // What fits below the file-size limit is written; the rest is a full disk.
  UInt64 start = UInt64(fork.forkOffset + position), limit = FileSizeLimit();
  // With limit 1000, start 990 and request 20, it writes 10 bytes and returns dskFulErr.
  UInt64 fits = start >= limit ? 0 : std::min(request, limit - start);
  auto* bytes = static_cast<const UInt8*>(buffer);
  OSErr err = noErr;
  while (actual < fits) {
    size_t chunk = static_cast<size_t>(std::min<UInt64>(fits - actual, SSIZE_MAX));
    ssize_t put = pwrite(fork.fd, bytes + actual, chunk,
                         static_cast<off_t>(fork.forkOffset + position + SInt64(actual)));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      err = put < 0 ? OSErrFromErrno(errno, Access::write) : OSErr(dskFulErr);
      break;
    }
    actual += static_cast<UInt64>(put);
  }
  if (err == noErr && actual < request) err = dskFulErr;
  SInt64 end = position + static_cast<SInt64>(actual);
  // The length field grows to cover what was written even after a partial write. Its own error is
  // reported only when the write had none.
  if (fork.kind == ForkKind::resource && end > length) {
    OSErr lengthErr = WriteResourceForkLength(fork.fd, fork.lengthField, UInt64(end));
    if (err == noErr) err = lengthErr;
  }
  fork.position = end;
  return err;
}

OSErr SetForkLength(OpenFork& fork, SInt64 length) {
  if (!fork.canWrite) return wrPermErr;
  if (length < 0) return paramErr;
  SInt64 old;
  OSErr err = ForkLength(fork, old);
  if (err != noErr) return err;
  if (fork.kind == ForkKind::resource && UInt64(length) > kMaxResourceForkLength) return dskFulErr;
  off_t fileEnd = static_cast<off_t>(fork.forkOffset + length);
  if (length > old) {
    // Growing takes the disk space now, so that a full disk shows here and
    // not at a later write.
    if (!WithinFileSizeLimit(UInt64(fileEnd))) return dskFulErr;
    // EOPNOTSUPP is tolerated: the ftruncate below still sets the length without reserving blocks.
    if (fallocate(fork.fd, 0, fork.forkOffset + old, length - old) != 0 && errno != EOPNOTSUPP)
      return OSErrFromErrno(errno, Access::write);
  }
  // For a resource fork, this sets the companion's size to forkOffset plus the new length.
  if (ftruncate(fork.fd, fileEnd) != 0) return OSErrFromErrno(errno, Access::write);
  if (fork.kind == ForkKind::resource) {
    err = WriteResourceForkLength(fork.fd, fork.lengthField, UInt64(length));
    if (err != noErr) return err;
  }
  // Shrinking pulls the position back: position 500 with new length 200 leaves it at 200.
  fork.position = std::min(fork.position, length);
  return noErr;
}

OSErr AllocateForkSpace(OpenFork& fork, SInt64 start, UInt64 request, UInt64& actual) {
  actual = 0;
  if (!fork.canWrite) return wrPermErr;
  if (request == 0) return noErr;
  // Checked before the sum below so that forkOffset plus start plus request cannot overflow.
  if (request > UInt64(INT64_MAX - fork.forkOffset - start)) return dskFulErr;
  UInt64 end = UInt64(fork.forkOffset + start) + request;
  // Space the process could never fill is no use to it.
  if (!WithinFileSizeLimit(end)) return dskFulErr;
  if (fork.kind == ForkKind::resource && UInt64(start) + request > kMaxResourceForkLength)
    return dskFulErr;
  off_t from = static_cast<off_t>(fork.forkOffset + start);
  // FALLOC_FL_KEEP_SIZE reserves blocks without changing the file's size, so the fork's length
  // stays the same.
  if (fallocate(fork.fd, FALLOC_FL_KEEP_SIZE, from, static_cast<off_t>(request)) == 0) {
    actual = request;
    return noErr;
  }
  int error = errno;
  if (error == EOPNOTSUPP) {
    // A file system that cannot reserve space: at least make sure there is
    // room now.
    struct statvfs volume;
    // Only free space is checked and nothing is held; the full request is then reported as
    // reserved.
    if (fstatvfs(fork.fd, &volume) == 0 && UInt64(volume.f_bavail) * volume.f_frsize < request)
      return dskFulErr;
    actual = request;
    return noErr;
  }
  // A failed reservation may keep some of the blocks it took; give back
  // those past the end of the file, where no data lives.
  struct stat info;
  if (fstat(fork.fd, &info) == 0 && info.st_size < from + static_cast<off_t>(request)) {
    // With size 100, from 50 and request 200, blocks from 100 to 250 are freed and the data below
    // 100 is left alone.
    off_t punchFrom = std::max<off_t>(from, info.st_size);
    fallocate(fork.fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, punchFrom,
              from + static_cast<off_t>(request) - punchFrom);
  }
  return OSErrFromErrno(error, Access::write);
}

OSErr CloseFork(SInt16 refNum) {
  OSErr err;
  OpenFork* fork = FindFork(refNum, err);
  if (!fork) return err;
  bool wroteResources = fork->kind == ForkKind::resource && fork->canWrite;
  // Copied first because Close erases the entry, and the fork pointer with it.
  std::string path = fork->path;
  dev_t device = fork->device;
  ino_t inode = fork->inode;
  err = OpenForks().Close(refNum);
  // The companion is checked only after closing a writable resource fork, and only when no fork of
  // either kind is still open on the file.
  if (wroteResources) {
    bool othersOpen = false;
    OpenForks().ForEachOf(device, inode, [&](const OpenFork&) { othersOpen = true; });
    if (!othersOpen) RemoveCompanionIfEmpty(path);
  }
  return err;
}

}  // namespace files
