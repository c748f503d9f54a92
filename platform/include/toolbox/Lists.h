#pragma once
// The List Manager, as far as lists are tables of cells: making a list,
// adding and deleting rows and columns, and walking its cells.
//
// Covers: LNew, LDispose, LAddRow, LDelRow, LAddColumn, LDelColumn,
// LNextCell. Leaves out: drawing lists, scroll bars, selection, clicks,
// searching and cell data (a list here has no contents, only its shape).

#include "toolbox/QuickDraw.h"
#include "toolbox/Windows.h"

using Cell = Point;  // h the column, v the row, from 0
using ListBounds = Rect;

struct ListRec {
  Rect rView;             // where the list would show, in its window
  WindowRef port;         // the window it belongs to
  Point cellSize;         // the size of a cell
  ListBounds dataBounds;  // the cells: columns left..right-1, rows top..bottom-1
  SInt32 refCon;
};
using ListPtr = ListRec*;
using ListHandle = ListRec**;

// A new list of dataBounds's cells (top and left 0); null when memory is
// short or the bounds are not a size from (0, 0). The drawing arguments are
// kept or ignored.
ListHandle LNew(const Rect* rView, const ListBounds* dataBounds, Point cSize, SInt16 theProc,
                WindowRef theWindow, Boolean drawIt, Boolean hasGrow, Boolean scrollHoriz,
                Boolean scrollVert);
// Frees the list; null does nothing.
void LDispose(ListHandle lHandle);

// Inserts count rows (columns) before row (column) rowNum, or at the end
// when rowNum is past it; the number of the first new one. 0 rows for null.
SInt16 LAddRow(SInt16 count, SInt16 rowNum, ListHandle lHandle);
// The same for columns before column colNum; 0 for null.
SInt16 LAddColumn(SInt16 count, SInt16 colNum, ListHandle lHandle);
// Deletes count rows (columns) from rowNum on; count 0 deletes all.
void LDelRow(SInt16 count, SInt16 rowNum, ListHandle lHandle);
// The same for columns from colNum on; null does nothing.
void LDelColumn(SInt16 count, SInt16 colNum, ListHandle lHandle);

// Moves *theCell to the next cell: along its row when hNext (wrapping to
// the next row when vNext too), down its column when only vNext. False,
// with *theCell unchanged, when there is no next cell (or for a null list).
// With `selectedOnly` false every cell counts; no cell is ever selected here.
Boolean LNextCell(Boolean hNext, Boolean vNext, Cell* theCell, ListHandle lHandle);
