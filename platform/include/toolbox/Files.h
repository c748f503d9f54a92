#pragma once
// File Manager: file locations on a POSIX file system.
//
// Covers: making FSSpec records (FSMakeFSSpec) and file references
// (FSpMakeFSRef, FSPathMakeRef), turning one into the other (FSRefMakeFSSpec,
// FSGetCatalogInfo) and into paths (FSRefMakePath), plus platform extensions
// that give other modules the POSIX path behind a location.
// Forks: creating, deleting and renaming files, opening, reading, writing,
// sizing, reserving and closing their data and resource forks, Finder
// information, open-fork and volume information.
// Leaves out: catalogue changes other than those (FSSetCatalogInfo),
// iterating folders, and asynchronous calls. Special folders are in
// Folders.h, aliases in Aliases.h.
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
// * The data fork is the file itself. The resource fork and the Finder
//   information live in the item's companion, an AppleDouble file named
//   "._" + the item's name in the same folder (see files/Companion.h). A
//   companion is written only when there is something to keep in it, is
//   renamed and deleted with its item, and is hidden: no call makes, opens
//   or lists an item whose name starts with "._" (bdNamErr). An item with no
//   companion has an empty resource fork and zero Finder information.
// * Open forks have reference numbers from one table, each with its own
//   current position. Positions and lengths are 64-bit; the calls with
//   32-bit arguments refuse what does not fit in them (paramErr).
// * Only one path may write a fork at a time: a second open for writing
//   (permission 0 falls back to reading instead) gives opWrErr, except with
//   fsRdWrShPerm on both.
// * POSIX errors become status codes: a full disk or a reservation beyond
//   the process's file-size limit is dskFulErr, a refused permission permErr
//   on opening and wrPermErr on writing a fork opened for reading only.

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

using ScriptCode = SInt16;
using TextEncoding = UInt32;
enum : ScriptCode { smSystemScript = -1, smRoman = 0 };
enum : TextEncoding { kTextEncodingUnknown = 0xFFFF };

// Finder information of a file, as FSpGetFInfo gives it (native byte order).
struct FInfo {
  OSType fdType;
  OSType fdCreator;
  UInt16 fdFlags;
  Point fdLocation;
  SInt16 fdFldr;
};
static_assert(sizeof(FInfo) == 16, "FInfo is 16 bytes");

// The extended Finder information of a file.
struct FXInfo {
  SInt16 fdIconID;
  SInt16 fdReserved[3];
  SInt8 fdScript;
  SInt8 fdXFlags;
  SInt16 fdComment;
  SInt32 fdPutAway;
};
static_assert(sizeof(FXInfo) == 16, "FXInfo is 16 bytes");

// The Finder information of a file as FSCatalogInfo::finderInfo holds it.
struct FileInfo {
  OSType fileType;
  OSType fileCreator;
  UInt16 finderFlags;
  Point location;
  UInt16 reservedField;
};
static_assert(sizeof(FileInfo) == 16, "FileInfo is 16 bytes");

// Bits of the Finder flags.
enum : UInt16 {
  kIsOnDesk = 0x0001,
  kHasCustomIcon = 0x0400,
  kIsStationery = 0x0800,
  kNameLocked = 0x1000,
  kHasBundle = 0x2000,
  kIsInvisible = 0x4000,
  kIsAlias = 0x8000,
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
// node flags, volume, parent folder, node id, valence (companions not
// counted), data and resource sizes, and the Finder information (FileInfo or
// FolderInfo, native byte order) with its extended half; other fields are
// left as they were. outName receives
// the name in UTF-16 (':' on disk shown as '/'), fsSpec the FSSpec,
// parentRef the FSRef of the containing folder (for a volume's root, zeros:
// an FSRef that names nothing). Errors as FSRefMakeFSSpec, and ioErr when
// Finder information or resource sizes are asked of an item whose companion
// is malformed; the rest is filled even when the name has no FSSpec form
// (bdNamErr).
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

// --- Creating, deleting and renaming -----------------------------------------

// Creates an empty file with a Finder type and creator (the script is not
// kept). dupFNErr when an item of that name exists, bdNamErr for a name that
// starts with "._", dirNFErr when the folder does not exist. A stale
// companion left under the new name is removed first.
OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode scriptTag);

