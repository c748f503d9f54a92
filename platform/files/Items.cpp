// Making, deleting and renaming items, and their Finder information.

#include "files/Items.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/Catalog.h"
#include "files/ForkTable.h"
#include "files/Locations.h"
#include "files/Names.h"
#include "files/PosixErrors.h"
#include "toolbox/Files.h"
#include "toolbox/Text.h"

namespace files {

// Reads big-endian fields and stores them packed in native order: each width of 4 becomes a UInt32
// and each 2 a UInt16. Widths {4, 2} over bytes 00 00 01 02 00 03 give 258 and 3.
void DecodeFields(const UInt8* bigEndian, void* native, std::initializer_list<int> widths) {
  auto* out = static_cast<UInt8*>(native);
  for (int width : widths) {
    UInt32 value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | *bigEndian++;
    if (width == 4) {
      std::memcpy(out, &value, 4);
    } else {
      UInt16 half = static_cast<UInt16>(value);
      std::memcpy(out, &half, 2);
    }
    out += width;
  }
}

void EncodeFields(const void* native, UInt8* bigEndian, std::initializer_list<int> widths) {
  auto* in = static_cast<const UInt8*>(native);
  for (int width : widths) {
    UInt32 value;
    if (width == 4) {
      std::memcpy(&value, in, 4);
    } else {
      UInt16 half;
      std::memcpy(&half, in, 2);
      value = half;
    }
    // Stores the value's low byte last, so 258 in a 4-byte field becomes 00 00 01 02. Only as many
    // bytes as the widths add up to are written.
    for (int i = width - 1; i >= 0; --i, value >>= 8) bigEndian[i] = static_cast<UInt8>(value);
    in += width;
    bigEndian += width;
  }
}

OSErr CheckNewItemName(const std::string& path) {
  // A name that IsCompanionName accepts is refused with bdNamErr, both for new items and for
  // rename targets.
  return IsCompanionName(LeafName(path)) ? OSErr(bdNamErr) : OSErr(noErr);
}

namespace {

// Gives a new item its Finder information, or takes the item away again.
OSErr FinishNewItem(const std::string& path, const FinderInfoBytes* info, bool isFolder) {
  // A null info sets nothing. A failure removes the item just made, so the caller gets an error
  // and no item.
  OSErr err = info ? SetItemFinderInfo(path, *info) : OSErr(noErr);
  if (err != noErr) {
    if (isFolder)
      rmdir(path.c_str());
    else
      unlink(path.c_str());
  }
  return err;
}

}  // namespace

OSErr CreateFileAt(const std::string& path, const FinderInfoBytes* info) {
  OSErr err = CheckNewItemName(path);
  if (err != noErr) return err;
  // O_EXCL makes an existing item an error rather than opening it, and O_NOFOLLOW refuses a
  // symbolic link at the path. The umask narrows the mode.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return OSErrFromErrno(errno, Access::write);
  close(fd);
  // The companion of an item deleted behind our back must not pass to this
  // new one.
  unlink(CompanionPath(path).c_str());
  return FinishNewItem(path, info, /*isFolder=*/false);
}

OSErr CreateFolderAt(const std::string& path, const FinderInfoBytes* info) {
  OSErr err = CheckNewItemName(path);
  if (err != noErr) return err;
  if (mkdir(path.c_str(), 0777) != 0) return OSErrFromErrno(errno, Access::write);
  unlink(CompanionPath(path).c_str());
  return FinishNewItem(path, info, /*isFolder=*/true);
}

OSErr DeleteItem(const std::string& path) {
  struct stat link;
  // lstat judges the link itself, so a symbolic link to a folder is unlinked rather than passed to
  // rmdir.
  if (lstat(path.c_str(), &link) != 0) return OSErrFromErrno(errno);
  if (S_ISDIR(link.st_mode)) {
    if (rmdir(path.c_str()) != 0) return OSErrFromErrno(errno, Access::write);
  } else {
    struct stat info;
    bool open = false;
    // stat follows the path to the file, so a fork open on it under any name makes the delete
    // fBsyErr.
    if (stat(path.c_str(), &info) == 0)
      OpenForks().ForEachOf(info.st_dev, info.st_ino, [&](const OpenFork&) { open = true; });
    if (open) return fBsyErr;
    if (unlink(path.c_str()) != 0) return OSErrFromErrno(errno, Access::write);
  }
  // Any companion goes with the item; a failure here does not fail the delete.
  unlink(CompanionPath(path).c_str());
  return noErr;
}

}  // namespace files

using namespace files;

