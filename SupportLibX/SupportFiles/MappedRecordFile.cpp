/*
 * Tracks the open mapped record files. Each file has a FileMap handle on the gFileMaps list,
 * holding its decoded header and its map of records, each giving a length, a position and a key. A
 * MapExtras entry, keyed by that handle, holds the file's key index and whether its positions are
 * packed. OpenMFile reads and checks the header and map, lookups go through a lazily built
 * slibMappedFileIndex, and saves and deletes move the file's bytes before fixing the map in
 * memory. The map and header reach the disk only in CloseMFile, when kFileMapChangedMask is set,
 * with the map written at the end of the packed data.
 */
#include "SupportFiles/MappedRecordFile.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "SupportFiles/FileBytes.h"
#include "SupportFiles/ForkIO.h"
#include "SupportFiles/MappedFileIndex.h"
#include "SupportLib/DebugMessage.h"
#include "SupportLib/HandleBytes.h"
#include "toolbox/Memory.h"

// Head of a singly linked list of open files in opening order; abcdefGetFileMap(0) returns it.
FileMapHandle gFileMaps = nullptr;

namespace {

// Entries start right after the file header, at byte 16.
constexpr UInt32 kFirstEntryPosition = 16;
constexpr SInt64 kRecordSize = sizeof(MRAHeader);
constexpr SInt64 kHeaderSize = sizeof(MRAFHeader);

// What the library keeps beside each open file's map: the index by key, and
// whether the map's positions are packed back to back (so that a new entry
// can be placed without repacking every position).
struct MapExtras {
  slibMappedFileIndex index;
  // indexValid false means the index must be rebuilt from the map before its next use. packed true
  // lets a new entry go at positionOfMap without recomputing every position.
  bool indexValid = false;
  bool packed = false;
};

// The mapped record files' process-wide state beside gFileMaps.
struct MappedFileState {
  // Keyed by map handle. operator[] makes a default entry, not valid and not packed, the first
  // time a map is asked for.
  std::unordered_map<FileMapHandle, MapExtras> extras;
};
MappedFileState gMappedFileState;

MapExtras& Extras(FileMapHandle map) {
  return gMappedFileState.extras[map];
}

MRAHeader* Records(FileMapHandle map) {
  return *(**map).entries;
}

// Packed means entry i starts where entry i-1 ends, the first at 16, with the map right after the
// last. Entries of 10 and 30 bytes must sit at 16 and 26, with the map at 56.
bool IsPacked(FileMapHandle map) {
  UInt32 position = kFirstEntryPosition;
  const UInt32 count = slibMapRecordCount(map);
  const MRAHeader* records = Records(map);
  for (UInt32 i = 0; i < count; ++i) {
    if (records[i].filePos != position) return false;
    position += records[i].thisUnitLen;
  }
  return (**map).fileHeader.positionOfMap == position;
}

// Every entry lies between the header and the map, and all of them fit
// there together: true of every file this library wrote, also of one not
// closed since. A map that names bytes elsewhere would have later saves and
// deletes move bytes that are not the entries'.
bool EntriesLieInTheDataArea(FileMapHandle map) {
  const UInt64 dataEnd = (**map).fileHeader.positionOfMap;
  // A map placed inside the 16-byte header leaves no data area at all.
  if (dataEnd < kFirstEntryPosition) return false;
  UInt64 total = kFirstEntryPosition;
  const UInt32 count = slibMapRecordCount(map);
  const MRAHeader* records = Records(map);
  for (UInt32 i = 0; i < count; ++i) {
    // Sums in 64 bits so that many large lengths cannot wrap past the check against dataEnd.
    total += records[i].thisUnitLen;
    if (records[i].filePos < kFirstEntryPosition ||
        UInt64(records[i].filePos) + records[i].thisUnitLen > dataEnd)
      return false;
  }
  return total <= dataEnd;
}

slibMappedFileIndex& IndexOf(FileMapHandle map) {
  MapExtras& extras = Extras(map);
  // Rebuilt from the whole map when it was never built or slibMapKeysChanged marked it stale.
  if (!extras.indexValid) {
    const UInt32 count = slibMapRecordCount(map);
    std::vector<GRACompare> keys(count);
    for (UInt32 i = 0; i < count; ++i) keys[i] = Records(map)[i].unitCompare;
    extras.index.Rebuild(keys.data(), keys.size());
    extras.indexValid = true;
  }
  return extras.index;
}

void DecodeHeader(const UInt8* bytes, MRAFHeader* header) {
  header->versionNumber = slibGet32(bytes);
  header->positionOfMap = slibGet32(bytes + 4);
  header->numEntries = slibGet32(bytes + 8);
  header->permissions = slibGet32(bytes + 12);
}

void EncodeHeader(const MRAFHeader& header, UInt8* bytes) {
  slibPut32(bytes, header.versionNumber);
  slibPut32(bytes + 4, header.positionOfMap);
  slibPut32(bytes + 8, header.numEntries);
  slibPut32(bytes + 12, header.permissions);
}

void EncodeRecord(const MRAHeader& record, UInt8* bytes) {
  slibPut32(bytes, record.thisUnitLen);
  slibPut32(bytes + 4, record.filePos);
  slibPut32(bytes + 8, record.unitCompare.unitType);
  slibPut32(bytes + 12, record.unitCompare.compare1);
  slibPut32(bytes + 16, record.unitCompare.compare2);
  slibPut32(bytes + 20, record.unitCompare.compare3);
}

// Turns records read from disk into the machine's byte order, in place.
void DecodeRecords(MRAHeader* records, UInt32 count) {
  for (UInt32 i = 0; i < count; ++i) {
    // The map was read as raw big-endian bytes into this same array. Each record is decoded from
    // its own bytes into a temporary before being stored back over them.
    const UInt8* bytes = reinterpret_cast<const UInt8*>(&records[i]);
    MRAHeader record;
    record.thisUnitLen = slibGet32(bytes);
    record.filePos = slibGet32(bytes + 4);
    record.unitCompare = {slibGet32(bytes + 8), slibGet32(bytes + 12), slibGet32(bytes + 16),
                          slibGet32(bytes + 20)};
    records[i] = record;
  }
}

// Writes the map at `position` in big-endian order, a few thousand records
// at a time.
OSErr WriteMap(SInt16 refNum, const MRAHeader* records, UInt32 count, SInt64 position) {
  // One buffer of at most 2048 records is reused for every write, so memory stays bounded whatever
  // the map's size.
  constexpr UInt32 kRecordsPerWrite = 2048;
  std::vector<UInt8> bytes(std::min(count, kRecordsPerWrite) * kRecordSize);
  for (UInt32 done = 0; done < count;) {
    const UInt32 n = std::min(kRecordsPerWrite, count - done);
    for (UInt32 i = 0; i < n; ++i) EncodeRecord(records[done + i], &bytes[i * kRecordSize]);
    if (OSErr err = slibWriteAt(refNum, position + SInt64(done) * kRecordSize, bytes.data(),
                                SInt64(n) * kRecordSize))
      return err;
    done += n;
  }
  return noErr;
}

OSErr WriteEmptyHeader(SInt16 refNum) {
  UInt8 bytes[kHeaderSize];
  // An empty file: the current version, the map at 16 right after the header, no entries and no
  // permission bits.
  EncodeHeader({kMFileVersion, kFirstEntryPosition, 0, 0}, bytes);
  return slibWriteAt(refNum, 0, bytes, kHeaderSize);
}

// Takes map off the list without disposing it. A map that is not listed leaves the list unchanged.
void Unlink(FileMapHandle map) {
  if (gFileMaps == map) {
    gFileMaps = (**map).nextMap;
    return;
  }
  for (FileMapHandle m = gFileMaps; m; m = (**m).nextMap)
    if ((**m).nextMap == map) {
      (**m).nextMap = (**map).nextMap;
      return;
    }
}

// Adds at the tail, so the list stays in opening order.
void Append(FileMapHandle map) {
  if (!gFileMaps) {
    gFileMaps = map;
    return;
  }
  FileMapHandle tail = gFileMaps;
  while ((**tail).nextMap) tail = (**tail).nextMap;
  (**tail).nextMap = map;
}

void DisposeMap(FileMapHandle map) {
  if ((**map).entries) DisposeHandle(reinterpret_cast<Handle>((**map).entries));
  // The extras go too, so a later map handle at the same address starts with no old index.
  gMappedFileState.extras.erase(map);
  DisposeHandle(reinterpret_cast<Handle>(map));
}

// Checks the length and data of a save; paramErr when they cannot be saved.
bool ValidData(const void* theData, SInt32 theLength) {
  return theLength >= 0 && (theData || theLength == 0);
}

OSErr SaveNewEntry(FileMapHandle map, const GRACompare& theCriteria, const void* theData,
                   SInt32 theLength) {
  FileMap& fileMap = **map;
  const UInt32 position = fileMap.fileHeader.positionOfMap;
  // The data's end must be a 32-bit position. With the map at 4294967000, 400 more bytes would end
  // at 4294967400, past the largest end, and are refused.
  if (SInt64(position) + theLength > kLargestRecordFileEnd) return paramErr;
  const UInt32 count = slibMapRecordCount(map);
  // The map's room first: a save that cannot be recorded writes nothing.
  Handle entries = reinterpret_cast<Handle>(fileMap.entries);
  // Grows the map by one record. If this fails, nothing has been written yet.
  SetHandleSize(entries, Size(count + 1) * kRecordSize);
  if (MemError() != noErr) {
    slibDebugMessage(" couldn't set size of entry handle!");
    return memFullErr;
  }
  if (OSErr err = slibWriteAt(fileMap.refNum, position, theData, theLength)) {
    // Shrinks back to count records, so the map is as it was before the failed write.
    SetHandleSize(entries, Size(count) * kRecordSize);
    return err;
  }
  MapExtras& extras = Extras(map);
  // Records(map) is read again here because SetHandleSize may have moved the handle's block.
  Records(map)[count] = {UInt32(theLength), position, theCriteria};
  (**map).fileHeader.numEntries = count + 1;
  if (extras.indexValid) extras.index.Append(theCriteria);
  // With packed positions the new entry sits exactly where the map was, so only positionOfMap
  // moves forward by its length. Otherwise abcdefUpdateFileMap reassigns every position back to
  // back from 16, and the map counts as packed from then on.
  if (extras.packed) {
    (**map).fileHeader.positionOfMap = position + UInt32(theLength);
    (**map).flags |= kFileMapChangedMask;
  } else {
    abcdefUpdateFileMap(map);
    extras.packed = true;
  }
  return noErr;
}

// Resizes the entry in the file at its start by the difference in length, then writes the new
// bytes from there; equal lengths go straight to the write. For example, 100 bytes stored and 40
// new removes 60 bytes at filePos, and the later entries move up by 60.
OSErr SaveOverEntry(FileMapHandle map, UInt32 index, const void* theData, SInt32 theLength) {
  // A copy, so the write below uses the position the entry had before the map was recomputed.
  const MRAHeader record = Records(map)[index];
  const SInt16 refNum = (**map).refNum;
  const UInt32 oldLength = record.thisUnitLen;
  const UInt32 newLength = UInt32(theLength);
  if (oldLength != newLength) {
    const SInt64 mapPosition = (**map).fileHeader.positionOfMap;
    // The map's new position must stay within 32 bits. This is checked before any bytes move.
    if (mapPosition - oldLength + newLength > kLargestRecordFileEnd) return paramErr;
    const OSErr err = oldLength > newLength
                          ? slibCompressFile64(refNum, record.filePos, oldLength - newLength)
                          : slibExpandFile64(refNum, record.filePos, newLength - oldLength);
    if (err != noErr) return err;
    // The file has moved: from here on the map must follow it.
    Records(map)[index].thisUnitLen = newLength;
    // Recomputes every position from the lengths, with the later entries now shifted by the
    // difference, and marks the map changed for close.
    abcdefUpdateFileMap(map);
    Extras(map).packed = true;
  }
  return slibWriteAt(refNum, record.filePos, theData, theLength);
}

}  // namespace

