/*
 * Checks the library's start-up routines: the pen-pattern globals start all zero and
 * InitPenPatterns fills in black and gray, mymalloc records carry their size and fail as a whole,
 * FillWithZeros clears a handle without resizing it, IsEditKey accepts a fixed set of codes, and
 * InitSupportLib stores the window-kind range and the text flags. The first test expects the
 * globals still zero, so it must run before anything in the process initialises them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SupportLib/LibraryStart.h"
#include "SupportLib/StringFileFormat.h"
#include "SupportLib/WindowControl.h"
#include "platform/quickdraw/PixelPicture.h"
#include "toolbox/Memory.h"
#include "toolbox/QDText.h"

namespace {

TEST(LibraryStartTest, PenPatternsStartEmptyAndTakeTheStandardOnes) {
  const Pattern zero = {};
  EXPECT_EQ(std::memcmp(&gBlackPat, &zero, sizeof zero), 0);
  EXPECT_EQ(std::memcmp(&gGrayPat, &zero, sizeof zero), 0);
  InitPenPatterns();
  const Pattern black = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  const Pattern grey = {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
  EXPECT_EQ(std::memcmp(&gBlackPat, &black, sizeof black), 0);
  EXPECT_EQ(std::memcmp(&gGrayPat, &grey, sizeof grey), 0);

  // Pen state belongs to a port, so one must be current.
  qdtest::TestPort port(2, 1);
  // Setting gray first shows that SetBlackPenPat really changed the pen.
  PenPat(&grey);
  SetBlackPenPat();
  PenState pen;
  GetPenState(&pen);
  EXPECT_EQ(std::memcmp(&pen.pnPat, &black, sizeof black), 0);
}

TEST(LibraryStartTest, MemoryRecordsHoldTheirSizeAndFailWhole) {
  for (SInt32 size : {0, 1, 4096}) {
    slibPtr record = mymalloc(size);
    ASSERT_NE(record, nullptr) << size;
    EXPECT_EQ(record->size, size);
    EXPECT_NE(record->thePointer, nullptr);
    std::memset(record->thePointer, 0x5A, size_t(size));
    myfree(record);
  }
  // A negative size yields no record at all.
  EXPECT_EQ(mymalloc(-1), nullptr);
  // Freeing null must do nothing.
  myfree(nullptr);
}

TEST(LibraryStartTest, FillWithZerosKeepsTheSize) {
  Handle block = NewHandle(10);
  std::memset(*block, 0xEE, 10);
  FillWithZeros(block);
  ASSERT_EQ(GetHandleSize(block), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ((*block)[i], 0) << i;
  SetHandleSize(block, 0);
  FillWithZeros(block);
  EXPECT_EQ(GetHandleSize(block), 0);
  DisposeHandle(block);
  FillWithZeros(nullptr);
}

TEST(LibraryStartTest, EditKeys) {
  for (int code = 0; code < 256; ++code) {
    const bool edit = code == 0x08 || (code >= 0x1C && code <= 0x1F) || code == 0x7F;
    EXPECT_EQ(bool(IsEditKey(char(code))), edit) << code;
  }
}

}  // namespace

namespace {

TEST(LibraryStartTest, InitSupportLibSetsTheLibraryUp) {
  // Swapping in 0 saves the process's flags, and the later swap both reads exactly what
  // InitSupportLib set and restores them.
  const UInt32 savedFlags = SwapQDTextFlags(0);
  const SupportLibData saved = slibTheData;
  const SupportLibData range{900, 950};
  // Tests have no bundle with IndexedStrings: the look-up's status.
  EXPECT_EQ(InitSupportLib(0, &range), fnfErr);
  EXPECT_EQ(slibTheData.windowKindRangeStart, 900);
  EXPECT_EQ(slibTheData.windowKindRangeEnd, 950);
  EXPECT_EQ(SwapQDTextFlags(savedFlags), 6u);
  EXPECT_EQ(gGrayPat.pat[0], 0xAA);
  slibTheData = saved;
}

}  // namespace
