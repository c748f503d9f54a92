/*
 * Reads and writes an exact byte count at an absolute fork position, making a short transfer an
 * error, and flushes a fork.
 */
#include "SupportFiles/ForkIO.h"

OSErr slibReadAt(SInt16 refNum, SInt64 position, void* buffer, SInt64 count) {
  // Negative values are refused before the cast to the unsigned ByteCount.
  if (position < 0 || count < 0) return paramErr;
  ByteCount actual = 0;
  const OSErr err = FSReadFork(refNum, fsFromStart, position, ByteCount(count), buffer, &actual);
  if (err != noErr) return err;
  // A short read gives eofErr; a short write below gives ioErr.
  return actual == ByteCount(count) ? noErr : eofErr;
}

OSErr slibWriteAt(SInt16 refNum, SInt64 position, const void* buffer, SInt64 count) {
  if (position < 0 || count < 0) return paramErr;
  ByteCount actual = 0;
  const OSErr err = FSWriteFork(refNum, fsFromStart, position, ByteCount(count), buffer, &actual);
  if (err != noErr) return err;
  return actual == ByteCount(count) ? noErr : ioErr;
}

OSErr slibFlushFork(SInt16 refNum) {
  ParamBlockRec block{};
  block.ioParam.ioRefNum = refNum;
  return PBFlushFileSync(&block);
}
