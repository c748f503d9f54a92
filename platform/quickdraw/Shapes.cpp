/*
 * Builds rectangle, oval and rounded-rectangle regions and draws them for the five verbs. Each
 * public call goes through the port's rectProc, ovalProc or rRectProc when one is set, otherwise
 * through the Std routine. The Std routine builds the shape, and for frames builds the ring
 * between the shape and the same shape inset by the pen size. Draw then lets RecordFrame capture a
 * frame for an open region, or hands the shape or ring to DrawVerb. The Fill calls store their
 * pattern in the port's fillPat before dispatching.
 */
#include <cmath>
#include <vector>

#include "quickdraw/Draw.h"
#include "quickdraw/PixRegion.h"
#include "quickdraw/Port.h"
#include "toolbox/QuickDraw.h"

// Rectangles, ovals and rounded rectangles. An oval is the set of pixels
// whose centres lie inside the ellipse inscribed in its rectangle, worked out
// in exact integer arithmetic on doubled coordinates so that every oval is
// symmetric about both its axes.

namespace {

using Wide = __int128;

// How many columns row `row` (0..height-1) of the oval inscribed in a
// width x height box leaves out on each side; `width` when the row is empty.
long OvalRowInset(long width, long height, long row) {
  // Pixel x is inside when (2x+1-W)^2 H^2 + (2y+1-H)^2 W^2 <= W^2 H^2.
  const Wide w = width, h = height, y = 2 * row + 1 - height;
  // Widths up to 65535 make W²H² exceed 64 bits, hence the 128-bit products.
  const Wide limit = w * w * (h * h - y * y);  // bound on X^2 H^2
  // The floating-point root is only a first guess. The two loops correct it to the exact largest
  // reach with reach²·H² ≤ limit.
  long reach = long(std::sqrt(double(limit) / double(h * h)));
  while (reach > 0 && Wide(reach) * reach * h * h > limit) --reach;
  while (Wide(reach + 1) * (reach + 1) * h * h <= limit) ++reach;
  // |2x + 1 - W| <= reach  <=>  x >= (W - 1 - reach) / 2, rounded up.
  const long inset = (width - 1 - reach + 1) / 2;
  if (inset < 0) return 0;
  // For a 4×4 oval, row 0 has y = −3, limit 16·7 = 112 and reach 2, so the inset is 1 and columns
  // 1–2 are filled. An inset that meets in the middle returns width, an empty row.
  return inset * 2 >= width ? width : inset;
}

bool IsEmpty(const Rect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

qd::PixRegion RoundRectRegion(const Rect& r, long ovalWidth, long ovalHeight) {
  if (IsEmpty(r)) return qd::PixRegion();
  const long width = long(r.right) - r.left, height = long(r.bottom) - r.top;
  // Corner sizes are clamped to 0 and the rectangle's own size, so an oval corner never extends
  // past the rectangle.
  ovalWidth = ovalWidth < 0 ? 0 : (ovalWidth > width ? width : ovalWidth);
  ovalHeight = ovalHeight < 0 ? 0 : (ovalHeight > height ? height : ovalHeight);
  // A zero corner dimension means square corners, a plain rectangle.
  if (ovalWidth == 0 || ovalHeight == 0) return qd::PixRegion(r);
  // Only the top and bottom band rows take insets from the corner oval; rows between them span the
  // full width.
  const long band = ovalHeight / 2;
  std::vector<pixman_box32_t> boxes;
  for (long row = 0; row < height; ++row) {
    long inset = 0;
    if (row < band)
      inset = OvalRowInset(ovalWidth, ovalHeight, row);
    else if (row >= height - band)
      inset = OvalRowInset(ovalWidth, ovalHeight, ovalHeight - (height - row));
    // Rows with nothing left are skipped, not stored as empty boxes.
    if (inset * 2 >= width) continue;
    const int v = int(r.top + row);
    boxes.push_back(pixman_box32_t{int(r.left + inset), v, int(r.right - inset), v + 1});
  }
  return qd::RegionFromBoxes(boxes.data(), int(boxes.size()));
}

qd::PixRegion OvalRegion(const Rect& r) {
  return RoundRectRegion(r, long(r.right) - r.left, long(r.bottom) - r.top);
}

// The shape less the same shape made pen-size smaller on every side.
qd::PixRegion FrameOf(const qd::PixRegion& shape, const qd::PixRegion& inner) {
  qd::PixRegion frame = shape;
  frame.Subtract(inner);
  return frame;
}

// InsetRect collapses an over-inset to the zero rectangle, so a pen wider than half the shape
// leaves nothing inner.
Rect Inset(Rect r, int dh, int dv) {
  InsetRect(&r, short(dh), short(dv));
  return r;
}

void Draw(GrafVerb verb, const qd::PixRegion& shape, const qd::PixRegion& frame) {
  CGrafPtr port = qd::CurrentPort();
  // RecordFrame gets the whole shape, not the ring, so an open region collects filled shapes.
  if (qd::RecordFrame(port, verb, shape)) return;
  qd::DrawVerb(port, verb, verb == kQDGrafVerbFrame ? frame : shape);
}

void DispatchRect(GrafVerb verb, const Rect* r) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !r) return;
  if (port->grafProcs && port->grafProcs->rectProc)
    port->grafProcs->rectProc(verb, r);
  else
    StdRect(verb, r);
}

