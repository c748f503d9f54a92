#include "SupportLib/LibraryStart.h"

#include <cstdlib>
#include <cstring>

#include "toolbox/Memory.h"

Pattern gBlackPat = {};
Pattern gGrayPat = {};

namespace {

// Backspace is listed twice, as the table has always held it.
constexpr unsigned char pEditKeys[7] = {0x08, 0x08, 0x1C, 0x1D, 0x1E, 0x1F, 0x7F};

}  // namespace

void InitPenPatterns() {
  GetQDGlobalsGray(&gGrayPat);
  GetQDGlobalsBlack(&gBlackPat);
}

void SetBlackPenPat() {
  Pattern black;
  PenPat(GetQDGlobalsBlack(&black));
}

slibPtr mymalloc(SInt32 inSize) {
  if (inSize < 0) return nullptr;
  auto* record = static_cast<slibMemRecord*>(std::malloc(sizeof(slibMemRecord)));
  if (!record) return nullptr;
  record->size = inSize;
  // A zero-byte block is still a block of its own, never null.
  record->thePointer = std::malloc(inSize > 0 ? size_t(inSize) : 1);
  if (!record->thePointer) {
    std::free(record);
    return nullptr;
  }
  return record;
}

void myfree(slibPtr thePtr) {
  if (!thePtr) return;
  std::free(thePtr->thePointer);
  std::free(thePtr);
}

void FillWithZeros(Handle theHandle) {
  if (!theHandle || !*theHandle) return;
  const Size size = GetHandleSize(theHandle);
  if (size > 0) std::memset(*theHandle, 0, size_t(size));
}

Boolean IsEditKey(char theKey) {
  for (unsigned char key : pEditKeys)
    if (static_cast<unsigned char>(theKey) == key) return true;
  return false;
}
