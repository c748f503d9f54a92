#pragma once
// Apple Event Manager, the data model only: descriptors and descriptor lists,
// as file dialogs hand back the items the user chose.
//
// Covers: making and disposing descriptors (AECreateDesc, AEDisposeDesc),
// reading their data (AEGetDescDataSize, AEGetDescData), lists of
// descriptors (AECreateList, AEPutPtr, AECountItems, AEGetNthPtr) and the
// coercions between the three kinds of file item: an FSSpec (typeFSS), an
// FSRef (typeFSRef) and a file URL (typeFileURL, the URL's UTF-8 text).
// Leaves out: Apple events themselves (sending, receiving, handlers),
// records and keyword parameters, factored lists, nested lists, coercion
// handlers of the application, and every coercion but those of file items.
//
// A descriptor owns its data; AEDisposeDesc releases it and leaves a null
// descriptor (typeNull, no data). Items of a list are numbered from 1.

#include "toolbox/Types.h"

using DescType = FourCharCode;
using AEKeyword = FourCharCode;

enum : DescType {
  typeNull = 'null',
  typeWildCard = '****',
  typeAEList = 'list',
  typeFSS = 'fss ',
  typeFSRef = 'fsrf',
  typeFileURL = 'furl',
  typeChar = 'TEXT',
  typeUTF8Text = 'utf8',
};

// The data of a descriptor belongs to the Apple Event Manager; callers reach
// it through the calls below only.
struct AEDescData;
using AEDataStorage = AEDescData*;

struct AEDesc {
  DescType descriptorType;
  AEDataStorage dataHandle;
};
using AEDescList = AEDesc;
using AEDescPtr = AEDesc*;

enum : OSErr {
  errAECoercionFail = -1700,   // the data cannot be had in the type asked for
  errAEDescNotFound = -1701,   // no such descriptor
  errAEWrongDataType = -1703,  // the descriptor is of the wrong kind
  errAENotAEDesc = -1704,      // not a descriptor (a null one where data is needed)
  errAEBadListItem = -1705,    // a list item could not be made or read
  errAEIllegalIndex = -1719,   // an item number outside the list
};

// Makes `theDesc` a null descriptor (typeNull, no data). Call it before the
// first use of a descriptor that may be disposed without having been made.
void AEInitializeDesc(AEDesc* theDesc);

// Makes a descriptor of `typeCode` holding a copy of `dataSize` bytes.
// paramErr for a null result, a negative size or null data with a size;
// memFullErr when memory is short (result a null descriptor).
OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result);

// Releases the descriptor's data (a list's items too) and makes it a null
// descriptor. Null descriptors and null pointers are fine.
OSErr AEDisposeDesc(AEDesc* theAEDesc);

// The number of data bytes of a descriptor (0 for null or a null descriptor),
// and a copy of at most `maximumSize` of them into `dataPtr`.
Size AEGetDescDataSize(const AEDesc* theAEDesc);
OSErr AEGetDescData(const AEDesc* theAEDesc, void* dataPtr, Size maximumSize);

// Makes an empty list. Factoring and records are not kept: a non-zero
// factoredSize or isRecord gives paramErr.
OSErr AECreateList(const void* factoringPtr, Size factoredSize, Boolean isRecord,
                   AEDescList* resultList);

// Puts `dataSize` bytes of type `typeCode` as item `index` of the list: an
// index of 0 or one past the end appends, an index within the list replaces
// that item. errAEWrongDataType when `theAEDescList` is not a list,
// errAEIllegalIndex for other indexes, memFullErr when memory is short.
OSErr AEPutPtr(AEDescList* theAEDescList, long index, DescType typeCode, const void* dataPtr,
               Size dataSize);

// The number of items of a list. errAEWrongDataType when it is not a list.
OSErr AECountItems(const AEDescList* theAEDescList, long* theCount);

// Copies item `index` of the list, in `desiredType` (typeWildCard for its own
// type), into `dataPtr`: at most `maximumSize` bytes, with the item's whole
// size in *actualSize and its type in *typeCode (either may be null).
// theAEKeyword, when given, is set to typeWildCard (list items have none).
// errAEIllegalIndex for an index outside the list, errAECoercionFail when the
// item cannot be had in that type, errAEWrongDataType when it is not a list.
OSErr AEGetNthPtr(const AEDescList* theAEDescList, long index, DescType desiredType,
                  AEKeyword* theAEKeyword, DescType* typeCode, void* dataPtr, Size maximumSize,
                  Size* actualSize);

// --- Platform extensions -----------------------------------------------------
// Not toolbox calls: how the platform's file dialogs fill their replies.

// Puts the item at the UTF-8 POSIX path `utf8Path` (absolute) into the list
// as a file URL item, as AEPutPtr with typeFileURL. paramErr for a path no
// file URL can carry (empty, relative or not valid UTF-8).
OSErr AEPutFilePath(AEDescList* theAEDescList, long index, const char* utf8Path);
