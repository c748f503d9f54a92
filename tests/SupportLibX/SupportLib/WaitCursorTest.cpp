#include <gtest/gtest.h>

#include <cstring>

#include "SupportLib/WaitCursor.h"

namespace {

bool SameCursor(const Cursor* a, const Cursor* b) {
  return std::memcmp(a, b, sizeof(Cursor)) == 0;
}

// The watch when the system has it; without it the cursor is left alone.
TEST(WaitCursor, ShowsTheWatchAndTheGuardPutsTheOldCursorBack) {
  InitCursor();
  CursHandle watch = GetCursor(4);
  {
    slibWatchCursor guard;
    if (watch)
      EXPECT_TRUE(SameCursor(QDCurrentCursor(), *watch));
    else
      EXPECT_TRUE(QDCursorIsArrow());
  }
  EXPECT_TRUE(QDCursorIsArrow());
  WaitCursor();
  EXPECT_EQ(QDCursorIsArrow(), watch == nullptr);
  InitCursor();
}

}  // namespace