// Deletes a file and its companion, or an empty folder. fBsyErr when a fork
// of the file is open or the folder is not empty, fnfErr when absent.
OSErr FSpDelete(const FSSpec* spec);

// Renames an item within its folder, its companion with it. dupFNErr when
// the new name is taken, bdNamErr for a bad new name, fnfErr when absent.
OSErr FSpRename(const FSSpec* spec, ConstStr255Param newName);

// --- Opening and closing forks -----------------------------------------------

// Permissions for opening a fork. fsCurPerm opens for reading and writing
// when the file and the other open paths allow it, else for reading.
enum : SInt8 { fsCurPerm = 0, fsRdPerm = 1, fsWrPerm = 2, fsRdWrPerm = 3, fsRdWrShPerm = 4 };

enum : OSErr { errFSForkNotFound = -1243 };

// Opens the data or the resource fork of a file and gives its reference
// number. fnfErr when absent, notAFileErr for a folder, opWrErr when the
// fork is already open for writing, permErr when the file refuses the
// permission, paramErr for a permission outside 0-4 or a null argument.
// The resource fork of a file with no companion opens empty; its companion
// is made when the fork is opened for writing.
OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum);
OSErr FSpOpenRF(const FSSpec* spec, SInt8 permission, SInt16* refNum);
// FSpOpenDF on the file named by volume, folder and name; FSMakeFSSpec's
// errors first.
OSErr HOpenDF(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, SInt8 permission,
              SInt16* refNum);

// The names FSOpenFork knows: "" for the data fork and "RESOURCE_FORK" for
// the resource fork. paramErr for a null argument.
OSErr FSGetDataForkName(HFSUniStr255* dataForkName);
OSErr FSGetResourceForkName(HFSUniStr255* resourceForkName);

// Opens a fork named as FSGetDataForkName or FSGetResourceForkName give
// them (errFSForkNotFound for any other name). Errors as FSpOpenDF, and
// nsvErr for an FSRef not made by this process.
OSErr FSOpenFork(const FSRef* ref, UniCharCount forkNameLength, const UniChar* forkName,
                 SInt8 permissions, SInt16* forkRefNum);

// Closes an open fork. rfNumErr when the number is not open. A resource
// fork closed empty, with zero Finder information left, takes its
// companion with it.
OSErr FSClose(SInt16 refNum);
OSErr FSCloseFork(SInt16 forkRefNum);

// --- Reading and writing -------------------------------------------------------

// Modes of positioning (the low two bits of a position mode).
enum : UInt16 { fsAtMark = 0, fsFromStart = 1, fsFromLEOF = 2, fsFromMark = 3 };

// Reads *count bytes at the fork's position and moves the position past
// them; *count becomes the number read. eofErr when the end of the fork
// came first (with the bytes that were there). paramErr for a negative
// count or null arguments, rfNumErr for a number that is not open.
OSErr FSRead(SInt16 refNum, SInt32* count, void* buffPtr);

// Writes *count bytes at the fork's position, growing the fork as needed;
// *count becomes the number written. wrPermErr for a fork opened for
// reading, dskFulErr when the disk fills (with the bytes that fitted).
OSErr FSWrite(SInt16 refNum, SInt32* count, const void* buffPtr);

// As FSRead and FSWrite, from the position that positionMode and
// positionOffset give; actualCount may be null. posErr for a position
// before the start of the fork.
OSErr FSReadFork(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset,
                 ByteCount requestCount, void* buffer, ByteCount* actualCount);
// FSWrite from the position that positionMode and positionOffset give.
OSErr FSWriteFork(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset,
                  ByteCount requestCount, const void* buffer, ByteCount* actualCount);

// The fork's current position. GetFPos gives paramErr when it does not fit
// in 32 bits.
OSErr GetFPos(SInt16 refNum, SInt32* filePos);
// The same in 64 bits.
OSErr FSGetForkPosition(SInt16 forkRefNum, SInt64* position);

// Moves the fork's position. posErr (position unchanged) before the start;
// eofErr, with the position at the end, beyond the end.
OSErr SetFPos(SInt16 refNum, SInt16 posMode, SInt32 posOff);
// The same in 64 bits.
OSErr FSSetForkPosition(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset);

