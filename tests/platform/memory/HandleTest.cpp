/*
 * Checks the relocatable-block allocator: resizing, the handle state bits, statuses reported
 * through MemError, injected allocation failures and a byte budget. The HandleTest fixture takes a
 * snapshot of live block and byte counts when it is constructed, before the test body runs. Its
 * TearDown clears injected failures and then requires both counts to be back at the snapshot, so
 * each test must dispose of everything it allocates. Fill and KeepsPattern share the formula 7i +
 * 3, so a byte at the wrong offset shows up; byte 2, for example, holds 17.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "toolbox/Memory.h"
#include "toolbox/MemoryTesting.h"

namespace {

// Fills the handle with a pattern that tells every byte apart.
void Fill(Handle h) {
  for (Size i = 0; i < GetHandleSize(h); ++i) (*h)[i] = char(i * 7 + 3);
}

// True when the first `count` bytes still hold Fill's pattern.
bool KeepsPattern(Handle h, Size count) {
  for (Size i = 0; i < count; ++i) {
    if ((*h)[i] != char(i * 7 + 3)) return false;
  }
  return true;
}

class HandleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ResetMemoryFailures();
    EXPECT_EQ(LiveMemoryBlocks(), blocksAtStart);
    EXPECT_EQ(LiveMemoryBytes(), bytesAtStart);
  }
  long blocksAtStart = LiveMemoryBlocks();
  Size bytesAtStart = LiveMemoryBytes();
};

TEST_F(HandleTest, ResizeKeepsBytesAndState) {
  struct Case {
    const char* what;
    Size initial;
    bool locked;
    Size shrinkFirst;  // -1: no shrink before the resize under test
    Size newSize;
    OSErr err;
    Size finalSize;
  } cases[] = {
      {"grow", 10, false, -1, 5000, noErr, 5000},
      {"shrink", 5000, false, -1, 10, noErr, 10},
      {"to zero", 50, false, -1, 0, noErr, 0},
      {"from zero", 0, false, -1, 40, noErr, 40},
      {"shrink locked", 100, true, -1, 10, noErr, 10},
      {"locked grows back in place", 8000, true, 10, 8000, noErr, 8000},
      {"locked would move", 16, true, -1, 100000, memFullErr, 16},
      {"negative size", 30, false, -1, -1, paramErr, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Handle h = NewHandle(c.initial);
    ASSERT_NE(h, nullptr);
    Fill(h);
    if (c.locked) HLock(h);
    // Marking the handle purgeable first puts a set bit into the saved state, and the resize must
    // keep that bit.
    HPurge(h);
    const SInt8 state = HGetState(h);
    // kept counts the bytes that still hold the pattern when the resize under test begins.
    Size kept = c.initial;
    // In the locked-regrow case, 8000 bytes shrink to 10 and grow back to 8000 without moving.
    // Only the first 10 bytes are then checked.
    if (c.shrinkFirst >= 0) {
      SetHandleSize(h, c.shrinkFirst);
      ASSERT_EQ(MemError(), noErr);
      kept = c.shrinkFirst;
    }
    const Ptr before = *h;

    SetHandleSize(h, c.newSize);
    EXPECT_EQ(MemError(), c.err);
    EXPECT_EQ(GetHandleSize(h), c.finalSize);
    EXPECT_TRUE(KeepsPattern(h, std::min(kept, c.finalSize)));
    EXPECT_EQ(HGetState(h), state);
    // A locked handle, or one whose resize failed, must keep its block at the same address.
    if (c.locked || c.err != noErr) {
      EXPECT_EQ(*h, before);
    }
    EXPECT_NE(*h, nullptr);
    // Writing every byte after the resize means that, under AddressSanitizer, a block shorter than
    // its reported size is caught here.
    Fill(h);  // every byte of the new size is usable
    DisposeHandle(h);
  }
}

TEST_F(HandleTest, RefusedAllocationLeavesEverythingAsItWas) {
  Handle h = NewHandle(60);
  ASSERT_NE(h, nullptr);
  Fill(h);

  struct Case {
    const char* what;
    bool locked;
    std::function<void()> refusedCall;
  } cases[] = {
      {"grow", false, [&] { SetHandleSize(h, 100000); }},
      {"grow locked within room", true, [&] { SetHandleSize(h, 61); }},
      {"copy", false,
       [&] {
         // On failure HandToHand leaves its argument alone, so copy must still equal h.
         Handle copy = h;
         EXPECT_EQ(HandToHand(&copy), memFullErr);
         EXPECT_EQ(copy, h);
       }},
      {"new handle", false, [&] { EXPECT_EQ(NewHandle(1), nullptr); }},
      {"new cleared handle", false, [&] { EXPECT_EQ(NewHandleClear(0), nullptr); }},
      {"new pointer", false, [&] { EXPECT_EQ(NewPtr(1), nullptr); }},
      {"new cleared pointer", false, [&] { EXPECT_EQ(NewPtrClear(1), nullptr); }},
      {"handle from pointer", false,
       [&] {
         // On failure PtrToHand overwrites its output with null; starting made at h makes that
         // visible.
         Handle made = h;
         EXPECT_EQ(PtrToHand("abc", &made, 3), memFullErr);
         EXPECT_EQ(made, nullptr);
       }},
  };
  // One 60-byte handle serves every case. Each case sets the lock state and then checks that the
  // refused call changed none of the handle's size, bytes, state or address, nor the live totals.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.locked) {
      HLock(h);
    } else {
      HUnlock(h);
    }
    const SInt8 state = HGetState(h);
    const Ptr block = *h;
    const Size live = LiveMemoryBytes();
    const long blocks = LiveMemoryBlocks();

    // Exactly one failure is injected per case. Even growing a locked handle by one byte, or a
    // zero-byte NewHandleClear, counts as an allocation and is refused.
    FailNextAllocations(1);
    c.refusedCall();
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(GetHandleSize(h), 60);
    EXPECT_TRUE(KeepsPattern(h, 60));
    EXPECT_EQ(HGetState(h), state);
    EXPECT_EQ(*h, block);
    EXPECT_EQ(LiveMemoryBytes(), live);
    EXPECT_EQ(LiveMemoryBlocks(), blocks);
  }
  // The failure was used up: the next call succeeds.
  SetHandleSize(h, 65);
  EXPECT_EQ(MemError(), noErr);
  DisposeHandle(h);
}

TEST_F(HandleTest, BudgetCountsLiveBytesOfHandlesAndPointers) {
  // This leaves room for exactly 100 more bytes, which the 60-byte handle and the 40-byte pointer
  // below use up.
  SetMemoryBudget(LiveMemoryBytes() + 100);
  Handle h = NewHandle(60);
  ASSERT_NE(h, nullptr);
  Ptr p = NewPtr(40);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(NewHandle(1), nullptr);  // the budget is spent
  EXPECT_EQ(MemError(), memFullErr);
  Handle empty = NewHandle(0);  // zero bytes always fit
  EXPECT_NE(empty, nullptr);
  DisposeHandle(empty);

  SetHandleSize(h, 20);  // shrinking gives bytes back to the budget
  EXPECT_EQ(MemError(), noErr);
  SetHandleSize(h, 60);
  EXPECT_EQ(MemError(), noErr);
  // Back at 60 + 40 the budget is full again, so one byte more is refused and the size stays 60.
  SetHandleSize(h, 61);
  EXPECT_EQ(MemError(), memFullErr);
  EXPECT_EQ(GetHandleSize(h), 60);

  // Freeing the 40-byte pointer lets the handle take the whole 100 bytes.
  DisposePtr(p);
  SetHandleSize(h, 100);
  EXPECT_EQ(MemError(), noErr);
  DisposeHandle(h);

  // Injected failures are counted per allocation, for pointers and handles alike: two refusals,
  // then the third call succeeds.
  FailNextAllocations(2);
  EXPECT_EQ(NewPtr(1), nullptr);
  EXPECT_EQ(NewHandle(1), nullptr);
  Ptr third = NewPtr(1);
  EXPECT_NE(third, nullptr);
  DisposePtr(third);
}

TEST_F(HandleTest, StateRoundTrips) {
  const SInt8 states[] = {0,
                          kHandleLockedMask,
                          kHandlePurgeableMask,
                          kHandleResourceMask,
                          SInt8(kHandleLockedMask | kHandlePurgeableMask | kHandleResourceMask),
                          SInt8(kHandleLockedMask | kHandleResourceMask)};
  Handle h = NewHandle(8);
  for (SInt8 state : states) {
    HSetState(h, state);
    EXPECT_EQ(HGetState(h), state);
    // Save, change everything, restore: the library's pattern around edits.
    SInt8 saved = HGetState(h);
    HLock(h);
    HNoPurge(h);
    HClrRBit(h);
    // HNoPurge and HClrRBit cleared the other two bits, so only the lock bit is left.
    EXPECT_EQ(HGetState(h), kHandleLockedMask);
    HSetState(h, saved);
    EXPECT_EQ(HGetState(h), state);
  }
  HUnlock(h);
  HPurge(h);
  HSetRBit(h);
  // Each setter changes only its own bit, so the result is exactly the purgeable and resource
  // bits.
  EXPECT_EQ(HGetState(h), kHandlePurgeableMask | kHandleResourceMask);
  DisposeHandle(h);
}

TEST_F(HandleTest, ErrorsForNullLockedAndNegative) {
  Handle locked = NewHandle(4);
  HLock(locked);
  struct Case {
    const char* what;
    std::function<void()> call;
    OSErr err;
  } cases[] = {
      {"size of null", [] { EXPECT_EQ(GetHandleSize(nullptr), 0); }, nilHandleErr},
      {"state of null", [] { EXPECT_EQ(HGetState(nullptr), 0); }, nilHandleErr},
      {"lock null", [] { HLock(nullptr); }, nilHandleErr},
      {"resize null", [] { SetHandleSize(nullptr, 4); }, nilHandleErr},
      {"dispose null", [] { DisposeHandle(nullptr); }, nilHandleErr},
      {"copy null",
       [] {
         Handle none = nullptr;
         EXPECT_EQ(HandToHand(&none), nilHandleErr);
       },
       nilHandleErr},
      {"negative handle", [] { EXPECT_EQ(NewHandle(-1), nullptr); }, paramErr},
      {"negative pointer", [] { EXPECT_EQ(NewPtr(-5), nullptr); }, paramErr},
      {"huge handle", [] { EXPECT_EQ(NewHandle(Size(1) << 40), nullptr); }, memFullErr},
      {"move locked high", [&] { MoveHHi(locked); }, memLockedErr},
      {"move unlocked high",
       [] {
         // MemError is read after MoveHHi inside the case, and again after the case; by then
         // DisposeHandle was the last call, and it also reports noErr.
         Handle h = NewHandle(4);
         MoveHHi(h);
         EXPECT_EQ(MemError(), noErr);
         DisposeHandle(h);
       },
       noErr},
  };
  // Each call leaves its status in MemError, which is read right after the call.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.call();
    EXPECT_EQ(MemError(), c.err);
  }
  DisposeHandle(locked);
}

TEST_F(HandleTest, CopiesAndClearedHandles) {
  Handle zero = NewHandle(0);
  ASSERT_NE(zero, nullptr);
  EXPECT_NE(*zero, nullptr);
  EXPECT_EQ(GetHandleSize(zero), 0);

  Handle cleared = NewHandleClear(300);
  EXPECT_EQ(std::string(*cleared, 300), std::string(300, '\0'));

  Handle source = NewHandle(20);
  Fill(source);
  HLock(source);
  // HandToHand replaces the handle it is given with a new handle holding a copy of the bytes, here
  // copied from a locked source.
  Handle copy = source;
  ASSERT_EQ(HandToHand(&copy), noErr);
  EXPECT_NE(copy, source);
  EXPECT_EQ(GetHandleSize(copy), 20);
  EXPECT_TRUE(KeepsPattern(copy, 20));
  EXPECT_EQ(HGetState(copy), 0);  // a copy starts unlocked

  Handle made = nullptr;
  ASSERT_EQ(PtrToHand("xyz", &made, 3), noErr);
  EXPECT_EQ(std::string(*made, GetHandleSize(made)), "xyz");
  Handle empty = nullptr;
  // A null source with a length of zero still gives a valid, empty handle.
  ASSERT_EQ(PtrToHand(nullptr, &empty, 0), noErr);
  EXPECT_EQ(GetHandleSize(empty), 0);

  for (Handle h : {zero, cleared, source, copy, made, empty}) DisposeHandle(h);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(HandleDeathTest, ReadPastTheLogicalEndIsCaught) {
  Handle h = NewHandle(100);
  SetHandleSize(h, 10);  // the block keeps its room, but bytes 10.. are gone
  // The volatile read cannot be optimised away, so AddressSanitizer sees the access to byte 10 and
  // the process dies.
  EXPECT_DEATH(
      {
        volatile char c = (*h)[10];
        (void)c;
      },
      "");
  DisposeHandle(h);
}
#endif

}  // namespace
