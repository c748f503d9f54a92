/*
 * Keeps Apple Event descriptors as heap AEDescData objects reached through dataHandle. A plain
 * descriptor uses the byte vector and a list uses the item vector. Creating calls reset the result
 * first, and disposal deletes the data and resets the descriptor to null. List indexes start at 1:
 * AEPutPtr appends at 0 or at count+1 and replaces in between. AEGetNthPtr converts between file
 * item kinds through CoerceFileItem when another type is asked for, and copies only up to the
 * caller's maximum while reporting the full length.
 */
#include <cstring>
#include <new>
#include <vector>

#include "appleevents/FileItems.h"
#include "toolbox/AEDataModel.h"

// A descriptor's data: its bytes, or for a list its items.
struct AEDescData {
  // One list entry, holding its own type and its own copy of the bytes it was put with.
  struct Item {
    DescType type;
    std::vector<UInt8> bytes;
  };
  std::vector<UInt8> bytes;
  std::vector<Item> items;
};

namespace {

// A typeAEList descriptor whose dataHandle is null does not count as a list, so the list calls
// answer errAEWrongDataType for it.
bool IsList(const AEDesc* desc) {
  return desc && desc->descriptorType == typeAEList && desc->dataHandle;
}

}  // namespace

void AEInitializeDesc(AEDesc* theDesc) {
  if (!theDesc) return;
  theDesc->descriptorType = typeNull;
  theDesc->dataHandle = nullptr;
}

OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result) {
  if (!result) return paramErr;
  // Resetting before the argument checks means any failure leaves the result as a null descriptor
  // rather than stale data.
  AEInitializeDesc(result);
  // A zero size with a null pointer is accepted and gives an empty descriptor.
  if (dataSize < 0 || (dataSize > 0 && !dataPtr)) return paramErr;
  try {
    auto* data = new AEDescData;
    const auto* bytes = static_cast<const UInt8*>(dataPtr);
    data->bytes.assign(bytes, bytes + dataSize);
    result->descriptorType = typeCode;
    result->dataHandle = data;
  } catch (const std::bad_alloc&) {
    return memFullErr;
  }
  return noErr;
}

OSErr AEDisposeDesc(AEDesc* theAEDesc) {
  if (!theAEDesc) return noErr;
  // Deleting a null dataHandle does nothing, so disposing an empty descriptor succeeds.
  delete theAEDesc->dataHandle;
  AEInitializeDesc(theAEDesc);
  return noErr;
}

Size AEGetDescDataSize(const AEDesc* theAEDesc) {
  if (!theAEDesc || !theAEDesc->dataHandle) return 0;
  return Size(theAEDesc->dataHandle->bytes.size());
}

OSErr AEGetDescData(const AEDesc* theAEDesc, void* dataPtr, Size maximumSize) {
  if (!theAEDesc || !theAEDesc->dataHandle) return errAENotAEDesc;
  if (maximumSize < 0 || (maximumSize > 0 && !dataPtr)) return paramErr;
  const std::vector<UInt8>& bytes = theAEDesc->dataHandle->bytes;
  // The copy is cut to maximumSize without saying so: 10 stored bytes with a maximum of 4 give the
  // first 4, and the caller learns the full size from AEGetDescDataSize.
  size_t count = std::min(bytes.size(), size_t(maximumSize));
  if (count) std::memcpy(dataPtr, bytes.data(), count);
  return noErr;
}

OSErr AECreateList(const void* /*factoringPtr*/, Size factoredSize, Boolean isRecord,
                   AEDescList* resultList) {
  if (!resultList) return paramErr;
  AEInitializeDesc(resultList);
  // Only plain lists are made; factored lists and records are refused with paramErr.
  if (factoredSize != 0 || isRecord) return paramErr;
  auto* data = new (std::nothrow) AEDescData;
  if (!data) return memFullErr;
  resultList->descriptorType = typeAEList;
  resultList->dataHandle = data;
  return noErr;
}

OSErr AEPutPtr(AEDescList* theAEDescList, long index, DescType typeCode, const void* dataPtr,
               Size dataSize) {
  if (!IsList(theAEDescList)) return errAEWrongDataType;
  if (dataSize < 0 || (dataSize > 0 && !dataPtr)) return paramErr;
  std::vector<AEDescData::Item>& items = theAEDescList->dataHandle->items;
  // With 2 items, index 0 or 3 appends, 1 or 2 replaces, and 4 or a negative index gives
  // errAEIllegalIndex.
  if (index < 0 || size_t(index) > items.size() + 1) return errAEIllegalIndex;
  try {
    const auto* bytes = static_cast<const UInt8*>(dataPtr);
    // The item is built before the list is touched, so running out of memory while copying leaves
    // the list as it was.
    AEDescData::Item item{typeCode, std::vector<UInt8>(bytes, bytes + dataSize)};
    if (index == 0 || size_t(index) == items.size() + 1)
      items.push_back(std::move(item));
    else
      items[size_t(index) - 1] = std::move(item);
  } catch (const std::bad_alloc&) {
    return memFullErr;
  }
  return noErr;
}

OSErr AECountItems(const AEDescList* theAEDescList, long* theCount) {
  if (!theCount) return paramErr;
  if (!IsList(theAEDescList)) return errAEWrongDataType;
  *theCount = long(theAEDescList->dataHandle->items.size());
  return noErr;
}

OSErr AEGetNthPtr(const AEDescList* theAEDescList, long index, DescType desiredType,
                  AEKeyword* theAEKeyword, DescType* typeCode, void* dataPtr, Size maximumSize,
                  Size* actualSize) {
  if (!IsList(theAEDescList)) return errAEWrongDataType;
  if (maximumSize < 0 || (maximumSize > 0 && !dataPtr)) return paramErr;
  const std::vector<AEDescData::Item>& items = theAEDescList->dataHandle->items;
  if (index < 1 || size_t(index) > items.size()) return errAEIllegalIndex;
  const AEDescData::Item& item = items[size_t(index) - 1];

  DescType givenType = item.type;
  std::vector<UInt8> coerced;
  const std::vector<UInt8>* bytes = &item.bytes;
  // The wildcard or the stored type returns the stored bytes. Any other type is converted into a
  // local vector, and typeCode then reports the asked-for type.
  if (desiredType != typeWildCard && desiredType != item.type) {
    if (!CoerceFileItem(item.type, item.bytes, desiredType, coerced)) return errAECoercionFail;
    givenType = desiredType;
    bytes = &coerced;
  }

  size_t count = std::min(bytes->size(), size_t(maximumSize));
  if (count) std::memcpy(dataPtr, bytes->data(), count);
  // List items carry no keyword, so the wildcard is reported.
  if (theAEKeyword) *theAEKeyword = typeWildCard;
  if (typeCode) *typeCode = givenType;
  // The full size may exceed maximumSize, which lets the caller see that the copy was cut short.
  if (actualSize) *actualSize = Size(bytes->size());
  return noErr;
}

OSErr AEPutFilePath(AEDescList* theAEDescList, long index, const char* utf8Path) {
  if (!utf8Path) return paramErr;
  std::vector<UInt8> text;
  try {
    // Only an absolute path is accepted. Its URL text is stored as a typeFileURL item, so
    // AEPutPtr's index rules apply.
    if (!FileURLTextOfPath(utf8Path, text)) return paramErr;
  } catch (const std::bad_alloc&) {
    return memFullErr;
  }
  return AEPutPtr(theAEDescList, index, typeFileURL, text.data(), Size(text.size()));
}
