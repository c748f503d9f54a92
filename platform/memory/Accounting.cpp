#include "memory/Accounting.h"

#include <cassert>

#include "toolbox/Memory.h"
#include "toolbox/MemoryTesting.h"

namespace {

// The counts of blocks still held are not the owner's (system/ProcessState.h):
// every manager's state counts its blocks here, so they must be there before
// the first state is made and after the last is ended.
struct Accounts {
  OSErr memError = noErr;
  Size liveBytes = 0;
  long liveBlocks = 0;
  Size budget = -1;  // negative: no limit
  long failuresPending = 0;
};

constinit Accounts gAccounts;

Accounts& TheAccounts() {
  return gAccounts;
}

}  // namespace

namespace memory {

void SetMemError(OSErr err) {
  TheAccounts().memError = err;
}

bool ReserveBytes(Size bytes) {
  assert(bytes >= 0 && "reservations are never negative");
  if (TheAccounts().failuresPending > 0) {
    --TheAccounts().failuresPending;
    return false;
  }
  if (TheAccounts().budget >= 0 && bytes > TheAccounts().budget - TheAccounts().liveBytes)
    return false;
  TheAccounts().liveBytes += bytes;
  return true;
}

void ReleaseBytes(Size bytes) {
  assert(bytes >= 0 && bytes <= TheAccounts().liveBytes && "released more than was reserved");
  TheAccounts().liveBytes -= bytes;
}

void CountBlock(int delta) {
  TheAccounts().liveBlocks += delta;
  assert(TheAccounts().liveBlocks >= 0 && "more blocks released than made");
}

}  // namespace memory

OSErr MemError() {
  return TheAccounts().memError;
}

void SetMemoryBudget(Size bytes) {
  TheAccounts().budget = bytes < 0 ? -1 : bytes;
}

void FailNextAllocations(long count) {
  TheAccounts().failuresPending = count < 0 ? 0 : count;
}

void ResetMemoryFailures() {
  TheAccounts().budget = -1;
  TheAccounts().failuresPending = 0;
}

Size LiveMemoryBytes() {
  return TheAccounts().liveBytes;
}

long LiveMemoryBlocks() {
  return TheAccounts().liveBlocks;
}
