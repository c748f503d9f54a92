#pragma once
// Typed queries, counts and numbering on the map of an open mapped record
// file: entries by position among one type or among the records that pass a
// field-by-field filter, counting, collecting, renumbering, and numbers that
// no entry uses yet. All of them work on the map in memory; only the reads
// fetch entry bytes. Positions are 0-based and count only the records that
// pass the test in question, in map order.
//
// The type test: a record is of type T when its unitType equals T, and every
// record is of type "****"; a record stored with type "****" is of no other
// type. The filter test (CompareArray): for every flag set, the record's
// field equals the array's exactly ("****" is an ordinary value here); an
// array with no flag set passes every record.

#include "SupportFiles/MappedRecordFile.h"

struct CompareArray {
  Boolean isType;
  Boolean isC1;
  Boolean isC2;
  Boolean isC3;
  OSType unitType;
  UInt32 compare1;
  UInt32 compare2;
  UInt32 compare3;
};

// The record at position entryNum among the first numEntries records of type
// theType; output (optional) gets it. kMEntryNotFoundErr when there is none.
OSErr FindIndexedMEntry(MRAHandle start, SInt32 numEntries, OSType theType, MRAPtr* output,
                        UInt32 entryNum);

// A new handle with the bytes of the entry at `index` among those of
// theType, its key copied to theCriteria (optional); null when there is none
// or it cannot be read.
Handle ReadIndexedMEntry(SInt16 refNum, SInt32 index, OSType theType, GRACompare* theCriteria);

// Sets the file's mark at the entry at `which` among those of theType.
// kMEntryNotFoundErr when there is none, fnfErr for a file not open.
OSErr IndexToIndexedMEntry(SInt16 refNum, OSType theType, UInt32 which);

// As FindIndexedMEntry, counting the records that pass theComparators
// (theType is not consulted).
OSErr FindFullIndexedMEntry(MRAHandle start, SInt32 numEntries, OSType theType, MRAPtr* output,
                            UInt32 entryNum, CompareArray theComparators);

// Copies the key of the record at `which` among those passing the filter
// into theCriteria (when there is one and theCriteria is given).
void InfoFullIndexedMEntry(SInt16 refNum, UInt32 which, GRACompare* theCriteria,
                           CompareArray theComparators);

// As ReadIndexedMEntry, by position among the records passing the filter.
Handle ReadFullIndexedMEntry(SInt16 refNum, SInt32 index, OSType theType, GRACompare* theCriteria,
                             CompareArray theComparators);

// The number of records whose unitType equals theType exactly ("****" no
// wildcard); 0 for a file not open.
SInt32 CountMEntries(SInt16 refNum, OSType theType);

// The number of records that pass the filter; 0 for a file not open.
SInt32 CountFullMEntries(SInt16 refNum, CompareArray theComparators);

// A new handle holding copies of the records that pass the filter, in map
// order (empty when none does); null for a file not open or no memory.
MRAHandle CollectTypeEntries(SInt16 refNum, CompareArray theComparators);

// Gives the chosen criteria fields of every record of theType (every record
// for "****") its 1-based place in the whole map, and marks the map changed.
void ReIndexMEntries(SInt16 refNum, OSType theType, Boolean index1, Boolean index2, Boolean index3);

// A non-zero number drawn from Random, raised by 1 (skipping 0) until no
// record holds it in a criteria field whose flag is set.
UInt32 GetUniqueMID(SInt16 refNum, CompareArray theComparators);

// GetUniqueMID with no criteria field chosen: the first non-zero draw.
UInt32 GetQuickUniqueMID(SInt16 refNum, OSType theType);