void DispatchOval(GrafVerb verb, const Rect* r) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !r) return;
  if (port->grafProcs && port->grafProcs->ovalProc)
    port->grafProcs->ovalProc(verb, r);
  else
    StdOval(verb, r);
}

void DispatchRRect(GrafVerb verb, const Rect* r, short ovalWidth, short ovalHeight) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !r) return;
  if (port->grafProcs && port->grafProcs->rRectProc)
    port->grafProcs->rRectProc(verb, r, ovalWidth, ovalHeight);
  else
    StdRRect(verb, r, ovalWidth, ovalHeight);
}

void SetFillPattern(const Pattern* pat) {
  if (CGrafPtr port = qd::CurrentPort(); port && pat) port->fillPat = *pat;
}

}  // namespace

void StdRect(GrafVerb verb, const Rect* r) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !r) return;
  const qd::PixRegion shape = IsEmpty(*r) ? qd::PixRegion() : qd::PixRegion(*r);
  const bool framing = verb == kQDGrafVerbFrame;
  Draw(verb, shape, framing ? qd::InnerOutline(shape, port->pnSize.h, port->pnSize.v) : shape);
}

void StdOval(GrafVerb verb, const Rect* r) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !r) return;
  const qd::PixRegion shape = OvalRegion(*r);
  if (verb != kQDGrafVerbFrame) return Draw(verb, shape, shape);
  // A pen with no width or height makes a frame draw nothing.
  if (port->pnSize.h <= 0 || port->pnSize.v <= 0) return Draw(verb, shape, qd::PixRegion());
  Draw(verb, shape, FrameOf(shape, OvalRegion(Inset(*r, port->pnSize.h, port->pnSize.v))));
}

void StdRRect(GrafVerb verb, const Rect* r, short ovalWidth, short ovalHeight) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !r) return;
  const qd::PixRegion shape = RoundRectRegion(*r, ovalWidth, ovalHeight);
  if (verb != kQDGrafVerbFrame) return Draw(verb, shape, shape);
  const int pw = port->pnSize.h, ph = port->pnSize.v;
  if (pw <= 0 || ph <= 0) return Draw(verb, shape, qd::PixRegion());
  const qd::PixRegion inner =
      RoundRectRegion(Inset(*r, pw, ph), long(ovalWidth) - 2 * pw, long(ovalHeight) - 2 * ph);
  Draw(verb, shape, FrameOf(shape, inner));
}

void FrameRect(const Rect* r) {
  DispatchRect(kQDGrafVerbFrame, r);
}
void PaintRect(const Rect* r) {
  DispatchRect(kQDGrafVerbPaint, r);
}
void EraseRect(const Rect* r) {
  DispatchRect(kQDGrafVerbErase, r);
}
void InvertRect(const Rect* r) {
  DispatchRect(kQDGrafVerbInvert, r);
}
void FillRect(const Rect* r, const Pattern* pat) {
  if (!pat) return;
  // The pattern is stored before dispatch, so it stays in the port whether StdRect or a custom
  // rectProc handles the call.
  SetFillPattern(pat);
  DispatchRect(kQDGrafVerbFill, r);
}

void FrameOval(const Rect* r) {
  DispatchOval(kQDGrafVerbFrame, r);
}
void PaintOval(const Rect* r) {
  DispatchOval(kQDGrafVerbPaint, r);
}
void EraseOval(const Rect* r) {
  DispatchOval(kQDGrafVerbErase, r);
}
void InvertOval(const Rect* r) {
  DispatchOval(kQDGrafVerbInvert, r);
}
void FillOval(const Rect* r, const Pattern* pat) {
  if (!pat) return;
  SetFillPattern(pat);
  DispatchOval(kQDGrafVerbFill, r);
}

void FrameRoundRect(const Rect* r, short ovalWidth, short ovalHeight) {
  DispatchRRect(kQDGrafVerbFrame, r, ovalWidth, ovalHeight);
}
void PaintRoundRect(const Rect* r, short ovalWidth, short ovalHeight) {
  DispatchRRect(kQDGrafVerbPaint, r, ovalWidth, ovalHeight);
}
void EraseRoundRect(const Rect* r, short ovalWidth, short ovalHeight) {
  DispatchRRect(kQDGrafVerbErase, r, ovalWidth, ovalHeight);
}
void InvertRoundRect(const Rect* r, short ovalWidth, short ovalHeight) {
  DispatchRRect(kQDGrafVerbInvert, r, ovalWidth, ovalHeight);
}
void FillRoundRect(const Rect* r, short ovalWidth, short ovalHeight, const Pattern* pat) {
  if (!pat) return;
  SetFillPattern(pat);
  DispatchRRect(kQDGrafVerbFill, r, ovalWidth, ovalHeight);
}