// The fork's length. GetEOF gives paramErr when it does not fit in 32 bits.
OSErr GetEOF(SInt16 refNum, SInt32* logEOF);
// The same in 64 bits.
OSErr FSGetForkSize(SInt16 forkRefNum, SInt64* forkSize);

// Sets the fork's length, filling with zeros when it grows; a position
// beyond the new end moves to it. wrPermErr for a fork opened for reading,
// dskFulErr when the disk is full, paramErr (SetEOF: posErr) for a negative
// length.
OSErr SetEOF(SInt16 refNum, SInt32 logEOF);
// The same in 64 bits, at the position positionMode and positionOffset give.
OSErr FSSetForkSize(SInt16 forkRefNum, UInt16 positionMode, SInt64 positionOffset);

using FSAllocationFlags = UInt16;
enum : FSAllocationFlags {
  kFSAllocDefaultFlags = 0,
  kFSAllocAllOrNothingMask = 1,
  kFSAllocContiguousMask = 2,
  kFSAllocNoRoundUpMask = 4
};

// Reserves disk space for `*count` more bytes after the fork's end without
// changing its length; *count becomes the number reserved. dskFulErr, with
// the fork as it was and *count 0, when there is not room (or the process
// may not write a file that long). wrPermErr for a fork opened for reading.
OSErr Allocate(SInt16 refNum, SInt32* count);

// As Allocate, for requestCount bytes after the position that positionMode
// and positionOffset give (fsAtMark: the end of the fork); actualCount may
// be null.
OSErr FSAllocateFork(SInt16 forkRefNum, FSAllocationFlags flags, UInt16 positionMode,
                     SInt64 positionOffset, UInt64 requestCount, UInt64* actualCount);

// Writes the fork's data through to the disk.
OSErr FSFlushFork(SInt16 forkRefNum);

// --- Parameter blocks ----------------------------------------------------------

// The fields of the synchronous parameter-block calls below. ioCompletion
// is not called (the calls are synchronous); ioResult receives the result.
struct IOParam {
  void* qLink;
  SInt16 qType;
  SInt16 ioTrap;
  Ptr ioCmdAddr;
  ProcPtr ioCompletion;
  OSErr ioResult;
  StringPtr ioNamePtr;
  SInt16 ioVRefNum;
  SInt16 ioRefNum;
  SInt8 ioVersNum;
  SInt8 ioPermssn;
  Ptr ioMisc;
  Ptr ioBuffer;
  SInt32 ioReqCount;
  SInt32 ioActCount;
  SInt16 ioPosMode;
  SInt32 ioPosOffset;
};

union ParamBlockRec {
  IOParam ioParam;
};
using ParmBlkPtr = ParamBlockRec*;

// Writes the fork ioRefNum names through to the disk.
OSErr PBFlushFileSync(ParmBlkPtr paramBlock);

struct FCBPBRec {
  void* qLink;
  SInt16 qType;
  SInt16 ioTrap;
  Ptr ioCmdAddr;
  ProcPtr ioCompletion;
  OSErr ioResult;
  StringPtr ioNamePtr;  // receives the file's name (Str63) when not null
  SInt16 ioVRefNum;     // in: 0 (any volume); out: the file's volume
  SInt16 ioRefNum;      // in: the fork when ioFCBIndx is 0
  SInt16 filler;
  SInt16 ioFCBIndx;  // 0: by ioRefNum; n > 0: the n-th open fork
  SInt16 filler1;
  SInt32 ioFCBFlNm;   // the file's node id
  SInt16 ioFCBFlags;  // 0x0100 open for writing, 0x0200 resource fork
  UInt16 ioFCBStBlk;
  SInt32 ioFCBEOF;      // the fork's length (clamped to 32 bits)
  SInt32 ioFCBPLen;     // its physical length (clamped to 32 bits)
  SInt32 ioFCBCrPs;     // its position (clamped to 32 bits)
  SInt16 ioFCBVRefNum;  // the file's volume
  SInt32 ioFCBClpSiz;
  SInt32 ioFCBParID;  // the file's folder
};
using FCBPBPtr = FCBPBRec*;

enum : SInt16 { kioFCBWriteMask = 0x0100, kioFCBResourceMask = 0x0200 };

