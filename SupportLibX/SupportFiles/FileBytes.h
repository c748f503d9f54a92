#pragma once
// Byte ranges in open files: removing a range (CompressFile) and opening a
// gap (ExpandFile), moving every byte behind it. Nothing is encoded despite
// the names.
//
// The bytes behind the edited place (the tail) wait in a holding place while
// the file changes: one memory block of the tail's size when one can be had
// (the common case: one read, one write), otherwise a temporary file made for
// the purpose, filled and emptied through a transfer buffer of 16384 bytes or,
// when memory is that short, the largest of 15360, 14336, ... 1024 bytes that
// can be had. A tail of more than 8 MiB instead moves within the file a
// megabyte at a time, when that buffer can be had (an insert that fails
// part-way moves the pieces back). The watch cursor shows meanwhile. On every exit the buffer is
// released, the temporary file closed and deleted and the cursor put back.
// The fork's mark is left where the last write ended.
//
// Results: noErr; kNoEditBufferErr when neither the tail's block nor a
// 1024-byte transfer buffer can be had; paramErr for a range outside the file
// or a negative count; otherwise the File Manager's error as it comes. When
// lengthening the file or writing the tail back fails, ExpandFile puts the
// tail back where it was and the file's old length, so the file is as before.

#include "toolbox/Types.h"

constexpr OSErr kNoEditBufferErr = -9090;

// Removes `compressBy` bytes at `fromByte`, shortening the file by as much.
OSErr CompressFile(SInt16 refNum, SInt32 fromByte, SInt32 compressBy);

// Inserts `expandBy` bytes at `fromByte`, lengthening the file by as much.
// The new bytes hold what lay there before (the start of the old tail, or
// what lengthening gave); callers write over them.
OSErr ExpandFile(SInt16 refNum, SInt32 fromByte, SInt32 expandBy);

// The same with 64-bit positions, for files past 2 GiB.
OSErr slibCompressFile64(SInt16 refNum, SInt64 fromByte, SInt64 compressBy);
OSErr slibExpandFile64(SInt16 refNum, SInt64 fromByte, SInt64 expandBy);
