/*
 * Starts the library and offers small shared helpers. InitSupportLib keeps the caller's data, sets
 * the text-drawing flags, fills the two pen patterns, loads the string table and seeds QuickDraw's
 * random numbers, in that order. The remaining routines stand alone: memory records that pair a
 * heap block with its requested size, zero-filling a handle, the edit-key test, a 'ppat' count
 * check and fetching a dialog item's control.
 */
#include "SupportLib/LibraryStart.h"

#include <cstdlib>
#include <cstring>

#include "SupportLib/StringFiles.h"
#include "SupportLib/WindowControl.h"
#include "toolbox/CoreFoundation.h"
#include "toolbox/Files.h"
#include "toolbox/Memory.h"
#include "toolbox/QDText.h"
#include "toolbox/Resources.h"
#include "toolbox/Time.h"

Pattern gBlackPat = {};
Pattern gGrayPat = {};

namespace {

// Backspace is listed twice, as the table has always held it.
constexpr unsigned char pEditKeys[7] = {0x08, 0x08, 0x1C, 0x1D, 0x1E, 0x1F, 0x7F};

// Loads "IndexedStrings" from the main bundle's resources as the
// application's string table.
OSStatus slibOpenStringFile() {
  // The URL is needed only to reach an FSRef, so it is released before the fork is opened.
  CFURLRef url =
      CFBundleCopyResourceURL(CFBundleGetMainBundle(), CFSTR("IndexedStrings"), nullptr, nullptr);
  if (!url) return kBadStringFileErr;
  FSRef ref;
  const Boolean found = CFURLGetFSRef(url, &ref);
  CFRelease(url);
  SInt16 fork = 0;
  // A missing resource URL, a failed conversion or a failed open all give kBadStringFileErr, and
  // no fork is left open.
  if (!found || FSOpenFork(&ref, 0, nullptr, fsRdPerm, &fork) != noErr) return kBadStringFileErr;
  SInt64 length = 0;
  // The loader's own status is passed through once the fork size is known; the fork is closed
  // whatever the outcome.
  OSStatus status = FSGetForkSize(fork, &length) == noErr ? slibLoadStringTable(fork, length)
                                                          : OSStatus(kBadStringFileErr);
  FSCloseFork(fork);
  return status;
}

}  // namespace

OSStatus InitSupportLib(UInt16, const SupportLibData* theData) {
  // With a null theData, slibTheData keeps whatever it held before.
  if (theData) slibTheData = *theData;
  SwapQDTextFlags(kQDUseCGTextRendering | kQDUseCGTextMetrics);
  InitPenPatterns();
  // The random seed is set even when the string table fails to load; that failure is only reported
  // afterwards.
  const OSStatus status = slibOpenStringFile();
  unsigned long now = 0;
  GetDateTime(&now);
  SetQDGlobalsRandomSeed(long(now));
  return status;
}

void InitPenPatterns() {
  GetQDGlobalsGray(&gGrayPat);
  GetQDGlobalsBlack(&gBlackPat);
}

void SetBlackPenPat() {
  Pattern black;
  // GetQDGlobalsBlack fills the local pattern and returns its address, so this does not depend on
  // gBlackPat having been set.
  PenPat(GetQDGlobalsBlack(&black));
}

// The record and the block come from two separate allocations. If the second fails, the first is
// freed, so a half-built record is never returned.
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

PixPatHandle GetIndPPat(SInt16 resID, SInt16 index) {
  Handle list = GetResource('ppat', resID);
  if (!list || !*list) return nullptr;
  HLock(list);
  // The resource is locked before this check, so it stays locked on this return too.
  if (GetHandleSize(list) < 2) return nullptr;
  const auto* bytes = reinterpret_cast<const UInt8*>(*list);
  // The count is big-endian: bytes 00 03 give 3, so index 3 yields a new pattern and index 4
  // yields null. The pattern returned is new and blank; the resource's bytes are not read into it.
  const SInt16 count = SInt16(UInt16(bytes[0] << 8 | bytes[1]));
  return count >= index ? NewPixPat() : nullptr;
}

ControlHandle SnatchHandle(DialogRef thebox, SInt16 theGetMenuItem) {
  DialogItemType kind = 0;
  Handle item = nullptr;
  Rect box;
  GetDialogItem(thebox, theGetMenuItem, &kind, &item, &box);
  // Only control and text items carry a control; a user item's handle is
  // its drawing procedure.
  if ((kind & ~itemDisable) == userItem) return nullptr;
  return reinterpret_cast<ControlHandle>(item);
}
