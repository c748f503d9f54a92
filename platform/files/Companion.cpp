/*
 * Reads, checks and rewrites the AppleDouble companions kept beside items. Every public entry
 * point opens the companion with OpenCompanion and reads its table with ReadCompanionLayout, which
 * checks the header and table through ParseCompanionLayout, before any entry is read or written,
 * so a malformed file yields ioErr untouched. Finder information that fits an existing
 * 32-byte-or-longer entry is written in place. Any other change goes through LayOutCompanion,
 * which writes a whole new file and renames it over the old one. OpenItemResourceFork hands its
 * caller a released descriptor plus the fork's offset and length-field position, which
 * ReadResourceForkLength and WriteResourceForkLength then use.
 */
#include "files/Companion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "files/BigEndian.h"
#include "files/Catalog.h"
#include "files/PosixErrors.h"

namespace files {
namespace {

// Offsets and lengths are 32-bit fields in the entry table, so no entry may end past this value,
// and no fork may grow past it.
constexpr UInt32 kMaxForkLength = UINT32_MAX;

// A descriptor closed when it goes.
class Descriptor {
 public:
  // Holds at most one descriptor, with -1 meaning none; copying is deleted so a descriptor is
  // closed exactly once.
  explicit Descriptor(int fd = -1) : mFd(fd) {}
  ~Descriptor() {
    if (mFd >= 0) close(mFd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return mFd; }
  // After Release the caller owns the descriptor and must close it; the destructor then closes
  // nothing.
  int Release() { return std::exchange(mFd, -1); }
  // Closes any descriptor already held before taking the new one, so reopening a companion into
  // the same Descriptor drops the earlier one.
  void Reset(int fd) {
    if (mFd >= 0) close(mFd);
    mFd = fd;
  }

 private:
  int mFd;
};

// Reads exactly `length` bytes at `offset`; ioErr when the file is shorter.
OSErr ReadExactly(int fd, UInt64 offset, void* buffer, size_t length) {
  auto* bytes = static_cast<UInt8*>(buffer);
  // pread may return fewer bytes than asked, so the loop advances and retries, and retries on
  // EINTR. A return of 0 means end of file came first: asking 12 bytes at offset 20 of a 26-byte
  // file reads 6, then gets 0, giving ioErr.
  while (length > 0) {
    ssize_t got = pread(fd, bytes, length, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return OSErrFromErrno(errno);
    if (got == 0) return ioErr;
    bytes += got;
    offset += static_cast<UInt64>(got);
    length -= static_cast<size_t>(got);
  }
  return noErr;
}

// The same loop as ReadExactly, for writing: short writes advance the position, EINTR retries, and
// errors are mapped as a write access.
OSErr WriteExactly(int fd, UInt64 offset, const void* buffer, size_t length) {
  auto* bytes = static_cast<const UInt8*>(buffer);
  while (length > 0) {
    ssize_t put = pwrite(fd, bytes, length, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return OSErrFromErrno(errno, Access::write);
    bytes += put;
    offset += static_cast<UInt64>(put);
    length -= static_cast<size_t>(put);
  }
  return noErr;
}

// Opens an item's companion without following a symbolic link; fnfErr when
// there is none.
OSErr OpenCompanion(const std::string& itemPath, int flags, Descriptor& fd) {
  // O_NOFOLLOW makes open fail with ELOOP on a symbolic link, which is reported as a malformed
  // companion rather than followed.
  int opened = open(CompanionPath(itemPath).c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
  if (opened < 0) {
    if (errno == ELOOP) return ioErr;
    // A name with no room for "._" in front cannot have a companion.
    if (errno == ENAMETOOLONG) return fnfErr;
    return OSErrFromErrno(errno);
  }
  // The descriptor is handed to `fd` before the type check, so it is closed even when that check
  // fails.
  fd.Reset(opened);
  struct stat info;
  // Anything other than a regular file, such as a folder named like a companion, counts as
  // malformed.
  if (fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) return ioErr;
  return noErr;
}

bool IsZero(std::span<const UInt8> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](UInt8 b) { return b == 0; });
}

// Whether the companion can be written in place: Finder information of at
// least 32 bytes, and the resource fork last in the file.
bool CanWriteInPlace(const CompanionLayout& layout) {
  const CompanionEntry* info = layout.Find(kFinderInfoEntry);
  const CompanionEntry* fork = layout.Find(kResourceForkEntry);
  if (!info || info->length < kFinderInfoSize || !fork) return false;
  // The fork must end exactly at end of file. For example, a fork at 82 of length 100 in a
  // 182-byte file passes, so growing it only extends the file.
  if (UInt64(fork->offset) + fork->length != layout.fileSize) return false;
  // Every other entry must end at or before the fork's start, so that a growing fork overwrites
  // nothing.
  return std::all_of(layout.entries.begin(), layout.entries.end(), [&](const CompanionEntry& e) {
    return e.id == kResourceForkEntry || UInt64(e.offset) + e.length <= fork->offset;
  });
}

// Copies `length` bytes from one descriptor to another.
OSErr CopyBytes(int from, UInt64 fromOffset, int to, UInt64 toOffset, UInt64 length) {
  // The buffer holds at most 64 KiB and is no larger than the copy itself; a zero length leaves it
  // empty, and the loop does not run.
  std::vector<UInt8> buffer(std::min<UInt64>(length, 1 << 16));
  while (length > 0) {
    size_t chunk = static_cast<size_t>(std::min<UInt64>(length, buffer.size()));
    OSErr err = ReadExactly(from, fromOffset, buffer.data(), chunk);
    if (err == noErr) err = WriteExactly(to, toOffset, buffer.data(), chunk);
    if (err != noErr) return err;
    fromOffset += chunk;
    toOffset += chunk;
    length -= chunk;
  }
  return noErr;
}

// Writes a new companion for an item: the Finder information first (from
// `newInfo` when given, else the old entry's), the old companion's other
// entries, and its resource fork last. `oldFd` is -1 when there was none.
// The new file replaces the old one by a rename, so a failure leaves the old
// one as it was.
OSErr LayOutCompanion(const std::string& itemPath, int oldFd, const CompanionLayout& old,
                      const FinderInfoBytes* newInfo) {
  std::vector<CompanionEntry> from;  // the old entries, in their new order
  const CompanionEntry* oldInfo = old.Find(kFinderInfoEntry);
  // Slot 0 is always the Finder information and the last slot always the fork, with zero-length
  // placeholders when the old companion lacks them. So `to` has at least two entries, and index 0
  // is the Finder information.
  from.push_back(oldInfo ? *oldInfo : CompanionEntry{kFinderInfoEntry, 0, 0});
  for (const CompanionEntry& entry : old.entries)
    if (entry.id != kFinderInfoEntry && entry.id != kResourceForkEntry) from.push_back(entry);
  const CompanionEntry* oldFork = old.Find(kResourceForkEntry);
  from.push_back(oldFork ? *oldFork : CompanionEntry{kResourceForkEntry, 0, 0});

  std::vector<CompanionEntry> to = from;
  // The Finder information is at least 32 bytes. A longer old entry keeps its length, and its
  // extra bytes are copied along.
  to[0].length = std::max<UInt32>(to[0].length, kFinderInfoSize);
  // Entries are packed back to back after the header and table. A fresh companion has 2 entries:
  // 26 + 12*2 = 50, Finder information at 50 (32 bytes), fork at 82 (0 bytes), end at 82.
  UInt64 offset = kCompanionHeaderSize + kCompanionEntrySize * to.size();
  for (CompanionEntry& entry : to) {
    // An entry ending past the 32-bit limit cannot be described in the table, so the layout fails
    // before any file is made.
    if (offset + entry.length > kMaxForkLength) return ioErr;
    entry.offset = static_cast<UInt32>(offset);
    offset += entry.length;
  }

  // Zero-filled so the 16 filler bytes at offset 8 are written as zeros.
  std::vector<UInt8> head(kCompanionHeaderSize + kCompanionEntrySize * to.size(), 0);
  PutBE32(&head[0], kAppleDoubleMagic);
  PutBE32(&head[4], kAppleDoubleVersion2);
  PutBE16(&head[24], static_cast<UInt16>(to.size()));
  for (size_t i = 0; i < to.size(); ++i) {
    UInt8* slot = &head[kCompanionHeaderSize + kCompanionEntrySize * i];
    PutBE32(slot, to[i].id);
    PutBE32(slot + 4, to[i].offset);
    PutBE32(slot + 8, to[i].length);
  }

  std::string folder = ParentPath(itemPath);
  // mkostemp replaces the X's and creates the file exclusively in the item's own folder. Its "._"
  // prefix makes IsCompanionName treat it as a companion.
  std::string temporary = JoinPath(folder, "._qbtmp.XXXXXX");
  Descriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.Get() < 0) return OSErrFromErrno(errno, Access::write);
  struct stat itemInfo;
  // The new companion takes the item's read and write bits, or 0644 when the item cannot be looked
  // at.
  mode_t mode = stat(itemPath.c_str(), &itemInfo) == 0 ? (itemInfo.st_mode & 0666) : 0644;
  fchmod(fd.Get(), mode);

  OSErr err = WriteExactly(fd.Get(), 0, head.data(), head.size());
  // Each old entry is copied from its old offset to its new one. Then the first 32 bytes of slot 0
  // are overwritten with `newInfo`, or with the old first 32 bytes, padded with zeros, so bytes
  // past 32 in a longer entry survive either way.
  for (size_t i = 0; err == noErr && i < to.size(); ++i) {
    if (oldFd >= 0 && from[i].length > 0)
      err = CopyBytes(oldFd, from[i].offset, fd.Get(), to[i].offset, from[i].length);
    if (err == noErr && i == 0) {
      FinderInfoBytes info{};
      if (newInfo)
        info = *newInfo;
      else if (oldFd >= 0)
        err = ReadCompanionFinderInfo(oldFd, old, info);
      if (err == noErr) err = WriteExactly(fd.Get(), to[0].offset, info.data(), info.size());
    }
  }
  // Sets the size to the computed end exactly, covering a trailing empty fork and any entry whose
  // bytes were never written.
  if (err == noErr && ftruncate(fd.Get(), static_cast<off_t>(offset)) != 0)
    err = OSErrFromErrno(errno, Access::write);
  // The rename replaces the old companion in one step. On any failure only the temporary file is
  // removed, and the old one stays as it was.
  if (err == noErr && rename(temporary.c_str(), CompanionPath(itemPath).c_str()) != 0)
    err = OSErrFromErrno(errno, Access::write);
  if (err != noErr) unlink(temporary.c_str());
  return err;
}

}  // namespace

const CompanionEntry* CompanionLayout::Find(UInt32 id) const {
  auto it = std::find_if(entries.begin(), entries.end(),
                         [id](const CompanionEntry& entry) { return entry.id == id; });
  // The pointer is into `entries` and stays valid only while that vector is not changed.
  return it == entries.end() ? nullptr : &*it;
}

SInt64 CompanionLayout::LengthFieldOf(UInt32 id) const {
  const CompanionEntry* entry = Find(id);
  if (!entry) return -1;
  // Entry i's table slot starts at 26 + 12*i, and its length is the third word, 8 bytes in. A fork
  // in slot 1 has its length at 26 + 12 + 8 = 46.
  return static_cast<SInt64>(kCompanionHeaderSize + kCompanionEntrySize * (entry - entries.data()) +
                             8);
}

bool IsCompanionName(std::string_view diskName) {
  // "._" alone is not a companion name; at least one more character must follow.
  return diskName.size() > 2 && diskName.substr(0, 2) == "._";
}

std::string CompanionPath(const std::string& itemPath) {
  // "/a/b" gives ParentPath "/a" and leaf "b", joined as "/a/._b".
  return JoinPath(ParentPath(itemPath), "._" + LeafName(itemPath));
}

OSErr ParseCompanionLayout(std::span<const UInt8> head, UInt64 fileSize, CompanionLayout& layout) {
  // A head longer than the file it claims to start cannot be genuine.
  if (head.size() < kCompanionHeaderSize || head.size() > fileSize) return ioErr;
  UInt32 version = GetBE32(&head[4]);
  if (GetBE32(&head[0]) != kAppleDoubleMagic ||
      (version != kAppleDoubleVersion2 && version != kAppleDoubleVersion1))
    return ioErr;
  // The count is 16-bit, so the table spans at most 26 + 12*65535 bytes.
  size_t count = GetBE16(&head[24]);
  if (head.size() < kCompanionHeaderSize + kCompanionEntrySize * count) return ioErr;
  CompanionLayout parsed;
  parsed.fileSize = fileSize;
  std::set<UInt32> seen;
  for (size_t i = 0; i < count; ++i) {
    const UInt8* slot = &head[kCompanionHeaderSize + kCompanionEntrySize * i];
    CompanionEntry entry{GetBE32(slot), GetBE32(slot + 4), GetBE32(slot + 8)};
    // A repeated id is rejected, so Find never has to choose between two entries.
    if (!seen.insert(entry.id).second) return ioErr;
    // The sum is taken in 64 bits, so a large offset plus length cannot wrap past the check.
    if (UInt64(entry.offset) + entry.length > fileSize) return ioErr;
    parsed.entries.push_back(entry);
  }
  // `layout` is assigned only on success, so on ioErr the caller's layout is left as it was.
  layout = std::move(parsed);
  return noErr;
}

OSErr ReadCompanionLayout(int fd, CompanionLayout& layout) {
  struct stat info;
  if (fstat(fd, &info) != 0) return OSErrFromErrno(errno);
  UInt64 fileSize = static_cast<UInt64>(info.st_size);
  std::vector<UInt8> head(kCompanionHeaderSize);
  // The fixed 26-byte header is read first to learn the count, then the rest of the table. Any
  // short read is reported as ioErr, as a malformed file.
  if (fileSize < head.size() || ReadExactly(fd, 0, head.data(), head.size()) != noErr) return ioErr;
  size_t tableEnd = kCompanionHeaderSize + kCompanionEntrySize * GetBE16(&head[24]);
  if (tableEnd > fileSize) return ioErr;
  head.resize(tableEnd);
  if (ReadExactly(fd, kCompanionHeaderSize, &head[kCompanionHeaderSize],
                  tableEnd - kCompanionHeaderSize) != noErr)
    return ioErr;
  return ParseCompanionLayout(head, fileSize, layout);
}

OSErr ReadCompanionFinderInfo(int fd, const CompanionLayout& layout, FinderInfoBytes& info) {
  info.fill(0);
  const CompanionEntry* entry = layout.Find(kFinderInfoEntry);
  if (!entry) return noErr;
  // Reads min(length, 32) bytes. A 16-byte entry fills 16 bytes and leaves the other 16 zero from
  // the fill above.
  return ReadExactly(fd, entry->offset, info.data(), std::min<size_t>(entry->length, info.size()));
}

OSErr GetItemFinderInfo(const std::string& itemPath, FinderInfoBytes& info) {
  info.fill(0);
  Descriptor fd;
  OSErr err = OpenCompanion(itemPath, O_RDONLY, fd);
  // No companion is not an error: the item simply has all-zero Finder information.
  if (err == fnfErr) return noErr;
  CompanionLayout layout;
  if (err == noErr) err = ReadCompanionLayout(fd.Get(), layout);
  if (err == noErr) err = ReadCompanionFinderInfo(fd.Get(), layout, info);
  return err;
}

OSErr SetItemFinderInfo(const std::string& itemPath, const FinderInfoBytes& info) {
  Descriptor fd;
  OSErr err = OpenCompanion(itemPath, O_RDWR, fd);
  if (err == fnfErr) {
    // Zero information on an item with no companion makes no companion.
    if (IsZero(info)) return noErr;
    return LayOutCompanion(itemPath, -1, CompanionLayout{}, &info);
  }
  CompanionLayout layout;
  if (err == noErr) err = ReadCompanionLayout(fd.Get(), layout);
  if (err != noErr) return err;
  const CompanionEntry* entry = layout.Find(kFinderInfoEntry);
  // A missing or short Finder-information entry cannot take 32 bytes in place, so the whole
  // companion is rewritten, copying from the still-open old file.
  if (!entry || entry->length < kFinderInfoSize)
    return LayOutCompanion(itemPath, fd.Get(), layout, &info);
  // In place only the first 32 bytes change; any bytes of a longer entry after them are kept.
  return WriteExactly(fd.Get(), entry->offset, info.data(), info.size());
}

OSErr GetItemResourceForkLength(const std::string& itemPath, UInt64& length) {
  length = 0;
  Descriptor fd;
  OSErr err = OpenCompanion(itemPath, O_RDONLY, fd);
  if (err == fnfErr) return noErr;
  CompanionLayout layout;
  if (err == noErr) err = ReadCompanionLayout(fd.Get(), layout);
  if (err != noErr) return err;
  const CompanionEntry* fork = layout.Find(kResourceForkEntry);
  // The length comes from the entry table; the fork's bytes are not read.
  length = fork ? fork->length : 0;
  return noErr;
}

OSErr OpenItemResourceFork(const std::string& itemPath, bool forWriting, ResourceForkPlace& place) {
  place = ResourceForkPlace{};
  Descriptor fd;
  OSErr err = OpenCompanion(itemPath, forWriting ? O_RDWR : O_RDONLY, fd);
  // Reading with no companion leaves `place` at its defaults: descriptor -1, an empty fork.
  if (err == fnfErr && !forWriting) return noErr;
  CompanionLayout layout;
  if (err == fnfErr) {
    // Writing with no companion first makes a fresh one, with zero Finder information and an empty
    // fork last, then opens it.
    err = LayOutCompanion(itemPath, -1, layout, nullptr);
    if (err == noErr) err = OpenCompanion(itemPath, O_RDWR, fd);
  }
  if (err == noErr) err = ReadCompanionLayout(fd.Get(), layout);
  // When the fork is not last or the Finder information is short, the companion is laid out again
  // and reopened. The reopen's Reset closes the descriptor of the replaced file, and the table is
  // reread for the new offsets.
  if (err == noErr && forWriting && !CanWriteInPlace(layout)) {
    err = LayOutCompanion(itemPath, fd.Get(), layout, nullptr);
    if (err == noErr) err = OpenCompanion(itemPath, O_RDWR, fd);
    if (err == noErr) err = ReadCompanionLayout(fd.Get(), layout);
  }
  if (err != noErr) return err;
  const CompanionEntry* fork = layout.Find(kResourceForkEntry);
  // After a layout for writing, a fork entry exists. Only a read of a companion without one ends
  // here, with descriptor -1.
  if (!fork) return noErr;  // read only: an empty fork
  place.forkOffset = fork->offset;
  place.lengthField = layout.LengthFieldOf(kResourceForkEntry);
  // Ownership passes to the caller, who must close `place.fd`.
  place.fd = fd.Release();
  return noErr;
}

OSErr ReadResourceForkLength(int fd, SInt64 lengthField, UInt64& length) {
  length = 0;
  // A descriptor or field of -1, as in a default place, stands for an empty fork of length 0.
  if (fd < 0 || lengthField < 0) return noErr;
  UInt8 bytes[4];
  OSErr err = ReadExactly(fd, static_cast<UInt64>(lengthField), bytes, sizeof bytes);
  if (err == noErr) length = GetBE32(bytes);
  return err;
}

OSErr WriteResourceForkLength(int fd, SInt64 lengthField, UInt64 length) {
  // A length that does not fit the 32-bit field is reported as a full disk; nothing is written.
  if (length > kMaxForkLength) return dskFulErr;
  UInt8 bytes[4];
  PutBE32(bytes, static_cast<UInt32>(length));
  return WriteExactly(fd, static_cast<UInt64>(lengthField), bytes, sizeof bytes);
}

void RemoveCompanionIfEmpty(const std::string& itemPath) {
  Descriptor fd;
  CompanionLayout layout;
  // A companion that cannot be opened or parsed is left alone.
  if (OpenCompanion(itemPath, O_RDONLY, fd) != noErr ||
      ReadCompanionLayout(fd.Get(), layout) != noErr)
    return;
  // Each entry must be either an empty fork or a Finder-information entry of exactly 32 zero
  // bytes, or the file is kept. A companion with an empty table passes the loop and is removed
  // too.
  for (const CompanionEntry& entry : layout.entries) {
    if (entry.id == kResourceForkEntry && entry.length == 0) continue;
    if (entry.id != kFinderInfoEntry || entry.length != kFinderInfoSize) return;
    FinderInfoBytes info;
    if (ReadCompanionFinderInfo(fd.Get(), layout, info) != noErr || !IsZero(info)) return;
  }
  unlink(CompanionPath(itemPath).c_str());
}

}  // namespace files
