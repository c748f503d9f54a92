#pragma once
// Bookkeeping shared by handles and pointers: the status that MemError
// reports, the live total of allocated bytes, and the test seam's budget.

#include "toolbox/Types.h"

namespace memory {

// The largest block the Memory Manager hands out; larger requests are
// refused, so size arithmetic never overflows.
constexpr Size kMaxBlockSize = 0x7FFFFFFF;

// Records the status of the current call for MemError.
void SetMemError(OSErr err);

// Asks to take `bytes` more; false when the test seam refuses. A granted
// reservation is given back with ReleaseBytes if the allocation then fails.
bool ReserveBytes(Size bytes);
void ReleaseBytes(Size bytes);

// Counts live blocks up and down.
void CountBlock(int delta);

}  // namespace memory
