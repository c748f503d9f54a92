#pragma once
// Resource Manager: typed, numbered pieces of data kept in resource files.
//
// Covers: creating and opening resource files (in a file's resource fork or,
// for files that are nothing but resources, in its data fork), the chain of
// open files, finding resources by type and number, name or index, loading,
// releasing and detaching them, adding, removing, changing and writing them,
// their number, name and attributes, and string lists ('STR#', 'STR ').
// Leaves out: partial resources, SetResLoad, purging (resource handles stay
// in memory until released), compaction and the resource-file attributes
// calls.
//
// The chain searched by GetResource and its kin: the current file, then
// every file opened before it (most recent first), then the application's
// own resource file, then the system resource file. The application's file
// is the data-fork resource file named after the main bundle (Quillby.app
// has Contents/Resources/Quillby.rsrc); the system file is built into the
// platform and holds the standard cursors (the watch is 'CURS' 4). Both are
// opened on the first call and stay open. A newly opened file becomes the
// current file; closing the current file makes the one below it current.
//
// A file is read whole when it is opened and written whole, data and map,
// by UpdateResFile, WriteResource and CloseResFile when something in it has
// changed. Reference numbers are the Resource Manager's own; the system
// file's is kSystemResFileRefNum and UseResFile(0) also means it.
//
// ResError after each call: noErr, resNotFound (-192) when there is no such
// resource or the handle is not a resource, resFNotFound (-193) for a file
// or fork that does not exist or holds nothing, or an unknown reference
// number, mapReadErr (-199) for a damaged file, addResFailed (-194) when a
// resource cannot be added, rmvResFailed (-196) when it cannot be removed,
// resAttrErr (-198) when its attributes forbid the change, and the File
// Manager's codes (wrPermErr, ioErr, ...) for failed reads and writes.

#include "toolbox/Files.h"
#include "toolbox/Types.h"

using ResID = SInt16;
using ResAttributes = SInt16;
using ResFileRefNum = SInt16;

// Resource attribute bits.
enum : SInt16 {
  resSysHeap = 64,
  resPurgeable = 32,
  resLocked = 16,
  resProtected = 8,
  resPreload = 4,
  resChanged = 2,
};

// File permissions for opening: fsCurPerm ... fsRdWrPerm of the File Manager.

enum : ResFileRefNum { kResFileNotOpened = -1, kSystemResFile = 0, kSystemResFileRefNum = 2 };

// The status of the last Resource Manager call.
OSErr ResError();

// --- Files ---------------------------------------------------------------------

// Creates the file if needed and gives its resource fork (kept in the file's
// AppleDouble companion) an empty map; a new file gets `creator` and
// `fileType`. Status in ResError: dupFNErr when the fork already holds
// something, and File Manager errors.
void FSpCreateResFile(const FSSpec* spec, OSType creator, OSType fileType, SInt16 scriptTag);

// Opens the resource fork of the file and makes it current. The reference
// number, or kResFileNotOpened with the status in ResError. A file already
// open gives its reference number again.
ResFileRefNum FSpOpenResFile(const FSSpec* spec, SInt8 permission);
ResFileRefNum FSOpenResFile(const FSRef* ref, SInt8 permission);

// Creates the file `name` (UTF-16) in the folder `parentRef` with an empty
// resource map in the fork `forkName` (the data fork's name is empty, the
// resource fork's "RESOURCE_FORK", as FSGetDataForkName and
// FSGetResourceForkName give them). whichInfo and catalogInfo are ignored.
// newRef and newSpec may be null. dupFNErr when the file exists,
// errFSForkNotFound for other fork names, File Manager errors otherwise.
OSErr FSCreateResourceFile(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                           FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo,
                           UniCharCount forkNameLength, const UniChar* forkName, FSRef* newRef,
                           FSSpec* newSpec);

// Opens the resources kept in the fork `forkName` of the file and makes it
// current; *refNum receives the reference number. errFSForkNotFound for a
// fork name other than the two above.
OSErr FSOpenResourceFile(const FSRef* ref, UniCharCount forkNameLength, const UniChar* forkName,
                         SInt8 permissions, ResFileRefNum* refNum);

