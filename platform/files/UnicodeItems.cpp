// Items named by a folder's FSRef and a UTF-16 name: finding, creating and
// deleting them.

#include <sys/stat.h>

#include <cstring>

#include "files/Catalog.h"
#include "files/Items.h"
#include "files/Locations.h"
#include "files/Names.h"
#include "toolbox/Files.h"

using namespace files;

namespace {

// The path of `name` inside the existing folder parentRef names.
OSErr ChildPath(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                std::string& path) {
  // A null name with a nonzero length is refused here. A zero length passes, and
  // DiskNameFromUniName then rejects the empty name with bdNamErr.
  if (!parentRef || (nameLength > 0 && !name)) return paramErr;
  std::string folder;
  OSErr err = FSRefGetPOSIXPath(parentRef, folder);
  if (err != noErr) return err;
  std::string diskName;
  if (!DiskNameFromUniName(std::u16string_view(reinterpret_cast<const char16_t*>(name), nameLength),
                           diskName))
    return bdNamErr;
  struct stat info;
  // Only the folder is checked, and it must exist now as a folder. The child itself is not looked
  // at.
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return dirNFErr;
  path = JoinPath(folder, diskName);
  return noErr;
}

// The Finder information a new item is made with, or null for none.
const FinderInfoBytes* NewItemFinderInfo(FSCatalogInfoBitmap whichInfo,
                                         const FSCatalogInfo* catalogInfo, bool isFolder,
                                         FinderInfoBytes& info) {
  // Returns null when neither Finder bit is asked for, so the item is made with no Finder
  // information.
  if (!catalogInfo || !(whichInfo & (kFSCatInfoFinderInfo | kFSCatInfoFinderXInfo))) return nullptr;
  info.fill(0);
  // The basic record fills the first 16 bytes and the extended record the next 16; a part not
  // asked for stays zero. Each field is written big-endian by its width, with different layouts
  // for files and folders.
  if (whichInfo & kFSCatInfoFinderInfo)
    EncodeFields(catalogInfo->finderInfo, info.data(),
                 isFolder ? kFolderInfoFields : kFileInfoFields);
  if (whichInfo & kFSCatInfoFinderXInfo)
    EncodeFields(catalogInfo->extFinderInfo, info.data() + 16,
                 isFolder ? kExtendedFolderInfoFields : kExtendedFileInfoFields);
  return &info;
}

void DescribeNewItem(const std::string& path, FSRef* newRef, FSSpec* newSpec) {
  // newSpec is written only when the path has a valid FSSpec name. Otherwise it is left as it was,
  // even though the item was made and the caller gets noErr.
  if (newRef) MakeRef(path, *newRef);
  FSSpec spec;
  if (newSpec && SpecForPath(path, spec) == noErr) *newSpec = spec;
}

}  // namespace

OSErr FSMakeFSRefUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                         TextEncoding /*textEncodingHint*/, FSRef* newRef) {
  if (!newRef) return paramErr;
  std::string path;
  OSErr err = ChildPath(parentRef, nameLength, name, path);
  if (err != noErr) return err;
  // Companion files stay hidden: asking for one by name answers as if it did not exist.
  if (IsCompanionName(LeafName(path))) return fnfErr;
  struct stat info;
  // LookAt counts a dangling symbolic link as existing, so a ref is made for it too.
  err = LookAt(path, info);
  if (err == noErr) MakeRef(path, *newRef);
  return err;
}

OSErr FSCreateFileUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                          FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo,
                          FSRef* newRef, FSSpec* newSpec) {
  std::string path;
  OSErr err = ChildPath(parentRef, nameLength, name, path);
  if (err != noErr) return err;
  FinderInfoBytes info;
  // The pointer NewItemFinderInfo returns points into this frame's info, so it is used before the
  // function returns.
  err = CreateFileAt(path, NewItemFinderInfo(whichInfo, catalogInfo, /*isFolder=*/false, info));
  if (err == noErr) DescribeNewItem(path, newRef, newSpec);
  return err;
}

OSErr FSCreateDirectoryUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                               FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo,
                               FSRef* newRef, FSSpec* newSpec, UInt32* newDirID) {
  std::string path;
  OSErr err = ChildPath(parentRef, nameLength, name, path);
  if (err != noErr) return err;
  FinderInfoBytes info;
  err = CreateFolderAt(path, NewItemFinderInfo(whichInfo, catalogInfo, /*isFolder=*/true, info));
  if (err != noErr) return err;
  DescribeNewItem(path, newRef, newSpec);
  // The folder number is the catalog's node ID for the new path, converted to UInt32.
  if (newDirID) *newDirID = static_cast<UInt32>(NodeIDForPath(path));
  return noErr;
}

OSErr FSDeleteObject(const FSRef* ref) {
  std::string path;
  OSErr err = FSRefGetPOSIXPath(ref, path);
  // Files and folders both go through DeleteItem, which also removes the companion.
  return err == noErr ? DeleteItem(path) : err;
}
