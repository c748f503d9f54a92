#pragma once
// The mapped record file: any number of variable-length entries in the data
// fork of one file, each named by a 16-byte key (GRACompare).
//
// On disk, every integer an unsigned 32-bit big-endian value:
//   offset 0   header (MRAFHeader), 16 bytes: versionNumber 0x00010000,
//              positionOfMap, numEntries, permissions (bit value 2: no saving
//              or deleting)
//   offset 16  the entries' bytes, packed back to back in map order
//   positionOfMap  numEntries records (MRAHeader) of 24 bytes: thisUnitLen,
//              filePos, unitType, compare1, compare2, compare3
//   behind the map: bytes of no meaning (a longer map once stood there).
// A closed file holds filePos 16 for the first record, each next one where
// the one before ends, and positionOfMap = 16 + the sum of the lengths. The
// map keeps the order in which entries were first saved. Keys need not be
// unique; a lookup takes the first match in map order, "****" matching
// anything on either side. Offsets are 32-bit: the file holds at most
// 4 GiB - 1 bytes, and an entry that would end past that is refused
// (paramErr).
//
// While a file is open its header and map live in memory (a FileMap on the
// list gFileMaps); entry bytes go straight to the file, a new entry over the
// old map on disk, and only CloseMFile writes the map and then the header,
// then flushes the file to the disk. A file not closed is left inconsistent.
//
// Status codes: 9123 no matching entry, 9124 the file forbids changes,
// 9125 header cut short, 9126 wrong version; opening gives eofErr (-39) for
// a map that runs past the end of the file, or whose entries do not lie
// (together) between the header and the map, and memFullErr when the map
// cannot be held; an operation that changes a file given a reference number
// with no open map gives fnfErr (-43), reads give none and counts 0. A
// failed save or delete leaves the map and every entry as they were.

#include "SupportLibAsminC/Matching.h"
#include "toolbox/Files.h"

enum : OSErr {
  kMEntryNotFoundErr = 9123,
  kMFileLockedErr = 9124,
  kMFileShortHeaderErr = 9125,
  kMFileVersionErr = 9126,
};

constexpr UInt32 kMFileVersion = 0x00010000;
constexpr UInt32 kMFileNoChangesMask = 2;  // permissions bit: no saving or deleting
constexpr UInt16 kFileMapChangedMask = 1;  // flags bit: write map and header at close

struct MRAFHeader {
  UInt32 versionNumber;
  UInt32 positionOfMap;
  UInt32 numEntries;
  UInt32 permissions;
};

struct MRAHeader {
  UInt32 thisUnitLen;
  UInt32 filePos;
  GRACompare unitCompare;
};
static_assert(sizeof(MRAHeader) == 24, "a map record is 24 bytes");

using MRAPtr = MRAHeader*;
using MRAHandle = MRAHeader**;

struct FileMap;
using FileMapPtr = FileMap*;
using FileMapHandle = FileMap**;

struct FileMap {
  SInt16 refNum;
  UInt32 spare;
  UInt16 flags;
  MRAHandle entries;
  MRAFHeader fileHeader;
  FileMapHandle nextMap;
};

// The maps of all open mapped record files, in the order they were opened.
extern FileMapHandle gFileMaps;

// Makes a new file holding only the 16-byte header. The File Manager's error
// when the file exists (it is not touched) or cannot be made.
OSErr CreateMFile(const FSSpec* theSpec, OSType creator, OSType fileType);

// Empties an existing file down to the 16-byte header.
OSErr InitMFile(const FSSpec* theSpec);

// Opens the data fork with `perms` and reads header and map. On any refusal
// the file is closed again, *theRefNum is 0 and nothing is listed.
OSErr OpenMFile(const FSSpec* theFile, SInt8 perms, SInt16* theRefNum);

// Writes map and header when they changed, flushes and closes the file, and
// forgets its map. fnfErr when no open mapped file has that number; else the
// first failure.
OSErr CloseMFile(SInt16 theRefNum);

// Closes every open mapped record file.
void CloseAllMappedFiles();

// Scans the first numEntries records of `start` for the first whose key
// matches; output and entryNum (each optional) get it. kMEntryNotFoundErr when
// none does (outputs untouched). Never reads past the block.
OSErr FindMEntry(MRAHandle start, SInt32 numEntries, GRACompare theCriteria, MRAPtr* output,
                 UInt32* entryNum);

// A new handle holding the first matching entry's bytes, or null (no match,
// no memory, a failed read). refNum 0 searches every open file in the order
// they were opened.
Handle ReadMEntry(SInt16 refNum, GRACompare theCriteria);

// Sets the file's mark at the first matching entry's bytes.
OSErr IndexToMEntry(SInt16 refNum, GRACompare theCriteria);

// Saves `theLength` bytes under the key: over the first matching entry
// (whose key stays as stored), resizing it in the file, or as a new entry
// behind the last one.
OSErr SaveMEntry(SInt16 refNum, GRACompare theCriteria, const void* theData, SInt32 theLength);

// SaveMEntry of the handle's whole contents.
OSErr SaveMEntryHandle(SInt16 refNum, GRACompare theCriteria, Handle theData);

// Removes the first matching entry from the file and the map.
OSErr DeleteMEntry(SInt16 refNum, GRACompare theCriteria);

// --- Internal to the mapped record file ----------------------------------------

// The map of the open file `refNum` (0: the earliest opened), or null.
FileMapHandle abcdefGetFileMap(SInt16 refNum);

// The sum of thisUnitLen over every record the block holds (32-bit).
UInt32 abcdefCalcEntryLengths(MRAHandle entries);

// Repacks filePos from 16 on in map order, sets positionOfMap and marks the
// map changed.
void abcdefUpdateFileMap(FileMapHandle thisFile);

// The number of records the map really holds (numEntries, never more than
// its block has room for).
UInt32 slibMapRecordCount(FileMapHandle map);

// The map place of the first record of `map` whose key matches, through the
// map's index; -1 when none.
long slibFindMapRecord(FileMapHandle map, const GRACompare& theCriteria);

// A new handle with the bytes of `record` read from the map's file, or null.
Handle slibReadMapRecord(FileMapHandle map, const MRAHeader& record);

// Keys of the map changed in place: its index is made again when next used.
void slibMapKeysChanged(FileMapHandle map);
