/*
 * Edits a handle's contents in place: it removes a byte range, opens a gap, appends data,
 * duplicates the handle or copies one handle's bytes into another. Routines that resize save the
 * lock state with HGetState, unlock so SetHandleSize may move the block, and restore the state
 * afterwards.
 */
#include "SupportLib/HandleBytes.h"

#include "SupportLib/DebugMessage.h"
#include "toolbox/Memory.h"

void CompressHandle(Handle theHandle, UInt32 offset, SInt32 remove) {
  if (!theHandle || remove < 0) return;
  const Size size = GetHandleSize(theHandle);
  // Rejects an offset past the end or a range beyond it. Example: size 10, offset 2, remove 3
  // moves bytes 5..9 to 2..6 and leaves 7 bytes.
  if (Size(offset) > size || Size(remove) > size - Size(offset)) return;
  const SInt8 state = HGetState(theHandle);
  HLock(theHandle);
  const Size tail = size - (Size(offset) + remove);
  if (tail > 0) BlockMoveData(*theHandle + offset + remove, *theHandle + offset, tail);
  HUnlock(theHandle);
  SetHandleSize(theHandle, size - remove);
  HSetState(theHandle, state);
}

OSErr ExpandHandle(Handle* theHandle, UInt32 offset, SInt32 add, Boolean* changed) {
  if (changed) *changed = false;
  // The debug message is sent on every call, before any argument is checked.
  slibDebugMessage(" suspect routine in use ");
  if (!theHandle || !*theHandle || add < 0) return paramErr;
  Handle h = *theHandle;
  const Size size = GetHandleSize(h);
  if (Size(offset) > size) return paramErr;
  const SInt8 state = HGetState(h);
  HUnlock(h);
  const Size tail = size - Size(offset);

  SetHandleSize(h, size + add);
  if (MemError() != noErr) {
    // If resizing in place fails, the contents move to a new, larger handle. The old one is
    // disposed, and *theHandle and *changed tell the caller.
    Handle bigger = NewHandle(size + add);
    if (!bigger) {
      HSetState(h, state);
      return memFullErr;
    }
    BlockMoveData(*h, *bigger, size);
    DisposeHandle(h);
    h = bigger;
    *theHandle = h;
    if (changed) *changed = true;
  }
  HLock(h);
  // The tail moves up by add bytes, leaving a gap of add bytes at offset whose contents are not
  // set.
  if (tail > 0) BlockMoveData(*h + offset, *h + offset + add, tail);
  HSetState(h, state);
  return MemError();
}

OSErr AddToHandle(Handle theHandle, const void* newData, SInt32 newSize) {
  if (newSize == 0) return noErr;
  if (!theHandle || !newData || newSize < 0) return paramErr;
  const Size oldSize = GetHandleSize(theHandle);
  const SInt8 state = HGetState(theHandle);
  HUnlock(theHandle);
  SetHandleSize(theHandle, oldSize + newSize);
  // On failure the handle keeps its old size and lock state.
  if (const OSErr err = MemError(); err != noErr) {
    HSetState(theHandle, state);
    return err;
  }
  BlockMoveData(newData, *theHandle + oldSize, newSize);
  HSetState(theHandle, state);
  return noErr;
}

Handle CopyHandle(Handle inHand) {
  if (!inHand) return nullptr;
  Handle copy = inHand;
  // HandToHand replaces copy with a new handle holding the same bytes, and the caller owns it.
  return HandToHand(&copy) == noErr ? copy : nullptr;
}

void CopyDataInHandle(Handle sourceHandle, Handle destHandle) {
  if (!sourceHandle || !destHandle) return;
  // Copies only as many bytes as the smaller handle holds, and neither handle is resized.
  Size count = GetHandleSize(destHandle);
  if (GetHandleSize(sourceHandle) < count) count = GetHandleSize(sourceHandle);
  BlockMoveData(*sourceHandle, *destHandle, count);
}
