/*
 * Answers typed and filtered questions about an open file's map by walking its records in map
 * order with one scanning helper, Nth, given a test: the type test or the field filter. Scanners
 * given a handle are bounded by RecordsIn. Those given a reference number find the map through
 * abcdefGetFileMap and are bounded by slibMapRecordCount. Reads go through ReadRecord, which
 * copies the key out and then fetches the bytes. ReIndexMEntries alone writes keys, so it marks
 * the map changed and tells the map its keys moved.
 */
#include "SupportFiles/MappedRecordQueries.h"

#include <algorithm>
#include <unordered_set>

#include "toolbox/Memory.h"
#include "toolbox/Time.h"

namespace {

bool IsOfType(const MRAHeader& record, OSType theType) {
  return theType == kGRAWildcard || record.unitCompare.unitType == theType;
}

bool Passes(const MRAHeader& record, const CompareArray& filter) {
  const GRACompare& key = record.unitCompare;
  return (!filter.isType || key.unitType == filter.unitType) &&
         (!filter.isC1 || key.compare1 == filter.compare1) &&
         (!filter.isC2 || key.compare2 == filter.compare2) &&
         (!filter.isC3 || key.compare3 == filter.compare3);
}

// The records of the block, never more than it has room for.
Size RecordsIn(MRAHandle start, SInt32 numEntries) {
  // A null block or a count below 1 gives 0. Otherwise the result is the smaller of the count and
  // the records the block has room for: a 100-byte block holds 4 whole records, so numEntries 10
  // gives 4.
  if (!start || numEntries < 1) return 0;
  return std::min<Size>(numEntries,
                        GetHandleSize(reinterpret_cast<Handle>(start)) / Size(sizeof(MRAHeader)));
}

// The record at position `which` among those `test` takes, or null.
template <typename Test>
MRAPtr Nth(MRAHandle start, Size count, UInt32 which, Test test) {
  // Positions count only the records the test takes. With records A, B, A and a test for A, which
  // 1 is the third record, and which 2 gives null. The pointer returned points into the handle's
  // block.
  UInt32 seen = 0;
  for (Size i = 0; i < count; ++i) {
    if (!test((*start)[i])) continue;
    if (seen == which) return &(*start)[i];
    ++seen;
  }
  return nullptr;
}

template <typename Test>
MRAPtr NthInMap(SInt16 refNum, SInt32 which, Test test) {
  FileMapHandle map = abcdefGetFileMap(refNum);
  // A negative position finds nothing, so the UInt32 cast below never sees one.
  if (!map || which < 0) return nullptr;
  return Nth((**map).entries, slibMapRecordCount(map), UInt32(which), test);
}

Handle ReadRecord(SInt16 refNum, MRAPtr record, GRACompare* theCriteria) {
  if (!record) return nullptr;
  // The key is copied even when the read that follows fails.
  if (theCriteria) *theCriteria = record->unitCompare;
  return slibReadMapRecord(abcdefGetFileMap(refNum), *record);
}

UInt32 DrawCandidate() {
  const UInt32 first = UInt32(SInt32(Random()));
  const UInt32 second = UInt32(SInt32(Random()));
  // The product and the sum wrap modulo 2^32. Draws 1 and 2 give 65538. Draws 1 and -1 give 65536
  // + 0xFFFFFFFF, which wraps to 65535.
  return first * 65536u + second;
}

}  // namespace

OSErr FindIndexedMEntry(MRAHandle start, SInt32 numEntries, OSType theType, MRAPtr* output,
                        UInt32 entryNum) {
  MRAPtr found = Nth(start, RecordsIn(start, numEntries), entryNum,
                     [&](const MRAHeader& r) { return IsOfType(r, theType); });
  if (!found) return kMEntryNotFoundErr;
  if (output) *output = found;
  return noErr;
}

Handle ReadIndexedMEntry(SInt16 refNum, SInt32 index, OSType theType, GRACompare* theCriteria) {
  return ReadRecord(
      refNum, NthInMap(refNum, index, [&](const MRAHeader& r) { return IsOfType(r, theType); }),
      theCriteria);
}

OSErr IndexToIndexedMEntry(SInt16 refNum, OSType theType, UInt32 which) {
  FileMapHandle map = abcdefGetFileMap(refNum);
  // refNum 0 gives fnfErr, even though abcdefGetFileMap would take it as the earliest opened map,
  // since 0 names no fork whose mark could be set.
  if (!map || refNum == 0) return fnfErr;
  MRAPtr found = Nth((**map).entries, slibMapRecordCount(map), which,
                     [&](const MRAHeader& r) { return IsOfType(r, theType); });
  if (!found) return kMEntryNotFoundErr;
  // filePos is the entry's first byte, counted from the start of the fork.
  return FSSetForkPosition(refNum, fsFromStart, found->filePos);
}

