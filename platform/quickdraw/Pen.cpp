#include <algorithm>
#include <cstdlib>
#include <vector>

#include "quickdraw/Draw.h"
#include "quickdraw/PixRegion.h"
#include "quickdraw/Port.h"
#include "toolbox/QuickDraw.h"

// The pen and lines. A line is the set of pixels the pen rectangle covers
// while its top-left corner takes the Bresenham steps from one end to the
// other. Consecutive steps move at most one pixel in each direction, so the
// rows of the swept shape are each a single span: the line is built row by
// row.

namespace {

constexpr Pattern kBlack{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

qd::PixRegion SweepPen(Point from, Point to, int penWidth, int penHeight) {
  // The leftmost and rightmost corner position on each row the corner visits.
  const int firstRow = from.v < to.v ? from.v : to.v;
  const int cornerRows = std::abs(to.v - from.v) + 1;
  std::vector<int> lefts(size_t(cornerRows), 0x7FFFFFFF);
  std::vector<int> rights(size_t(cornerRows), -0x7FFFFFFF);
  int h = from.h, v = from.v;
  const int dh = std::abs(to.h - from.h), stepH = from.h < to.h ? 1 : -1;
  const int dv = -std::abs(to.v - from.v), stepV = from.v < to.v ? 1 : -1;
  int error = dh + dv;
  for (;;) {
    const size_t row = size_t(v - firstRow);
    lefts[row] = std::min(lefts[row], h);
    rights[row] = std::max(rights[row], h);
    if (h == to.h && v == to.v) break;
    const int twice = 2 * error;
    if (twice >= dv) {
      error += dv;
      h += stepH;
    }
    if (twice <= dh) {
      error += dh;
      v += stepV;
    }
  }

  // Pixel row r is covered by the corner rows r - penHeight + 1 .. r. The
  // corner's column moves one way only along a line, so the extremes over
  // those rows lie on the first or the last of them.
  std::vector<pixman_box32_t> boxes;
  for (int r = 0; r < cornerRows + penHeight - 1; ++r) {
    const size_t first = size_t(std::max(r - penHeight + 1, 0));
    const size_t last = size_t(std::min(r, cornerRows - 1));
    const int left = std::min(lefts[first], lefts[last]);
    const int right = std::max(rights[first], rights[last]) + penWidth;
    const int y = firstRow + r;
    if (!boxes.empty() && boxes.back().x1 == left && boxes.back().x2 == right &&
        boxes.back().y2 == y)
      boxes.back().y2 = y + 1;  // the same span as the row above
    else
      boxes.push_back(pixman_box32_t{left, y, right, y + 1});
  }
  return qd::RegionFromBoxes(boxes.data(), int(boxes.size()));
}

}  // namespace

void StdLine(Point newPt) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || port->pnVis < 0 || port->pnSize.h <= 0 || port->pnSize.v <= 0) return;
  // FIXME: lines are not collected into an open region (OpenRgn).
  qd::DrawVerb(port, kQDGrafVerbPaint,
               SweepPen(port->pnLoc, newPt, port->pnSize.h, port->pnSize.v));
}

void LineTo(short h, short v) {
  CGrafPtr port = qd::CurrentPort();
  if (!port) return;
  const Point to{v, h};
  if (port->grafProcs && port->grafProcs->lineProc)
    port->grafProcs->lineProc(to);
  else
    StdLine(to);
  port->pnLoc = to;
}

void Line(short dh, short dv) {
  CGrafPtr port = qd::CurrentPort();
  if (port) LineTo(short(port->pnLoc.h + dh), short(port->pnLoc.v + dv));
}

void MoveTo(short h, short v) {
  if (CGrafPtr port = qd::CurrentPort()) port->pnLoc = Point{v, h};
}

void Move(short dh, short dv) {
  if (CGrafPtr port = qd::CurrentPort())
    port->pnLoc = Point{SInt16(port->pnLoc.v + dv), SInt16(port->pnLoc.h + dh)};
}

void GetPen(Point* pt) {
  if (!pt) return;
  CGrafPtr port = qd::CurrentPort();
  *pt = port ? port->pnLoc : Point{0, 0};
}

void PenSize(short width, short height) {
  if (CGrafPtr port = qd::CurrentPort()) port->pnSize = Point{height, width};
}

void PenMode(short mode) {
  if (CGrafPtr port = qd::CurrentPort()) port->pnMode = mode;
}

void PenPat(const Pattern* pat) {
  if (CGrafPtr port = qd::CurrentPort(); port && pat) port->pnPat = *pat;
}

void PenNormal() {
  CGrafPtr port = qd::CurrentPort();
  if (!port) return;
  port->pnSize = Point{1, 1};
  port->pnMode = patCopy;
  port->pnPat = kBlack;
}

void HidePen() {
  if (CGrafPtr port = qd::CurrentPort()) --port->pnVis;
}

void ShowPen() {
  if (CGrafPtr port = qd::CurrentPort()) ++port->pnVis;
}

void GetPenState(PenState* state) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !state) return;
  *state = PenState{port->pnLoc, port->pnSize, port->pnMode, port->pnPat};
}

void SetPenState(const PenState* state) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !state) return;
  port->pnLoc = state->pnLoc;
  port->pnSize = state->pnSize;
  port->pnMode = state->pnMode;
  port->pnPat = state->pnPat;
}
