#include <gtest/gtest.h>

#include <cstring>

#include "toolbox/QDCursors.h"

namespace {

int pChanges = 0;

}  // namespace

TEST(CursorTest, CurrentCursorFollowsSetHideAndInit) {
  InitCursor();
  QDSetCursorChangedProc([] { ++pChanges; });
  pChanges = 0;

  Cursor arrow;
  GetQDGlobalsArrow(&arrow);
  ASSERT_NE(QDCurrentCursor(), nullptr);
  EXPECT_EQ(std::memcmp(QDCurrentCursor(), &arrow, sizeof(Cursor)), 0);
  EXPECT_TRUE(QDCursorIsArrow());

  // The cursor is copied: changing the caller's record later changes nothing.
  Cursor cross{};
  for (int row = 0; row < 16; ++row) {
    cross.data[row] = row == 7 ? SInt16(0xFFFF) : SInt16(0x0100);
    cross.mask[row] = cross.data[row];
  }
  cross.hotSpot = {7, 7};
  SetCursor(&cross);
  cross.hotSpot = {0, 0};
  ASSERT_NE(QDCurrentCursor(), nullptr);
  EXPECT_EQ(QDCurrentCursor()->hotSpot.h, 7);
  EXPECT_EQ(QDCurrentCursor()->data[7], SInt16(0xFFFF));
  EXPECT_FALSE(QDCursorIsArrow());

  // Hiding nests; showing more than hiding does not store up visibility.
  HideCursor();
  HideCursor();
  ShowCursor();
  EXPECT_EQ(QDCurrentCursor(), nullptr);
  ShowCursor();
  ShowCursor();
  EXPECT_NE(QDCurrentCursor(), nullptr);
  HideCursor();
  EXPECT_EQ(QDCurrentCursor(), nullptr);

  InitCursor();
  EXPECT_NE(QDCurrentCursor(), nullptr);
  EXPECT_TRUE(QDCursorIsArrow());
  SetCursor(nullptr);
  EXPECT_TRUE(QDCursorIsArrow());
  EXPECT_EQ(pChanges, 8);  // every change but the null cursor told the host
  QDSetCursorChangedProc(nullptr);
}