// The OSType parameter is unnamed and never read: only the filter decides.
OSErr FindFullIndexedMEntry(MRAHandle start, SInt32 numEntries, OSType, MRAPtr* output,
                            UInt32 entryNum, CompareArray theComparators) {
  MRAPtr found = Nth(start, RecordsIn(start, numEntries), entryNum,
                     [&](const MRAHeader& r) { return Passes(r, theComparators); });
  if (!found) return kMEntryNotFoundErr;
  if (output) *output = found;
  return noErr;
}

void InfoFullIndexedMEntry(SInt16 refNum, UInt32 which, GRACompare* theCriteria,
                           CompareArray theComparators) {
  FileMapHandle map = abcdefGetFileMap(refNum);
  if (!map) return;
  MRAPtr found = Nth((**map).entries, slibMapRecordCount(map), which,
                     [&](const MRAHeader& r) { return Passes(r, theComparators); });
  // With no match, theCriteria keeps what it held.
  if (found && theCriteria) *theCriteria = found->unitCompare;
}

Handle ReadFullIndexedMEntry(SInt16 refNum, SInt32 index, OSType, GRACompare* theCriteria,
                             CompareArray theComparators) {
  return ReadRecord(
      refNum,
      NthInMap(refNum, index, [&](const MRAHeader& r) { return Passes(r, theComparators); }),
      theCriteria);
}

SInt32 CountMEntries(SInt16 refNum, OSType theType) {
  FileMapHandle map = abcdefGetFileMap(refNum);
  const UInt32 count = slibMapRecordCount(map);
  SInt32 n = 0;
  for (UInt32 i = 0; i < count; ++i)
    if ((*(**map).entries)[i].unitCompare.unitType == theType) ++n;
  return n;
}

SInt32 CountFullMEntries(SInt16 refNum, CompareArray theComparators) {
  FileMapHandle map = abcdefGetFileMap(refNum);
  const UInt32 count = slibMapRecordCount(map);
  SInt32 n = 0;
  for (UInt32 i = 0; i < count; ++i)
    if (Passes((*(**map).entries)[i], theComparators)) ++n;
  return n;
}

MRAHandle CollectTypeEntries(SInt16 refNum, CompareArray theComparators) {
  FileMapHandle map = abcdefGetFileMap(refNum);
  if (!map) return nullptr;
  const SInt32 passing = CountFullMEntries(refNum, theComparators);
  // The count comes first so the handle has exactly the size needed; when no record passes, the
  // handle has zero length. The fill below uses the same filter on the same map, so n never
  // reaches past the handle.
  auto collected = reinterpret_cast<MRAHandle>(NewHandle(Size(passing) * Size(sizeof(MRAHeader))));
  if (!collected) return nullptr;
  const UInt32 count = slibMapRecordCount(map);
  SInt32 n = 0;
  for (UInt32 i = 0; i < count; ++i)
    if (Passes((*(**map).entries)[i], theComparators)) (*collected)[n++] = (*(**map).entries)[i];
  return collected;
}

void ReIndexMEntries(SInt16 refNum, OSType theType, Boolean index1, Boolean index2,
                     Boolean index3) {
  FileMapHandle map = abcdefGetFileMap(refNum);
  if (!map) return;
  const UInt32 count = slibMapRecordCount(map);
  for (UInt32 i = 0; i < count; ++i) {
    GRACompare& key = (*(**map).entries)[i].unitCompare;
    if (theType != kGRAWildcard && key.unitType != theType) continue;
    // i + 1 is the place in the whole map, not the place among the type. With types A, B, A and
    // theType A, the two A records get 1 and 3.
    if (index1) key.compare1 = i + 1;
    if (index2) key.compare2 = i + 1;
    if (index3) key.compare3 = i + 1;
  }
  (**map).flags |= kFileMapChangedMask;
  slibMapKeysChanged(map);
}

UInt32 GetUniqueMID(SInt16 refNum, CompareArray theComparators) {
  UInt32 candidate = DrawCandidate();
  while (candidate == 0) candidate = DrawCandidate();
  FileMapHandle map = abcdefGetFileMap(refNum);
  // With no map, or with no criteria field chosen, nothing is checked and the draw stands.
  if (!map || !(theComparators.isC1 || theComparators.isC2 || theComparators.isC3))
    return candidate;
  // Every number the chosen fields use; the candidate then climbs past them.
  const UInt32 count = slibMapRecordCount(map);
  std::unordered_set<UInt32> used;
  used.reserve(count * 2);
  for (UInt32 i = 0; i < count; ++i) {
    const GRACompare& key = (*(**map).entries)[i].unitCompare;
    if (theComparators.isC1) used.insert(key.compare1);
    if (theComparators.isC2) used.insert(key.compare2);
    if (theComparators.isC3) used.insert(key.compare3);
  }
  while (candidate == 0 || used.count(candidate)) ++candidate;
  return candidate;
}

UInt32 GetQuickUniqueMID(SInt16 refNum, OSType theType) {
  // Only isType is set, so GetUniqueMID checks no field, and theType has no effect on the number.
  CompareArray typeOnly{};
  typeOnly.isType = true;
  typeOnly.unitType = theType;
  return GetUniqueMID(refNum, typeOnly);
}
