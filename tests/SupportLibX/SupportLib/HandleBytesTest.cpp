/*
 * Checks the SupportLib handle byte helpers on handles built from strings by MakeHandle and read
 * back whole by Bytes. The memory tests use MemoryFailureReset with FailNextAllocations to make
 * the next allocations fail, then check that each helper returns memFullErr or nullptr and leaves
 * the handle's bytes and lock state as they were. Offsets or counts outside the handle, or
 * negative, are refused with paramErr or leave the bytes alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "SupportLib/HandleBytes.h"
#include "toolbox/Memory.h"
#include "toolbox/MemoryTesting.h"

namespace {

Handle MakeHandle(const std::string& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  // The copy is skipped for empty text, so a zero-size handle is never written through.
  if (h && !bytes.empty()) BlockMoveData(bytes.data(), *h, Size(bytes.size()));
  return h;
}

std::string Bytes(Handle h) {
  return std::string(*h, size_t(GetHandleSize(h)));
}

// Removing 3 bytes at offset 2 of "abcdefgh" leaves "ab" + "fgh"; removing 0 anywhere up to the
// end changes nothing.
TEST(CompressHandle, RemovesTheRangeAndKeepsTheLockState) {
  struct Case {
    UInt32 offset;
    SInt32 remove;
    std::string expected;
  } cases[] = {
      {2, 3, "abfgh"},
      {0, 8, ""},
      {5, 3, "abcde"},
      {0, 0, "abcdefgh"},
      {8, 0, "abcdefgh"},
      // A range that runs past the handle is refused, not read past its end.
      {6, 3, "abcdefgh"},
      {9, 0, "abcdefgh"},
      {0, -1, "abcdefgh"},
  };
  for (const Case& c : cases) {
    // Every case runs both unlocked and locked, and the lock state must come out as it went in.
    for (bool locked : {false, true}) {
      Handle h = MakeHandle("abcdefgh");
      if (locked) HLock(h);
      CompressHandle(h, c.offset, c.remove);
      EXPECT_EQ(Bytes(h), c.expected) << c.offset << "+" << c.remove;
      EXPECT_EQ((HGetState(h) & kHandleLockedMask) != 0, locked);
      DisposeHandle(h);
    }
  }
}

TEST(ExpandHandle, OpensAGapKeepingTheOldBytesAndAnnouncesItself) {
  MemoryFailureReset reset;
  for (bool refuseGrowth : {false, true}) {
    Handle h = MakeHandle("abcdefgh");
    HLock(h);
    Handle original = h;
    // Starts true so a helper that never clears the flag is caught.
    Boolean changed = true;
    // Growing in place refused: the bytes move to a new handle.
    if (refuseGrowth) FailNextAllocations(1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ExpandHandle(&h, 2, 3, &changed), noErr);
    // Every call writes this notice to standard error, whichever path it takes.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), " suspect routine in use \n");
    // The gap is not cleared: bytes from offset 2 move up by 3, and the gap still holds its old
    // "cde", giving 11 bytes.
    EXPECT_EQ(Bytes(h), "abcdecdefgh");
    // Changed is true only when a new handle replaced the old one.
    EXPECT_EQ(changed, refuseGrowth);
    EXPECT_EQ(h != original, refuseGrowth);
    EXPECT_NE(HGetState(h) & kHandleLockedMask, 0) << "the lock state goes to the new handle";
    DisposeHandle(h);
  }
}

TEST(ExpandHandle, RefusesWithoutMemoryOrOutsideTheHandle) {
  MemoryFailureReset reset;
  Handle h = MakeHandle("abcdefgh");
  Handle original = h;
  Boolean changed = true;
  ::testing::internal::CaptureStderr();
  // Two failures refuse both growing in place and making a new handle.
  FailNextAllocations(2);
  EXPECT_EQ(ExpandHandle(&h, 2, 3, &changed), memFullErr);
  // Offset 9 lies past the end of an 8-byte handle; the negative count on the next line is refused
  // the same way.
  EXPECT_EQ(ExpandHandle(&h, 9, 3, &changed), paramErr);
  EXPECT_EQ(ExpandHandle(&h, 0, -3, &changed), paramErr);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(h, original);
  EXPECT_FALSE(changed);
  EXPECT_EQ(Bytes(h), "abcdefgh");
  DisposeHandle(h);
}

TEST(AddToHandle, AppendsSmallAndLargePiecesBehindTheOldBytes) {
  MemoryFailureReset reset;
  const std::string big(300, 'Z');
  Handle h = MakeHandle("ab");
  HLock(h);
  // A count of 0 appends nothing, whatever the pointer holds.
  EXPECT_EQ(AddToHandle(h, "xyz", 0), noErr);
  EXPECT_EQ(AddToHandle(h, "cde", 3), noErr);
  // 300 bytes, a larger piece than the ones before it, still lands after the old bytes.
  EXPECT_EQ(AddToHandle(h, big.data(), SInt32(big.size())), noErr);
  EXPECT_EQ(Bytes(h), "abcde" + big);
  EXPECT_NE(HGetState(h) & kHandleLockedMask, 0);

  // Each refusal below must leave both the bytes and the lock untouched.
  FailNextAllocations(1);
  EXPECT_EQ(AddToHandle(h, "q", 1), memFullErr);
  EXPECT_EQ(AddToHandle(h, "q", -1), paramErr);
  EXPECT_EQ(AddToHandle(h, nullptr, 1), paramErr);
  EXPECT_EQ(Bytes(h), "abcde" + big);
  EXPECT_NE(HGetState(h) & kHandleLockedMask, 0);
  DisposeHandle(h);
}

TEST(CopyHandle, CopiesAllBytesOrGivesNone) {
  MemoryFailureReset reset;
  Handle h = MakeHandle("copy me");
  Handle copy = CopyHandle(h);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, h);
  EXPECT_EQ(Bytes(copy), "copy me");
  DisposeHandle(copy);
  // A failed allocation and a null source both give nullptr rather than a partial copy.
  FailNextAllocations(1);
  EXPECT_EQ(CopyHandle(h), nullptr);
  EXPECT_EQ(CopyHandle(nullptr), nullptr);
  DisposeHandle(h);
}

// Copies as many bytes as the shorter handle holds, from the start of the source into the start of
// the destination; the destination keeps its size.
TEST(CopyDataInHandle, FillsTheDestinationFromTheSourceStart) {
  Handle source = MakeHandle("0123456789");
  Handle dest = MakeHandle("abcd");
  CopyDataInHandle(source, dest);
  EXPECT_EQ(Bytes(dest), "0123");
  EXPECT_EQ(Bytes(source), "0123456789");
  // A shorter source gives only what it has, never bytes past its end.
  Handle shortSource = MakeHandle("XY");
  // Only "XY" is written, so the rest of the earlier "0123" stays: "XY23".
  CopyDataInHandle(shortSource, dest);
  EXPECT_EQ(Bytes(dest), "XY23");
  DisposeHandle(source);
  DisposeHandle(dest);
  DisposeHandle(shortSource);
}

}  // namespace
