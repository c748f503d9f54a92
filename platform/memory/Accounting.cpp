#include "memory/Accounting.h"

#include <cassert>

#include "toolbox/Memory.h"
#include "toolbox/MemoryTesting.h"

namespace {

OSErr pMemError = noErr;
Size pLiveBytes = 0;
long pLiveBlocks = 0;
Size pBudget = -1;  // negative: no limit
long pFailuresPending = 0;

}  // namespace

namespace memory {

void SetMemError(OSErr err) {
  pMemError = err;
}

bool ReserveBytes(Size bytes) {
  assert(bytes >= 0 && "reservations are never negative");
  if (pFailuresPending > 0) {
    --pFailuresPending;
    return false;
  }
  if (pBudget >= 0 && bytes > pBudget - pLiveBytes) return false;
  pLiveBytes += bytes;
  return true;
}

void ReleaseBytes(Size bytes) {
  assert(bytes >= 0 && bytes <= pLiveBytes && "released more than was reserved");
  pLiveBytes -= bytes;
}

void CountBlock(int delta) {
  pLiveBlocks += delta;
  assert(pLiveBlocks >= 0 && "more blocks released than made");
}

}  // namespace memory

OSErr MemError() {
  return pMemError;
}

void SetMemoryBudget(Size bytes) {
  pBudget = bytes < 0 ? -1 : bytes;
}

void FailNextAllocations(long count) {
  pFailuresPending = count < 0 ? 0 : count;
}

void ResetMemoryFailures() {
  pBudget = -1;
  pFailuresPending = 0;
}

Size LiveMemoryBytes() {
  return pLiveBytes;
}

long LiveMemoryBlocks() {
  return pLiveBlocks;
}