UInt32 slibMapRecordCount(FileMapHandle map) {
  // Returns 0 for a null map or one without an entries handle.
  if (!map || !(**map).entries) return 0;
  const Size room = GetHandleSize(reinterpret_cast<Handle>((**map).entries)) / kRecordSize;
  // The smaller of the header's count and the number of records the handle has room for, so a
  // larger count never indexes past the handle.
  return UInt32(std::min<Size>((**map).fileHeader.numEntries, room));
}

long slibFindMapRecord(FileMapHandle map, const GRACompare& theCriteria) {
  if (!map || slibMapRecordCount(map) == 0) return -1;
  return IndexOf(map).Find(theCriteria);
}

Handle slibReadMapRecord(FileMapHandle map, const MRAHeader& record) {
  // An entry the file does not hold is not given memory for.
  SInt64 fileLength = 0;
  // An entry reaching past the file's current end is refused before any memory is taken, so a
  // damaged length cannot request a huge handle.
  if (FSGetForkSize((**map).refNum, &fileLength) != noErr ||
      SInt64(record.filePos) + record.thisUnitLen > fileLength)
    return nullptr;
  Handle data = NewHandle(Size(record.thisUnitLen));
  if (!data) return nullptr;
  if (slibReadAt((**map).refNum, record.filePos, *data, record.thisUnitLen) != noErr) {
    DisposeHandle(data);
    return nullptr;
  }
  return data;
}

