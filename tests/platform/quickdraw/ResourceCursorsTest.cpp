#include <gtest/gtest.h>

#include "toolbox/QDCursors.h"
#include "toolbox/QDIcons.h"
#include "toolbox/Resources.h"
#include "toolbox/ToolboxTesting.h"

namespace {

TEST(ResourceCursorsTest, CursorsAndIconsComeFromTheSystemFile) {
  ResetToolboxForTesting();
  CursHandle watch = GetCursor(4);
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ((*watch)->hotSpot.v, 8);
  EXPECT_EQ((*watch)->hotSpot.h, 8);
  // Row 0 of the watch: "....o######o....": data bits for '#', mask for
  // '#' and 'o'.
  EXPECT_EQ(UInt16((*watch)->data[0]), 0x07E0);
  EXPECT_EQ(UInt16((*watch)->mask[0]), 0x0FF0);
  EXPECT_EQ(GetCursor(4), watch);  // one record per number
  EXPECT_EQ(GetCursor(31000), nullptr);

  EXPECT_NE(GetIcon(0), nullptr);
  EXPECT_EQ(GetIcon(31000), nullptr);
  ResetToolboxForTesting();
}

}  // namespace
