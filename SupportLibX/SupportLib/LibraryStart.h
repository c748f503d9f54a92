#pragma once
// The library's start-up and the small shared pieces it sets up or offers:
// the two library-wide pen patterns, sized memory records, zero-filling a
// block, and the table of editing keys.

#include "toolbox/Controls.h"
#include "toolbox/Dialogs.h"
#include "toolbox/QDPixPats.h"
#include "toolbox/QuickDraw.h"

// Library-wide pen patterns: all zero until InitPenPatterns, then solid
// black and 50% grey.
extern Pattern gBlackPat;
extern Pattern gGrayPat;

// A sized memory block: its address and the size the caller asked for.
struct slibMemRecord {
  void* thePointer;
  SInt32 size;
};
using slibPtr = slibMemRecord*;

struct SupportLibData;

// The library's start-up, to be called once before its other routines:
// keeps a copy of *theData in slibTheData, switches text drawing to the
// anti-aliased renderer and its metrics (flags 6), sets the pen patterns,
// loads the application's string table from "IndexedStrings" in the main
// bundle's resources, and seeds QuickDraw's random numbers with the time.
// The string table's status, as slibOpenStringFile gives it: 0, the
// look-up's error when the file is missing (fnfErr), kBadStringFileErr when
// it is unreadable, kNoStringsErr when memory is refused. `flags` is not
// consulted.
OSStatus InitSupportLib(UInt16 flags, const SupportLibData* theData);

// Copies the standard black and grey patterns into gBlackPat and gGrayPat.
void InitPenPatterns();

// Makes the current port's pen pattern solid black.
void SetBlackPenPat();

// A new blank pixel pattern when 'ppat' `resID` exists and its leading
// count (a big-endian 16-bit number) is at least `index`; none otherwise,
// or when the resource is too short to hold the count. The resource is
// left pinned.
PixPatHandle GetIndPPat(SInt16 resID, SInt16 index);

// The control of dialog item `theGetMenuItem` (null when the item has none).
ControlHandle SnatchHandle(DialogRef thebox, SInt16 theGetMenuItem);

// A new record and a block of inSize bytes from the general heap; null when
// either cannot be had (or inSize is negative). Free it with myfree.
slibPtr mymalloc(SInt32 inSize);

// Frees the record's block and the record; null does nothing.
void myfree(slibPtr thePtr);

// Sets every byte of the movable block to 0; its size stays. Null or empty
// blocks are left alone.
void FillWithZeros(Handle theHandle);

// True for the editing keys: backspace (0x08), the four arrows (0x1C-0x1F)
// and forward delete (0x7F).
Boolean IsEditKey(char theKey);