// Call this after changing keys in the map directly; the index is rebuilt on the next lookup.
void slibMapKeysChanged(FileMapHandle map) {
  if (map) Extras(map).indexValid = false;
}

OSErr CreateMFile(const FSSpec* theSpec, OSType creator, OSType fileType) {
  // A create error returns before anything is opened.
  if (OSErr err = FSpCreate(theSpec, creator, fileType, smSystemScript)) return err;
  SInt16 refNum = 0;
  if (OSErr err = FSpOpenDF(theSpec, fsRdWrPerm, &refNum)) return err;
  OSErr err = WriteEmptyHeader(refNum);
  // The close error is reported only when the header write succeeded, so the first error wins.
  if (OSErr closeErr = FSClose(refNum); err == noErr) err = closeErr;
  return err;
}

OSErr InitMFile(const FSSpec* theSpec) {
  SInt16 refNum = 0;
  if (OSErr err = FSpOpenDF(theSpec, fsRdWrPerm, &refNum)) return err;
  // Truncates to 0 and flushes before writing the empty header, so none of the old entries or map
  // remain behind it.
  OSErr err = FSSetForkSize(refNum, fsFromStart, 0);
  if (err == noErr) err = slibFlushFork(refNum);
  if (err == noErr) err = WriteEmptyHeader(refNum);
  if (OSErr closeErr = FSClose(refNum); err == noErr) err = closeErr;
  return err;
}

