#pragma once
// Reading and writing whole runs of bytes of an open fork at 64-bit
// positions, and the big-endian integers of the library's file formats.
// Internal to the files area.

#include "toolbox/Files.h"
#include "toolbox/Types.h"

// Reads exactly `count` bytes at `position` (the fork's mark ends behind
// them). eofErr when the fork ends first, or the File Manager's error.
OSErr slibReadAt(SInt16 refNum, SInt64 position, void* buffer, SInt64 count);

// Writes `count` bytes at `position` (the mark ends behind them); the File
// Manager's error, or ioErr when fewer bytes were written.
OSErr slibWriteAt(SInt16 refNum, SInt64 position, const void* buffer, SInt64 count);

// Flushes the fork's bytes to the disk.
OSErr slibFlushFork(SInt16 refNum);

// The big-endian 32-bit value at `bytes`.
inline UInt32 slibGet32(const UInt8* bytes) {
  return UInt32(bytes[0]) << 24 | UInt32(bytes[1]) << 16 | UInt32(bytes[2]) << 8 | bytes[3];
}

// Stores `value` big-endian at `bytes` (four bytes).
inline void slibPut32(UInt8* bytes, UInt32 value) {
  bytes[0] = UInt8(value >> 24);
  bytes[1] = UInt8(value >> 16);
  bytes[2] = UInt8(value >> 8);
  bytes[3] = UInt8(value);
}

// The largest position an entry of the record files may end at: offsets and
// lengths on disk are 32-bit.
constexpr SInt64 kLargestRecordFileEnd = 0xFFFFFFFFll;
