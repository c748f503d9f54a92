// File references: making them, and what they tell about their items.

#include <dirent.h>

#include <algorithm>
#include <cstring>

#include "files/Catalog.h"
#include "files/Companion.h"
#include "files/Items.h"
#include "files/Locations.h"
#include "files/Names.h"
#include "files/Volumes.h"
#include "toolbox/Files.h"
#include "toolbox/Text.h"

using namespace files;

namespace {

// A null reference is paramErr. Bytes that PathForRef does not recognise give nsvErr.
OSErr PathOfRef(const FSRef* ref, std::string& path) {
  if (!ref) return paramErr;
  const std::string* named = PathForRef(*ref);
  if (!named) return nsvErr;
  path = *named;
  return noErr;
}

// The items a folder lists: everything but companions.
UInt32 CountFolderItems(const std::string& path) {
  // An unreadable folder counts as empty. ".", ".." and any "._" companion name are left out of
  // the count.
  DIR* folder = opendir(path.c_str());
  if (!folder) return 0;
  UInt32 count = 0;
  while (const dirent* entry = readdir(folder)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != ".." && !IsCompanionName(name)) ++count;
  }
  closedir(folder);
  return count;
}

OSErr FillCatalogInfo(const std::string& path, const struct stat& info, bool isVolumeRoot,
                      FSCatalogInfoBitmap whichInfo, FSCatalogInfo& catalogInfo) {
  bool isDirectory = S_ISDIR(info.st_mode);
  // Only the directory bit is ever set in the node flags.
  if (whichInfo & kFSCatInfoNodeFlags)
    catalogInfo.nodeFlags = isDirectory ? kFSNodeIsDirectoryMask : 0;
  if (whichInfo & kFSCatInfoVolume) catalogInfo.volume = VolumeForPath(path).vRefNum;
  if (whichInfo & kFSCatInfoParentDirID)
    catalogInfo.parentDirID = isVolumeRoot ? fsRtParID : NodeIDForPath(ParentPath(path));
  if (whichInfo & kFSCatInfoNodeID) catalogInfo.nodeID = NodeIDForPath(path);
  if (whichInfo & kFSCatInfoDataSizes) {
    catalogInfo.dataLogicalSize = isDirectory ? 0 : static_cast<UInt64>(info.st_size);
    // st_blocks counts 512-byte units, so the physical size is blocks times 512.
    catalogInfo.dataPhysicalSize = isDirectory ? 0 : static_cast<UInt64>(info.st_blocks) * 512;
  }
  if (whichInfo & kFSCatInfoValence) catalogInfo.valence = isDirectory ? CountFolderItems(path) : 0;
  if (whichInfo & kFSCatInfoRsrcSizes) {
    UInt64 length = 0;
    if (!isDirectory) {
      OSErr err = GetItemResourceForkLength(path, length);
      if (err != noErr) return err;
    }
    catalogInfo.rsrcLogicalSize = length;
    // Rounded up to a whole 512 bytes: 513 gives 1024, and 0 stays 0.
    catalogInfo.rsrcPhysicalSize = (length + 511) / 512 * 512;
  }
  // The companion is read once for both fields. Bytes 0–15 are decoded as FInfo and bytes 16–31 as
  // FXInfo, using folder or file field tables by item kind.
  if (whichInfo & (kFSCatInfoFinderInfo | kFSCatInfoFinderXInfo)) {
    FinderInfoBytes finderInfo;
    OSErr err = GetItemFinderInfo(path, finderInfo);
    if (err != noErr) return err;
    if (whichInfo & kFSCatInfoFinderInfo)
      DecodeFields(finderInfo.data(), catalogInfo.finderInfo,
                   isDirectory ? kFolderInfoFields : kFileInfoFields);
    if (whichInfo & kFSCatInfoFinderXInfo)
      DecodeFields(finderInfo.data() + 16, catalogInfo.extFinderInfo,
                   isDirectory ? kExtendedFolderInfoFields : kExtendedFileInfoFields);
  }
  return noErr;
}

}  // namespace

OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef) {
  if (!source || !newRef) return paramErr;
  std::string path;
  OSErr err = FSSpecGetPOSIXPath(source, path);
  if (err != noErr) return err;
  struct stat info;
  err = LookAt(path, info);
  if (err != noErr) return err;
  MakeRef(path, *newRef);
  return noErr;
}

OSErr FSRefMakeFSSpec(const FSRef* ref, FSSpec* spec) {
  if (!spec) return paramErr;
  // Asks for no catalog information, only the spec.
  return FSGetCatalogInfo(ref, kFSCatInfoNone, nullptr, nullptr, spec, nullptr);
}

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef) {
  std::string path;
  OSErr err = PathOfRef(ref, path);
  if (err != noErr) return err;
  struct stat info;
  err = LookAt(path, info);
  if (err != noErr) return err;

  const Volume& volume = VolumeForPath(path);
  // An item is a volume's root exactly when its tidy path equals the volume's mount point.
  bool isVolumeRoot = path == volume.mountPoint;
  if (catalogInfo) {
    err = FillCatalogInfo(path, info, isVolumeRoot, whichInfo, *catalogInfo);
    if (err != noErr) return err;
  }
  // The name and spec errors do not stop later outputs from being filled, and the first of them
  // becomes the result.
  OSErr result = noErr;
  if (outName) {
    if (isVolumeRoot) {
      std::u16string units = MacRomanToUTF16(volume.macName);
      outName->length = static_cast<UInt16>(units.size());
      std::copy(units.begin(), units.end(), outName->unicode);
    } else if (!UniNameFromDiskName(LeafName(path), *outName)) {
      // A leaf that cannot be given as a Unicode name yields bdNamErr, while the other outputs are
      // still filled.
      result = bdNamErr;
    }
  }
  if (fsSpec) {
    OSErr specErr = SpecForPath(path, *fsSpec);
    // The spec's error is reported only when the name gave none.
    if (result == noErr) result = specErr;
  }
  if (parentRef) {
    // A volume's root has no folder above it: its parent is an FSRef that
    // names nothing.
    if (isVolumeRoot)
      std::memset(parentRef->hidden, 0, sizeof parentRef->hidden);
    else
      MakeRef(ParentPath(path), *parentRef);
  }
  return result;
}

OSErr FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory) {
  if (!path || !ref) return paramErr;
  // An empty tidy path means an empty input or an unknown current directory. The item must also
  // exist before a reference is made.
  std::string tidy = TidyPath(reinterpret_cast<const char*>(path));
  if (tidy.empty()) return fnfErr;
  struct stat info;
  OSErr err = LookAt(tidy, info);
  if (err != noErr) return err;
  MakeRef(tidy, *ref);
  if (isDirectory) *isDirectory = S_ISDIR(info.st_mode);
  return noErr;
}

OSErr FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize) {
  if (!path) return paramErr;
  std::string named;
  OSErr err = PathOfRef(ref, named);
  if (err != noErr) return err;
  // Room is needed for the terminating NUL: a 10-character path needs maxPathSize of at least 11.
  if (named.size() + 1 > maxPathSize) return pathTooLongErr;
  std::memcpy(path, named.c_str(), named.size() + 1);
  return noErr;
}

OSErr FSRefGetPOSIXPath(const FSRef* ref, std::string& utf8Path) {
  return PathOfRef(ref, utf8Path);
}
