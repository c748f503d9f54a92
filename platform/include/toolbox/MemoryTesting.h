#pragma once
// A test seam of the Memory Manager: make allocations fail, to reach every
// "memory is short" path of a caller. An allocation is any NewHandle,
// NewHandleClear, NewPtr, NewPtrClear, HandToHand, PtrToHand, and any
// SetHandleSize that grows a block (even within its spare room). A failed
// allocation behaves as a real refusal: memFullErr, null, nothing changed.
// The state is process-wide; tests reset it when they finish.

#include "toolbox/Types.h"

// From now on an allocation fails when it would take the live total
// (LiveMemoryBytes) above `bytes`. A negative budget lifts the limit.
void SetMemoryBudget(Size bytes);

// The next `count` allocations fail, whatever the budget.
void FailNextAllocations(long count);

// Lifts the budget and cancels pending failures.
void ResetMemoryFailures();

// The bytes held by live handles and pointers (their logical sizes), and how
// many there are.
Size LiveMemoryBytes();
long LiveMemoryBlocks();

// Calls ResetMemoryFailures when it goes out of scope.
struct MemoryFailureReset {
  MemoryFailureReset() = default;
  MemoryFailureReset(const MemoryFailureReset&) = delete;
  MemoryFailureReset& operator=(const MemoryFailureReset&) = delete;
  ~MemoryFailureReset() { ResetMemoryFailures(); }
};