// Writes the file if anything in it changed, disposes of its resource
// handles and takes it out of the chain. The system and application files
// are never closed.
void CloseResFile(ResFileRefNum refNum);

// Writes the file's data and map if anything in it changed.
void UpdateResFile(ResFileRefNum refNum);

// The current resource file's reference number (kSystemResFileRefNum for the
// system file).
ResFileRefNum CurResFile();
// Makes the file current; 0 means the system file. resFNotFound for a
// number that is not open (the current file stays).
void UseResFile(ResFileRefNum refNum);

// The file holding the resource, or -1 (resNotFound) for a handle that is
// not a resource.
ResFileRefNum HomeResFile(Handle theResource);

// --- Finding resources --------------------------------------------------------

// The resource along the chain from the current file, loaded; the same
// handle each time until it is released. Null with resNotFound when absent.
Handle GetResource(ResType theType, ResID theID);
// The same in the current file only.
Handle Get1Resource(ResType theType, ResID theID);
// By name (compared without regard to case), along the chain or in the
// current file only.
Handle GetNamedResource(ResType theType, ConstStr255Param name);
Handle Get1NamedResource(ResType theType, ConstStr255Param name);

// The number of resources of the type along the chain (every file counted)
// or in the current file, and the index-th of them (from 1; null with
// resNotFound outside 1..count).
SInt16 CountResources(ResType theType);
SInt16 Count1Resources(ResType theType);
// The index-th resource of the type (from 1), along the chain or in the
// current file; null with resNotFound outside 1..count.
Handle GetIndResource(ResType theType, SInt16 index);
Handle Get1IndResource(ResType theType, SInt16 index);

// The number of types in the current file, and the index-th (from 1; 0 when
// out of range).
SInt16 Count1Types();
// The index-th type (from 1) into *theType; 0 when out of range.
void Get1IndType(ResType* theType, SInt16 index);

// --- Resource handles ---------------------------------------------------------

// Makes sure the resource's data is in memory (it always is once found).
// resNotFound for a handle that is not a resource.
void LoadResource(Handle theResource);
// Disposes of the resource's handle; the next GetResource reads it again.
// resAttrErr (nothing released) when it has changes not yet written.
void ReleaseResource(Handle theResource);
// Leaves the handle to the caller, no longer a resource. resAttrErr when it
// has changes not yet written.
void DetachResource(Handle theResource);

// Makes `theData` (which must not be a resource yet) a resource of the
// current file with this type, number and name (null for none); it is
// written by the next update. addResFailed for a null handle, a handle that
// is already a resource, a number already used for the type, a read-only
// file, or when the file would outgrow its format.
void AddResource(Handle theData, ResType theType, ResID theID, ConstStr255Param name);
// Takes the resource out of its file (written by the next update); the
// handle becomes the caller's. rmvResFailed when it is not a resource, is
// protected, or its file is read-only.
void RemoveResource(Handle theResource);
// Marks the resource's data as changed, to be written by the next update.
void ChangedResource(Handle theResource);
// Writes the file now when this resource has changed.
void WriteResource(Handle theResource);

// The resource's number, type and name (any pointer may be null).
void GetResInfo(Handle theResource, ResID* theID, ResType* theType, Str255 name);
// Gives the resource a new number and name (null keeps the name); the file
// is written by the next update. resAttrErr for a protected resource,
// addResFailed when the number is taken.
void SetResInfo(Handle theResource, ResID theID, ConstStr255Param name);
// The resource's attribute bits (resChanged while it has unwritten changes).
ResAttributes GetResAttrs(Handle theResource);
void SetResAttrs(Handle theResource, ResAttributes attrs);
// The size of the resource's data.
long GetResourceSizeOnDisk(Handle theResource);

// --- Strings -------------------------------------------------------------------

// String `index` (from 1) of the string list 'STR#' `strListID`; an empty
// string when the list or the entry does not exist.
void GetIndString(Str255 theString, SInt16 strListID, SInt16 index);
// The 'STR ' resource `stringID`, a resource handle of a length-prefixed
// string; null when absent.
StringHandle GetString(SInt16 stringID);