OSErr OpenMFile(const FSSpec* theFile, SInt8 perms, SInt16* theRefNum) {
  SInt16 refNum = 0;
  if (OSErr err = FSpOpenDF(theFile, perms, &refNum)) {
    if (theRefNum) *theRefNum = 0;
    return err;
  }
  // Every failure after the open disposes the partial map, closes the fork and clears *theRefNum,
  // so a failed open leaves nothing open.
  auto refuse = [&](FileMapHandle map, OSErr err) {
    if (map) DisposeMap(map);
    FSClose(refNum);
    if (theRefNum) *theRefNum = 0;
    return err;
  };
  // Cleared, so nextMap, flags and entries start as null or zero.
  auto map = reinterpret_cast<FileMapHandle>(NewHandleClear(sizeof(FileMap)));
  if (!map) return refuse(nullptr, memFullErr);
  (**map).refNum = refNum;

  UInt8 bytes[kHeaderSize];
  if (OSErr err = slibReadAt(refNum, 0, bytes, kHeaderSize))
    return refuse(map, err == eofErr ? OSErr(kMFileShortHeaderErr) : err);
  DecodeHeader(bytes, &(**map).fileHeader);
  const MRAFHeader header = (**map).fileHeader;
  if (header.versionNumber != kMFileVersion) return refuse(map, kMFileVersionErr);

  // The map must really be in the file before any memory is taken for it.
  SInt64 fileLength = 0;
  if (OSErr err = FSGetForkSize(refNum, &fileLength)) return refuse(map, err);
  const SInt64 mapBytes = SInt64(header.numEntries) * kRecordSize;
  // The whole map of numEntries records, starting at positionOfMap, must lie inside the file
  // before the handle is allocated.
  if (mapBytes > kLargestRecordFileEnd || header.positionOfMap + mapBytes > fileLength)
    return refuse(map, eofErr);

  Handle entries = NewHandle(Size(mapBytes));
  if (!entries) {
    slibDebugMessage(" no memory for entry handle!");
    return refuse(map, memFullErr);
  }
  (**map).entries = reinterpret_cast<MRAHandle>(entries);
  if (mapBytes > 0) {
    if (OSErr err = slibReadAt(refNum, header.positionOfMap, *entries, mapBytes))
      return refuse(map, err);
    // Decoded only after a complete read, so a failed read never leaves half-decoded records in
    // use.
    DecodeRecords(Records(map), header.numEntries);
  }
  // A map whose entries fall outside the data area is refused as eofErr before the file is listed.
  if (!EntriesLieInTheDataArea(map)) return refuse(map, eofErr);
  Append(map);
  // The packed flag is worked out once at open; after that, saves and deletes keep it up to date.
  Extras(map).packed = IsPacked(map);
  if (theRefNum) *theRefNum = refNum;
  return noErr;
}

