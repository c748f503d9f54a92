#pragma once
// The Memory Manager: relocatable blocks (handles), non-relocatable blocks
// (pointers), lock and purge state, block moves and the status of the last
// call.
//
// A Handle points at a master pointer that points at the block. A block
// moves only while its handle is unlocked, and only inside SetHandleSize;
// nothing compacts or purges the heap behind the caller's back. The purgeable
// bit is kept and reported but no block is ever purged, so an "empty" handle
// (a null master pointer) never arises here. Left out: zones, the temporary
// heap, grow-zone procedures, EmptyHandle/ReallocateHandle and RecoverHandle.
//
// Every call sets the status that MemError reports: noErr, memFullErr (-108)
// when memory is refused, nilHandleErr (-109) for a null handle, paramErr
// (-50) for a negative size or a null pointer, memLockedErr (-117) for a
// locked block that would have to move. A refused call changes nothing.

#include "toolbox/Types.h"

// The handle state bits of HGetState and HSetState.
enum : SInt8 {
  kHandleLockedMask = SInt8(0x80),
  kHandlePurgeableMask = 0x40,
  kHandleResourceMask = 0x20,
};

// The status of the most recent Memory Manager call.
OSErr MemError();

// --- Handles ---------------------------------------------------------------

// A new unlocked handle of `byteCount` bytes (0 is allowed and gives a real
// handle); its contents are undefined. Null on refusal or a negative size.
Handle NewHandle(Size byteCount);

// As NewHandle, with every byte zero.
Handle NewHandleClear(Size byteCount);

// Releases the handle and its block, locked or not; null does nothing (nilHandleErr).
void DisposeHandle(Handle h);

// The logical size of the block; 0 for a null handle.
Size GetHandleSize(Handle h);

// Resizes the block, keeping the first min(old, new) bytes and the handle's
// state. A locked block is resized only where it stands (a locked block that
// shrinks keeps its room, so it can grow back); when that is not possible, or
// memory is refused, the handle is left exactly as it was (memFullErr).
void SetHandleSize(Handle h, Size newSize);

// Lock and unlock: a locked block never moves.
void HLock(Handle h);
// The block may move again.
void HUnlock(Handle h);

// The state bits (kHandle...Mask) of the handle, 0 for null; HSetState puts
// them back.
SInt8 HGetState(Handle h);
void HSetState(Handle h, SInt8 flags);

// Mark the block purgeable or not (it is never actually purged).
void HPurge(Handle h);
void HNoPurge(Handle h);

// Mark the block as a resource or not (the Resource Manager's bit).
void HSetRBit(Handle h);
// Clears the resource bit.
void HClrRBit(Handle h);

// Moves the block to the top of the heap: a no-op for an unlocked block here;
// a locked block gives memLockedErr.
void MoveHHi(Handle h);

// Replaces *theHndl with a new unlocked handle holding a copy of its bytes.
// On failure returns the error and leaves *theHndl as it was.
OSErr HandToHand(Handle* theHndl);

// Makes *dstHndl a new handle holding `size` bytes copied from `srcPtr`. On
// failure returns the error and sets *dstHndl to null.
OSErr PtrToHand(const void* srcPtr, Handle* dstHndl, long size);

// --- Pointers --------------------------------------------------------------

// A new non-relocatable block of `byteCount` bytes (undefined contents, or
// zeros for NewPtrClear); null on refusal or a negative size.
Ptr NewPtr(Size byteCount);
Ptr NewPtrClear(Size byteCount);

// Releases a block from NewPtr; null does nothing (paramErr).
void DisposePtr(Ptr p);

// The size the block was made with; 0 for null.
Size GetPtrSize(Ptr p);

// --- Moving bytes ----------------------------------------------------------

// Copies `byteCount` bytes; the ranges may overlap. Nothing for 0 or less.
void BlockMove(const void* srcPtr, void* destPtr, Size byteCount);
void BlockMoveData(const void* srcPtr, void* destPtr, Size byteCount);
