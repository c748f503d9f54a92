#pragma once
// Byte ranges in handles: removing a range (CompressHandle), opening a gap
// (ExpandHandle), appending (AddToHandle) and copying (CopyHandle,
// CopyDataInHandle). Nothing is encoded despite the names: "compress" takes
// bytes out, "expand" puts room in. Every routine puts the handle's lock
// state back as it found it.
//
// Arguments outside the handle (an offset past its end, a range running past
// it, a negative size) are refused without touching any byte.

#include "toolbox/Types.h"

// Removes `remove` bytes at `offset`, moving the tail down and shrinking the
// handle. Nothing happens for a null handle or a range outside the handle.
void CompressHandle(Handle theHandle, UInt32 offset, SInt32 remove);

// Inserts `add` bytes at `offset` (their contents are whatever lay there) and
// announces " suspect routine in use " through DebugStr on every call. When
// the handle cannot grow in place it is replaced by a bigger copy, *theHandle
// then names the new one and *changed is true. memFullErr (-108) when no
// memory can be had, with the handle as it was; paramErr for arguments
// outside the handle.
OSErr ExpandHandle(Handle* theHandle, UInt32 offset, SInt32 add, Boolean* changed);

// Appends `newSize` bytes from `newData`. 0 changes nothing and gives noErr;
// the Memory Manager's error when the handle cannot grow (bytes unchanged);
// paramErr for a null handle, null data or a negative size.
OSErr AddToHandle(Handle theHandle, const void* newData, SInt32 newSize);

// A new handle holding a copy of inHand's bytes (the caller's), or null.
Handle CopyHandle(Handle inHand);

// Copies as many bytes as destHandle holds from the start of sourceHandle
// over the start of destHandle; no size changes. When the source is the
// shorter, only its bytes are copied.
void CopyDataInHandle(Handle sourceHandle, Handle destHandle);