OSErr CloseMFile(SInt16 theRefNum) {
  // theRefNum 0 gives the first open file, so CloseMFile(0) closes that file.
  FileMapHandle map = abcdefGetFileMap(theRefNum);
  if (!map) return fnfErr;
  const SInt16 refNum = (**map).refNum;
  OSErr result = noErr;
  // Only a changed map is written. It goes at 16 plus the sum of the entry lengths, which is where
  // packed data ends.
  if ((**map).flags & kFileMapChangedMask) {
    (**map).flags &= ~kFileMapChangedMask;
    (**map).fileHeader.positionOfMap =
        kFirstEntryPosition + abcdefCalcEntryLengths((**map).entries);
    (**map).fileHeader.numEntries = slibMapRecordCount(map);
    // The map before the header: should the header's write fail, the old
    // header still points at a whole map.
    result =
        WriteMap(refNum, Records(map), slibMapRecordCount(map), (**map).fileHeader.positionOfMap);
    if (result == noErr) {
      UInt8 bytes[kHeaderSize];
      EncodeHeader((**map).fileHeader, bytes);
      result = slibWriteAt(refNum, 0, bytes, kHeaderSize);
    }
  }
  // Flush and close run even after a write error, and the first error is the one returned.
  if (OSErr err = slibFlushFork(refNum); result == noErr) result = err;
  if (OSErr err = FSClose(refNum); result == noErr) result = err;
  // The map leaves the list and memory whatever the result.
  Unlink(map);
  DisposeMap(map);
  return result;
}

// Each CloseMFile unlinks the list's head, so the loop ends once every file is closed.
void CloseAllMappedFiles() {
  while (gFileMaps) CloseMFile((**gFileMaps).refNum);
}

FileMapHandle abcdefGetFileMap(SInt16 refNum) {
  if (refNum == 0) return gFileMaps;
  for (FileMapHandle map = gFileMaps; map; map = (**map).nextMap)
    if ((**map).refNum == refNum) return map;
  return nullptr;
}

UInt32 abcdefCalcEntryLengths(MRAHandle entries) {
  if (!entries) return 0;
  const Size count = GetHandleSize(reinterpret_cast<Handle>(entries)) / kRecordSize;
  UInt32 sum = 0;
  // Sums over every record the handle has room for, not over numEntries.
  for (Size i = 0; i < count; ++i) sum += (*entries)[i].thisUnitLen;
  return sum;
}

// Lays the entries back to back from 16 in map order and puts the map right after them. Only the
// map in memory changes, and it is marked to be written on close.
void abcdefUpdateFileMap(FileMapHandle thisFile) {
  if (!thisFile) return;
  UInt32 position = kFirstEntryPosition;
  const UInt32 count = slibMapRecordCount(thisFile);
  MRAHeader* records = Records(thisFile);
  for (UInt32 i = 0; i < count; ++i) {
    records[i].filePos = position;
    position += records[i].thisUnitLen;
  }
  (**thisFile).fileHeader.positionOfMap = position;
  (**thisFile).flags |= kFileMapChangedMask;
}

