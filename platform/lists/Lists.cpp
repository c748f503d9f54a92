/*
 * Keeps a list's shape only as its data bounds: adding or deleting rows and columns moves bottom
 * or right, and LNextCell steps through the cells inside them.
 */
#include "toolbox/Lists.h"

#include <algorithm>

#include "toolbox/Memory.h"

namespace {

// Inserts or removes along one axis: [first, last) is the axis's extent.
SInt16 Insert(SInt16 count, SInt16 at, SInt16& last) {
  // A non-positive count changes nothing; otherwise `at` is pinned to 0..last and last grows,
  // capped at 32767: at 9, last 5, count 2 gives 5 and last 7.
  if (count <= 0) return 0;
  const SInt16 first = std::min(std::max<SInt16>(at, 0), last);
  last = SInt16(std::min<int>(last + count, 32767));
  return first;
}

void Remove(SInt16 count, SInt16 at, SInt16& last) {
  if (at < 0 || at >= last) return;
  // A count of zero or less removes from `at` to the end; a larger count is cut to what is there.
  const int removed = count <= 0 ? last - at : std::min<int>(count, last - at);
  last = SInt16(last - removed);
}

}  // namespace

ListHandle LNew(const Rect* rView, const ListBounds* dataBounds, Point cSize, SInt16,
                WindowRef theWindow, Boolean, Boolean, Boolean, Boolean) {
  // Only bounds starting at (0, 0) with non-negative extents are taken.
  if (!dataBounds || dataBounds->top != 0 || dataBounds->left != 0 || dataBounds->bottom < 0 ||
      dataBounds->right < 0)
    return nullptr;
  auto list = reinterpret_cast<ListHandle>(NewHandleClear(sizeof(ListRec)));
  if (!list) return nullptr;
  if (rView) (*list)->rView = *rView;
  (*list)->port = theWindow;
  (*list)->cellSize = cSize;
  (*list)->dataBounds = *dataBounds;
  return list;
}

void LDispose(ListHandle lHandle) {
  if (lHandle) DisposeHandle(reinterpret_cast<Handle>(lHandle));
}

SInt16 LAddRow(SInt16 count, SInt16 rowNum, ListHandle lHandle) {
  return lHandle ? Insert(count, rowNum, (*lHandle)->dataBounds.bottom) : 0;
}

SInt16 LAddColumn(SInt16 count, SInt16 colNum, ListHandle lHandle) {
  return lHandle ? Insert(count, colNum, (*lHandle)->dataBounds.right) : 0;
}

void LDelRow(SInt16 count, SInt16 rowNum, ListHandle lHandle) {
  if (lHandle) Remove(count, rowNum, (*lHandle)->dataBounds.bottom);
}

void LDelColumn(SInt16 count, SInt16 colNum, ListHandle lHandle) {
  if (lHandle) Remove(count, colNum, (*lHandle)->dataBounds.right);
}

Boolean LNextCell(Boolean hNext, Boolean vNext, Cell* theCell, ListHandle lHandle) {
  if (!theCell || !lHandle) return false;
  const ListBounds& b = (*lHandle)->dataBounds;
  Cell next = *theCell;
  if (hNext) {
    ++next.h;
    if (next.h >= b.right) {
      // Past the last column, the step wraps to column 0 of the next row only when vNext is set.
      if (!vNext) return false;
      next.h = 0;
      ++next.v;
    }
  } else if (vNext) {
    ++next.v;
  } else {
    return false;
  }
  // A start outside the bounds, or a step past the last row, gives false and leaves theCell
  // unchanged.
  if (next.h < 0 || next.h >= b.right || next.v < 0 || next.v >= b.bottom) return false;
  *theCell = next;
  return true;
}
