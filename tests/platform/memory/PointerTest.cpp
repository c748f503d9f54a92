/*
 * Checks non-relocatable blocks and the BlockMove copies. It covers sizes from 0 up, cleared
 * allocation, the status reported for null, and copies whose source and destination overlap.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/Memory.h"
#include "toolbox/MemoryTesting.h"

namespace {

TEST(Pointer, KeepsItsSizeAndClears) {
  const long blocks = LiveMemoryBlocks();
  for (Size size : {Size(0), Size(1), Size(17), Size(4096)}) {
    Ptr p = NewPtr(size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetPtrSize(p), size);
    if (size) std::memset(p, 0x5A, size_t(size));  // every byte is usable
    Ptr cleared = NewPtrClear(size);
    EXPECT_EQ(std::string(cleared, size_t(size)), std::string(size_t(size), '\0'));
    // Each pass holds exactly two blocks above the starting count: p and cleared.
    EXPECT_EQ(LiveMemoryBlocks(), blocks + 2);
    DisposePtr(p);
    DisposePtr(cleared);
    EXPECT_EQ(MemError(), noErr);
  }
  EXPECT_EQ(LiveMemoryBlocks(), blocks);

  // A null pointer reports paramErr, not the nilHandleErr that the handle calls use.
  EXPECT_EQ(GetPtrSize(nullptr), 0);
  EXPECT_EQ(MemError(), paramErr);
  DisposePtr(nullptr);
  EXPECT_EQ(MemError(), paramErr);
}

TEST(Pointer, BlockMoveHandlesOverlapBothWays) {
  struct Case {
    int from, to, count;
    const char* expected;
  } cases[] = {
      {0, 2, 5, "ababcdehij"},  // forward over itself
      {3, 1, 5, "adefghghij"},  // backward over itself
      {0, 5, 5, "abcdeabcde"},  {0, 0, 10, "abcdefghij"},
      {2, 0, 0, "abcdefghij"},   // nothing to move
      {2, 0, -4, "abcdefghij"},  // a negative count moves nothing
  };
  for (const Case& c : cases) {
    char text[] = "abcdefghij";
    // Both calls copy as if through a temporary buffer. For example, from offset 0 to offset 2
    // with count 5, the letters abcde land at offsets 2 to 6, giving ababcdehij.
    BlockMove(text + c.from, text + c.to, c.count);
    EXPECT_STREQ(text, c.expected) << c.from << "->" << c.to;
    char data[] = "abcdefghij";
    BlockMoveData(data + c.from, data + c.to, c.count);
    EXPECT_STREQ(data, c.expected);
  }
  // With a zero count, the null ends must not be touched.
  BlockMove(nullptr, nullptr, 0);
}

}  // namespace
