#pragma once
// File Manager: file locations on a POSIX file system.
//
// Covers: making FSSpec records (FSMakeFSSpec) and file references
// (FSpMakeFSRef, FSPathMakeRef), turning one into the other (FSRefMakeFSSpec,
// FSGetCatalogInfo) and into paths (FSRefMakePath), plus platform extensions
// that give other modules the POSIX path behind a location.
// Leaves out, for now: opening, reading and writing forks, creating, deleting
// and renaming items, Finder information and resource forks (kept later in
// AppleDouble companions), and special folders (FindFolder).
//
// How locations map onto POSIX:
// * Each folder mount point of the mount table is a volume, numbered -100,
//   -101, ... in the order this process first sees them. A path belongs to the volume
//   of its longest mount-point prefix. The volume's name is the last
//   component of its mount point ("Root" for /).
// * Folder identifiers are handed out per process: a volume's root folder is
//   fsRtDirID (2), its parent fsRtParID (1), and every other item gets a
//   number from a counter the first time it is seen, kept for the life of
//   the process and keyed by its absolute path. A volume root's own FSSpec
//   is {vRefNum, fsRtParID, volume name}.
// * FSSpec names are Mac OS Roman; names on disk are UTF-8. A ':' in a name
//   on disk is a '/' in the FSSpec name, and the other way round. A name of
//   more than 63 bytes, or one with no Mac OS Roman form, cannot be an FSSpec
//   name (bdNamErr).
// * An FSRef names an existing item by its absolute path, interned for the
//   life of the process; it does not follow the item when it is renamed.
//   Equal FSRefs name the same path. An FSRef not made by this process gives
//   nsvErr.
// * Paths are made absolute against the current directory and tidied
//   lexically ("." and ".." and repeated slashes removed); symbolic links
//   are followed by the system when the item is used, not resolved here.

#include <string>
#include <string_view>

#include "toolbox/Types.h"

// --- Catalogue information -------------------------------------------------

#pragma pack(push, 2)
struct UTCDateTime {
  UInt16 highSeconds;
  UInt32 lowSeconds;
  UInt16 fraction;
};
#pragma pack(pop)

using FSCatalogInfoBitmap = UInt32;

enum : FSCatalogInfoBitmap {
  kFSCatInfoNone = 0x00000000,
  kFSCatInfoTextEncoding = 0x00000001,
  kFSCatInfoNodeFlags = 0x00000002,
  kFSCatInfoVolume = 0x00000004,
  kFSCatInfoParentDirID = 0x00000008,
  kFSCatInfoNodeID = 0x00000010,
  kFSCatInfoCreateDate = 0x00000020,
  kFSCatInfoContentMod = 0x00000040,
  kFSCatInfoAttrMod = 0x00000080,
  kFSCatInfoAccessDate = 0x00000100,
  kFSCatInfoBackupDate = 0x00000200,
  kFSCatInfoPermissions = 0x00000400,
  kFSCatInfoFinderInfo = 0x00000800,
  kFSCatInfoFinderXInfo = 0x00001000,
  kFSCatInfoValence = 0x00002000,
  kFSCatInfoDataSizes = 0x00004000,
  kFSCatInfoRsrcSizes = 0x00008000,
};

// Bits of FSCatalogInfo::nodeFlags.
enum : UInt16 { kFSNodeLockedMask = 0x0001, kFSNodeIsDirectoryMask = 0x0010 };

struct FSCatalogInfo {
  UInt16 nodeFlags;
  SInt16 volume;
  UInt32 parentDirID;
  UInt32 nodeID;
  UInt8 sharingFlags;
  UInt8 userPrivileges;
  UInt8 reserved1;
  UInt8 reserved2;
  UTCDateTime createDate;
  UTCDateTime contentModDate;
  UTCDateTime attributeModDate;
  UTCDateTime accessDate;
  UTCDateTime backupDate;
  UInt32 permissions[4];
  UInt8 finderInfo[16];
  UInt8 extFinderInfo[16];
  UInt64 dataLogicalSize;
  UInt64 dataPhysicalSize;
  UInt64 rsrcLogicalSize;
  UInt64 rsrcPhysicalSize;
  UInt32 valence;
  UInt32 textEncodingHint;
};

// --- Locations ---------------------------------------------------------------

// Makes the FSSpec of `fileName` in folder `dirID` of volume `vRefNum`.
// fileName may be a simple name, empty or null (the folder itself), a partial
// pathname (":a:b", "::" for the parent) or a full pathname ("Volume:a:b").
// vRefNum 0 is the current directory's volume, and dirID 0 its current
// directory (with vRefNum 0) or root folder. Gives noErr when the item
// exists, fnfErr (with `spec` filled) when only its folder exists, dirNFErr
// when the folder does not, nsvErr for an unknown volume, bdNamErr for a name
// no file can have, paramErr for a null spec.
OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec);

// Makes the FSRef of an existing item. fnfErr when the item does not exist,
// dirNFErr when its folder does not, paramErr for null arguments.
OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef);

// Makes the FSSpec of the item `ref` names (the same as FSGetCatalogInfo
// asking for the FSSpec only). nsvErr for an FSRef not made by this process,
// fnfErr when the item is gone, bdNamErr when its name cannot be an FSSpec
// name, paramErr for null arguments.
OSErr FSRefMakeFSSpec(const FSRef* ref, FSSpec* spec);

// Information about the item `ref` names. Any of the out pointers may be
// null. catalogInfo receives the fields of `whichInfo` that are kept:
// node flags, volume, parent folder, node id, data sizes and resource sizes
// (always 0 for now); other fields are left as they were. outName receives
// the name in UTF-16 (':' on disk shown as '/'), fsSpec the FSSpec,
// parentRef the FSRef of the containing folder (for a volume's root, zeros:
// an FSRef that names nothing). Errors as FSRefMakeFSSpec; the rest is filled
// even when the name has no FSSpec form (bdNamErr).
OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef);

// Makes the FSRef of an existing item from its UTF-8 POSIX path (relative
// paths against the current directory); isDirectory may be null. fnfErr when
// absent, paramErr for null arguments.
OSErr FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory);

// Writes the absolute UTF-8 POSIX path the FSRef names, zero-terminated, into
// `path`. pathTooLongErr when it does not fit in maxPathSize bytes (path
// untouched), nsvErr for an FSRef not made by this process, paramErr for null
// arguments. The item is not looked at.
OSErr FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize);

// --- Platform extensions -----------------------------------------------------
// Not toolbox calls: how the rest of the platform reaches the POSIX paths
// behind file locations.

// The absolute UTF-8 path of the item `spec` names, which need not exist as
// long as its folder does (dirNFErr otherwise). nsvErr for an unknown volume,
// bdNamErr for a bad name, paramErr for a null spec.
OSErr FSSpecGetPOSIXPath(const FSSpec* spec, std::string& utf8Path);

// The absolute UTF-8 path an FSRef names, whether or not the item still
// exists. nsvErr for an FSRef not made by this process, paramErr for null.
OSErr FSRefGetPOSIXPath(const FSRef* ref, std::string& utf8Path);

// The FSSpec of a UTF-8 POSIX path (relative against the current directory).
// Results as FSMakeFSSpec: noErr, fnfErr with the spec filled when only the
// folder exists, dirNFErr, bdNamErr; an empty path is bdNamErr.
OSErr FSPathMakeFSSpec(std::string_view utf8Path, FSSpec* spec);
