#include "SupportFiles/FileBytes.h"

#include <algorithm>
#include <climits>

#include "SupportFiles/ForkIO.h"
#include "SupportFiles/TempFiles.h"
#include "SupportLib/WaitCursor.h"
#include "toolbox/Files.h"
#include "toolbox/Memory.h"

namespace {

constexpr Size kLargestTransfer = 16384;
constexpr Size kSmallestTransfer = 1024;
constexpr Size kTransferStep = 1024;

// Where the tail waits while the file around it changes.
class TailHolder {
 public:
  TailHolder() = default;
  TailHolder(const TailHolder&) = delete;
  TailHolder& operator=(const TailHolder&) = delete;
  ~TailHolder() {
    if (mBuffer) DisposePtr(mBuffer);
    if (mTempRefNum) KillTempFile(mTempRefNum);
  }

  // A block of the tail's size, or else a transfer buffer and a temporary file.
  OSErr Take(SInt64 tailSize) {
    mTailSize = tailSize;
    if (tailSize <= 0) return noErr;
    if (Ptr whole = NewPtr(Size(tailSize))) {
      mBuffer = whole;
      mBufferSize = Size(tailSize);
      return noErr;
    }
    for (Size size = kLargestTransfer; size >= kSmallestTransfer && !mBuffer;
         size -= kTransferStep) {
      mBuffer = NewPtr(size);
      mBufferSize = size;
    }
    if (!mBuffer) return kNoEditBufferErr;
    const SInt32 reserve = SInt32(std::min<SInt64>(tailSize, INT32_MAX));
    const OSErr err = CreateTempFile(reserve, &mTempRefNum, nullptr, 0, 0, nullptr);
    if (err != noErr) mTempRefNum = 0;
    return err;
  }

  // Copies the tail from `position` of the file into the holding place.
  OSErr Fill(SInt16 refNum, SInt64 position) const {
    if (!mTempRefNum) return slibReadAt(refNum, position, mBuffer, mTailSize);
    return Transfer(refNum, position, mTempRefNum, 0);
  }

  // Copies the tail from the holding place to `position` of the file.
  OSErr Empty(SInt16 refNum, SInt64 position) const {
    if (!mTempRefNum) return slibWriteAt(refNum, position, mBuffer, mTailSize);
    return Transfer(mTempRefNum, 0, refNum, position);
  }

 private:
  // The tail in chunks of the buffer's size, landing in order.
  OSErr Transfer(SInt16 from, SInt64 fromPos, SInt16 to, SInt64 toPos) const {
    for (SInt64 done = 0; done < mTailSize;) {
      const SInt64 chunk = std::min<SInt64>(mBufferSize, mTailSize - done);
      if (OSErr err = slibReadAt(from, fromPos + done, mBuffer, chunk)) return err;
      if (OSErr err = slibWriteAt(to, toPos + done, mBuffer, chunk)) return err;
      done += chunk;
    }
    return noErr;
  }

  Ptr mBuffer = nullptr;
  Size mBufferSize = 0;
  SInt16 mTempRefNum = 0;
  SInt64 mTailSize = 0;
};

// Large tails move within the file itself, a piece at a time through one
// buffer, instead of through a block of the tail's size: the same bytes land
// in the same places, without first taking and touching a gigabyte of
// memory.
constexpr SInt64 kInPlaceTail = SInt64(8) << 20;
constexpr Size kInPlacePiece = Size(1) << 20;

// Copies `count` bytes from `from` down to `to` (to < from), lowest first.
OSErr MoveDown(SInt16 refNum, SInt64 from, SInt64 to, SInt64 count, Ptr buffer) {
  for (SInt64 done = 0; done < count;) {
    const SInt64 piece = std::min<SInt64>(kInPlacePiece, count - done);
    if (OSErr err = slibReadAt(refNum, from + done, buffer, piece)) return err;
    if (OSErr err = slibWriteAt(refNum, to + done, buffer, piece)) return err;
    done += piece;
  }
  return noErr;
}

// Opens the gap by moving the tail up, highest piece first. When a piece
// cannot be written, the pieces already moved go back down, so the file is
// as it was.
OSErr ExpandInPlace(SInt16 refNum, SInt64 fromByte, SInt64 expandBy, SInt64 oldLength, Ptr buffer) {
  if (OSErr err = FSSetForkSize(refNum, fsFromStart, oldLength + expandBy)) {
    FSSetForkSize(refNum, fsFromStart, oldLength);
    return err;
  }
  for (SInt64 end = oldLength; end > fromByte;) {
    const SInt64 piece = std::min<SInt64>(kInPlacePiece, end - fromByte);
    const SInt64 start = end - piece;
    OSErr err = slibReadAt(refNum, start, buffer, piece);
    if (err == noErr) err = slibWriteAt(refNum, start + expandBy, buffer, piece);
    if (err != noErr) {
      // [start, end) is in the buffer; [end, oldLength) waits expandBy higher.
      slibWriteAt(refNum, start, buffer, piece);
      MoveDown(refNum, end + expandBy, end, oldLength - end, buffer);
      FSSetForkSize(refNum, fsFromStart, oldLength);
      return err;
    }
    end = start;
  }
  return FSSetForkPosition(refNum, fsFromStart, oldLength + expandBy);
}

// A buffer for moving a large tail in place, or null (then the tail waits
// in a holding place as usual).
Ptr InPlaceBuffer(SInt64 tail) {
  return tail > kInPlaceTail ? NewPtr(kInPlacePiece) : nullptr;
}

}  // namespace