namespace {

OSErr ExistingItemPath(const FSSpec* spec, std::string& path) {
  OSErr err = FSSpecGetPOSIXPath(spec, path);
  if (err != noErr) return err;
  // A spec naming a companion is bdNamErr before the item is looked up.
  if (IsCompanionName(LeafName(path))) return bdNamErr;
  struct stat info;
  return LookAt(path, info);
}

// The path of a file (not a folder) that exists.
OSErr ExistingFilePath(const FSSpec* spec, std::string& path) {
  OSErr err = ExistingItemPath(spec, path);
  struct stat info;
  // A folder is notAFileErr; if stat fails, ExistingItemPath's result stands.
  if (err == noErr && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return notAFileErr;
  return err;
}

}  // namespace

OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode /*scriptTag*/) {
  std::string path;
  OSErr err = FSSpecGetPOSIXPath(spec, path);
  if (err != noErr) return err;
  // An empty name is bdNamErr even though a path was made from the spec.
  if (spec->name[0] == 0) return bdNamErr;
  // Every Finder field except type and creator starts at zero, and the script tag is ignored.
  FInfo finderInfo{};
  finderInfo.fdType = fileType;
  finderInfo.fdCreator = creator;
  FinderInfoBytes info{};
  EncodeFields(&finderInfo, info.data(), kFileInfoFields);
  return CreateFileAt(path, &info);
}

OSErr FSpDelete(const FSSpec* spec) {
  std::string path;
  OSErr err = ExistingItemPath(spec, path);
  return err == noErr ? DeleteItem(path) : err;
}

OSErr FSpRename(const FSSpec* spec, ConstStr255Param newName) {
  if (!newName) return paramErr;
  std::string path;
  OSErr err = ExistingItemPath(spec, path);
  if (err != noErr) return err;
  std::string diskName;
  std::string_view macName = PascalView(newName);
  if (macName.size() > kMaxSpecNameLength || !DiskNameFromMacName(macName, diskName))
    return bdNamErr;
  std::string target = JoinPath(ParentPath(path), diskName);
  if ((err = CheckNewItemName(target)) != noErr) return err;
  // Renaming to the current name succeeds without touching the disk.
  if (target == path) return noErr;

  // RENAME_NOREPLACE makes an existing target an error instead of replacing it. EINVAL means the
  // file system lacks the flag, and the fallback checks with lstat first.
  if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL) return OSErrFromErrno(errno, Access::write);
    // A file system without no-replace renames: look first.
    struct stat taken;
    if (lstat(target.c_str(), &taken) == 0) return dupFNErr;
    if (rename(path.c_str(), target.c_str()) != 0) return OSErrFromErrno(errno, Access::write);
  }
  std::string companion = CompanionPath(path), newCompanion = CompanionPath(target);
  struct stat companionInfo;
  // The companion follows the item. If moving it fails, the item is moved back so neither is left
  // half renamed.
  if (lstat(companion.c_str(), &companionInfo) == 0) {
    if (rename(companion.c_str(), newCompanion.c_str()) != 0) {
      int error = errno;
      rename(target.c_str(), path.c_str());
      return OSErrFromErrno(error, Access::write);
    }
  } else {
    unlink(newCompanion.c_str());  // a stale one must not attach to this item
  }

  // Open forks follow their file.
  struct stat info;
  if (stat(target.c_str(), &info) == 0)
    OpenForks().ForEachOf(info.st_dev, info.st_ino, [&](OpenFork& fork) { fork.path = target; });
  return noErr;
}

OSErr FSpGetFInfo(const FSSpec* spec, FInfo* fndrInfo) {
  if (!fndrInfo) return paramErr;
  std::string path;
  OSErr err = ExistingFilePath(spec, path);
  FinderInfoBytes info;
  if (err == noErr) err = GetItemFinderInfo(path, info);
  // On any error, *fndrInfo is left as it was.
  if (err == noErr) DecodeFields(info.data(), fndrInfo, kFileInfoFields);
  return err;
}

OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* fndrInfo) {
  if (!fndrInfo) return paramErr;
  std::string path;
  OSErr err = ExistingFilePath(spec, path);
  FinderInfoBytes info;
  // Starts from the stored bytes, so any bytes the field widths do not cover keep their values.
  if (err == noErr) err = GetItemFinderInfo(path, info);
  if (err != noErr) return err;
  EncodeFields(fndrInfo, info.data(), kFileInfoFields);
  return SetItemFinderInfo(path, info);
}

bool FSIsCompanionName(std::string_view diskName) {
  return IsCompanionName(diskName);
}