// Information on an open fork, found by ioRefNum (ioFCBIndx 0) or by its
// place among the open forks (ioFCBIndx n > 0, of volume ioVRefNum when not
// 0). rfNumErr for a number that is not open, fnOpnErr past the last fork,
// bdNamErr (the rest filled) when the name has no FSSpec form.
OSErr PBGetFCBInfoSync(FCBPBPtr paramBlock);

struct HVolumeParam {
  void* qLink;
  SInt16 qType;
  SInt16 ioTrap;
  Ptr ioCmdAddr;
  ProcPtr ioCompletion;
  OSErr ioResult;
  StringPtr ioNamePtr;  // receives the volume's name (Str27 or longer) when not null
  SInt16 ioVRefNum;     // in: the volume when ioVolIndex is 0; out: its number
  SInt32 filler2;
  SInt16 ioVolIndex;  // n > 0: the n-th volume; 0: by ioVRefNum (or ioNamePtr)
  UInt32 ioVCrDate;
  UInt32 ioVLsMod;
  SInt16 ioVAtrb;  // bit 15 set: read-only
  UInt16 ioVNmFls;
  UInt16 ioVBitMap;
  UInt16 ioAllocPtr;
  UInt16 ioVNmAlBlks;  // total blocks of ioVAlBlkSiz bytes (at most 65535)
  UInt32 ioVAlBlkSiz;
  UInt32 ioVClpSiz;
  UInt16 ioAlBlSt;
  UInt32 ioVNxtCNID;
  UInt16 ioVFrBlk;  // free blocks of ioVAlBlkSiz bytes
  UInt16 ioVSigWord;
  SInt16 ioVDrvInfo;
  SInt16 ioVDRefNum;
  SInt16 ioVFSID;
  UInt32 ioVBkUp;
  SInt16 ioVSeqNum;
  UInt32 ioVWrCnt;
  UInt32 ioVFilCnt;
  UInt32 ioVDirCnt;
  SInt32 ioVFndrInfo[8];
};

union HParamBlockRec {
  HVolumeParam volumeParam;
};
using HParmBlkPtr = HParamBlockRec*;

// Information on a mounted volume of the mount table: its number, name, size
// and free space in blocks of ioVAlBlkSiz bytes (a size at which the counts
// fit in 16 bits), and whether it is read-only. nsvErr for an unknown volume
// or an index past the last, paramErr for a null block.
OSErr PBHGetVInfoSync(HParmBlkPtr paramBlock);

// --- Finder information --------------------------------------------------------

// The Finder information of a file (zeros when it has no companion). fnfErr
// when absent, notAFileErr for a folder, ioErr when its companion is not a
// readable AppleDouble file.
OSErr FSpGetFInfo(const FSSpec* spec, FInfo* fndrInfo);

// Sets the Finder information of a file, making its companion when there
// is something to keep. Errors as FSpGetFInfo.
OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* fndrInfo);

// --- Items by Unicode name -------------------------------------------------------

// The FSRef of the item `name` in the folder parentRef (the text-encoding
// hint is not needed). fnfErr when absent, bdNamErr for a bad name, nsvErr
// for a parentRef not made by this process.
OSErr FSMakeFSRefUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                         TextEncoding textEncodingHint, FSRef* newRef);

// Creates a folder (mode 0777 less the umask) or an empty file named `name`
// in parentRef. whichInfo may ask for kFSCatInfoFinderInfo from catalogInfo
// (kept in the companion); other fields are not set. Any of newRef, newSpec
// and newDirID may be null; newSpec is not filled when the name has no
// FSSpec form. dupFNErr when the name is taken, bdNamErr for a bad name.
OSErr FSCreateDirectoryUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                               FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo,
                               FSRef* newRef, FSSpec* newSpec, UInt32* newDirID);
OSErr FSCreateFileUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                          FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo,
                          FSRef* newRef, FSSpec* newSpec);

// Deletes the file (with its companion) or the empty folder `ref` names;
// errors as FSpDelete.
OSErr FSDeleteObject(const FSRef* ref);

// --- Platform extensions (continued) ------------------------------------------

// Whether an on-disk name is that of a companion ("._" + name), which
// listings of a folder leave out.
bool FSIsCompanionName(std::string_view diskName);