OSErr slibCompressFile64(SInt16 refNum, SInt64 fromByte, SInt64 compressBy) {
  slibWatchCursor watch;
  SInt64 oldLength = 0;
  if (OSErr err = FSGetForkSize(refNum, &oldLength)) return err;
  if (fromByte < 0 || compressBy < 0 || fromByte > oldLength || compressBy > oldLength - fromByte)
    return paramErr;
  if (compressBy == 0) return noErr;
  const SInt64 tail = oldLength - fromByte - compressBy;
  if (Ptr buffer = InPlaceBuffer(tail)) {
    OSErr err = MoveDown(refNum, fromByte + compressBy, fromByte, tail, buffer);
    DisposePtr(buffer);
    if (err == noErr) err = FSSetForkSize(refNum, fsFromStart, oldLength - compressBy);
    return err;
  }
  TailHolder holder;
  if (OSErr err = holder.Take(tail)) return err;
  if (OSErr err = holder.Fill(refNum, fromByte + compressBy)) return err;
  if (OSErr err = holder.Empty(refNum, fromByte)) return err;
  return FSSetForkSize(refNum, fsFromStart, oldLength - compressBy);
}

OSErr slibExpandFile64(SInt16 refNum, SInt64 fromByte, SInt64 expandBy) {
  slibWatchCursor watch;
  SInt64 oldLength = 0;
  if (OSErr err = FSGetForkSize(refNum, &oldLength)) return err;
  if (fromByte < 0 || expandBy < 0 || fromByte > oldLength) return paramErr;
  if (expandBy == 0) return noErr;
  const SInt64 tail = oldLength - fromByte;
  if (Ptr buffer = InPlaceBuffer(tail)) {
    const OSErr err = ExpandInPlace(refNum, fromByte, expandBy, oldLength, buffer);
    DisposePtr(buffer);
    return err;
  }
  TailHolder holder;
  if (OSErr err = holder.Take(tail)) return err;
  if (OSErr err = holder.Fill(refNum, fromByte)) return err;
  if (OSErr err = FSSetForkSize(refNum, fsFromStart, oldLength + expandBy)) {
    FSSetForkSize(refNum, fsFromStart, oldLength);
    return err;
  }
  if (OSErr err = holder.Empty(refNum, fromByte + expandBy)) {
    // Put the tail back where it was, so that no byte behind the gap is lost.
    holder.Empty(refNum, fromByte);
    FSSetForkSize(refNum, fsFromStart, oldLength);
    return err;
  }
  if (tail == 0) FSSetForkPosition(refNum, fsFromStart, fromByte + expandBy);
  return noErr;
}

OSErr CompressFile(SInt16 refNum, SInt32 fromByte, SInt32 compressBy) {
  return slibCompressFile64(refNum, fromByte, compressBy);
}

OSErr ExpandFile(SInt16 refNum, SInt32 fromByte, SInt32 expandBy) {
  return slibExpandFile64(refNum, fromByte, expandBy);
}
