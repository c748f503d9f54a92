/*
 * Checks the order in which LNextCell steps through a list's cells, and how adding and deleting
 * rows moves the bottom of the data bounds, using a list of 3 rows by 2 columns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolbox/Lists.h"

namespace {

// The cells LNextCell visits from (0, 0), as "row,column".
std::vector<std::string> Walk(ListHandle list, bool hNext, bool vNext) {
  std::vector<std::string> cells;
  Cell cell{0, 0};
  // A do-while loop records the starting cell even when LNextCell has no further cell.
  do cells.push_back(std::to_string(cell.v) + "," + std::to_string(cell.h));
  while (LNextCell(hNext, vNext, &cell, list));
  return cells;
}

TEST(ListsTest, CellsAreWalkedByRowOrDownAColumn) {
  const ListBounds bounds{0, 0, 3, 2};  // 3 rows of 2 columns
  ListHandle list = LNew(nullptr, &bounds, Point{16, 64}, 0, nullptr, false, false, false, true);
  ASSERT_NE(list, nullptr);
  using V = std::vector<std::string>;
  EXPECT_EQ(Walk(list, true, true), (V{"0,0", "0,1", "1,0", "1,1", "2,0", "2,1"}));
  EXPECT_EQ(Walk(list, true, false), (V{"0,0", "0,1"}));
  EXPECT_EQ(Walk(list, false, true), (V{"0,0", "1,0", "2,0"}));
  EXPECT_EQ(Walk(list, false, false), (V{"0,0"}));

  // Two rows asked for at row 99 go after the last row: they start at index 3, and bottom grows
  // from 3 to 5.
  EXPECT_EQ(LAddRow(2, 99, list), 3);
  EXPECT_EQ((*list)->dataBounds.bottom, 5);
  LDelRow(1, 0, list);
  EXPECT_EQ((*list)->dataBounds.bottom, 4);
  // A count of 0 deletes every row that is left, so bottom drops to 0.
  LDelRow(0, 0, list);
  EXPECT_EQ((*list)->dataBounds.bottom, 0);
  Cell cell{0, 0};
  EXPECT_FALSE(LNextCell(false, true, &cell, list));
  LDispose(list);

  // Data bounds that do not start at row 0 are refused.
  const ListBounds offset{1, 0, 3, 2};
  EXPECT_EQ(LNew(nullptr, &offset, Point{16, 64}, 0, nullptr, false, false, false, true), nullptr);
  EXPECT_FALSE(LNextCell(true, true, &cell, nullptr));
}

}  // namespace