OSErr FindMEntry(MRAHandle start, SInt32 numEntries, GRACompare theCriteria, MRAPtr* output,
                 UInt32* entryNum) {
  // A plain scan in map order that does not use the index. *entryNum is 0-based.
  if (!start || numEntries < 1) return kMEntryNotFoundErr;
  const Size room = GetHandleSize(reinterpret_cast<Handle>(start)) / kRecordSize;
  const Size count = std::min<Size>(numEntries, room);
  for (Size i = 0; i < count; ++i) {
    if (CompareCriteria(&theCriteria, &(*start)[i].unitCompare)) {
      if (output) *output = &(*start)[i];
      if (entryNum) *entryNum = UInt32(i);
      return noErr;
    }
  }
  return kMEntryNotFoundErr;
}

Handle ReadMEntry(SInt16 refNum, GRACompare theCriteria) {
  // refNum 0 tries every open file in list order; any other refNum tries only that file.
  for (FileMapHandle map = abcdefGetFileMap(refNum); map;
       map = refNum == 0 ? (**map).nextMap : nullptr) {
    const long index = slibFindMapRecord(map, theCriteria);
    if (index < 0) continue;
    // A match whose bytes cannot be read moves the search on to the next file instead of failing.
    if (Handle data = slibReadMapRecord(map, Records(map)[index])) return data;
  }
  return nullptr;
}

OSErr IndexToMEntry(SInt16 refNum, GRACompare theCriteria) {
  FileMapHandle map = abcdefGetFileMap(refNum);
  // refNum 0 is refused here, since it names no single fork whose mark could be set.
  if (!map || refNum == 0) return fnfErr;
  const long index = slibFindMapRecord(map, theCriteria);
  if (index < 0) return kMEntryNotFoundErr;
  // Leaves the fork's mark at the start of the found entry's bytes.
  return FSSetForkPosition(refNum, fsFromStart, Records(map)[index].filePos);
}

OSErr SaveMEntry(SInt16 refNum, GRACompare theCriteria, const void* theData, SInt32 theLength) {
  FileMapHandle map = abcdefGetFileMap(refNum);
  if (!map || refNum == 0) return fnfErr;
  // A header whose permissions hold kMFileNoChangesMask refuses saves and deletes.
  if ((**map).fileHeader.permissions & kMFileNoChangesMask) return kMFileLockedErr;
  if (!ValidData(theData, theLength)) return paramErr;
  const long index = slibFindMapRecord(map, theCriteria);
  if (index < 0) return SaveNewEntry(map, theCriteria, theData, theLength);
  return SaveOverEntry(map, UInt32(index), theData, theLength);
}

OSErr SaveMEntryHandle(SInt16 refNum, GRACompare theCriteria, Handle theData) {
  if (!theData) return paramErr;
  // Locked so that *theData stays in place while it is written; its earlier state is restored
  // afterwards.
  const SInt8 state = HGetState(theData);
  HLock(theData);
  const OSErr err = SaveMEntry(refNum, theCriteria, *theData, SInt32(GetHandleSize(theData)));
  HSetState(theData, state);
  return err;
}

OSErr DeleteMEntry(SInt16 refNum, GRACompare theCriteria) {
  FileMapHandle map = abcdefGetFileMap(refNum);
  if (!map || refNum == 0) return fnfErr;
  if ((**map).fileHeader.permissions & kMFileNoChangesMask) return kMFileLockedErr;
  const long index = slibFindMapRecord(map, theCriteria);
  if (index < 0) return kMEntryNotFoundErr;
  const MRAHeader record = Records(map)[index];
  // The file's bytes go first. If removing them fails, the map and the index are left untouched.
  if (OSErr err = slibCompressFile64(refNum, record.filePos, record.thisUnitLen)) return err;
  const UInt32 count = slibMapRecordCount(map);
  CompressHandle(reinterpret_cast<Handle>((**map).entries), UInt32(index * kRecordSize),
                 SInt32(kRecordSize));
  (**map).fileHeader.numEntries = count - 1;
  MapExtras& extras = Extras(map);
  // The index drops the same record, given its old map place and key, before the positions are
  // recomputed.
  if (extras.indexValid) extras.index.Erase(size_t(index), record.unitCompare);
  // Recomputes positions to close the gap and marks the map changed for close.
  abcdefUpdateFileMap(map);
  extras.packed = true;
  return noErr;
}
