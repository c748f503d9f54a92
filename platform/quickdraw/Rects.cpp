/*
 * Does 16-bit rectangle and point arithmetic: setting, moving, insetting, intersecting and joining
 * rectangles, tests for containment and equality, and the angle of a point about a rectangle's
 * centre. Null pointers make each call a no-op, a false result or an empty answer.
 */
#include <cmath>

#include "toolbox/QuickDraw.h"

// Rectangle and point arithmetic is 16-bit and wraps, as it always has.

void SetRect(Rect* r, short left, short top, short right, short bottom) {
  // Rect's fields are ordered top, left, bottom, right, so the arguments are reordered.
  if (r) *r = Rect{top, left, bottom, right};
}

void OffsetRect(Rect* r, short dh, short dv) {
  if (!r) return;
  r->left = SInt16(r->left + dh);
  r->right = SInt16(r->right + dh);
  r->top = SInt16(r->top + dv);
  r->bottom = SInt16(r->bottom + dv);
}

void InsetRect(Rect* r, short dh, short dv) {
  if (!r) return;
  r->left = SInt16(r->left + dh);
  r->right = SInt16(r->right - dh);
  r->top = SInt16(r->top + dv);
  r->bottom = SInt16(r->bottom - dv);
  // An inset that leaves no width or height collapses to the all-zero rectangle. Insetting
  // {0,0,10,10} by 6 gives left 6, right 4, so it becomes all zeros. Negative amounts grow the
  // rectangle.
  if (r->right <= r->left || r->bottom <= r->top) *r = Rect{0, 0, 0, 0};
}

Boolean SectRect(const Rect* a, const Rect* b, Rect* dst) {
  if (!a || !b || !dst) return false;
  const Rect s{a->top > b->top ? a->top : b->top, a->left > b->left ? a->left : b->left,
               a->bottom < b->bottom ? a->bottom : b->bottom,
               a->right < b->right ? a->right : b->right};
  // Like InsetRect, an empty intersection becomes the zero rectangle and reports false.
  if (s.right <= s.left || s.bottom <= s.top) {
    *dst = Rect{0, 0, 0, 0};
    return false;
  }
  *dst = s;
  return true;
}

void UnionRect(const Rect* a, const Rect* b, Rect* dst) {
  if (!a || !b || !dst) return;
  *dst = Rect{a->top < b->top ? a->top : b->top, a->left < b->left ? a->left : b->left,
              a->bottom > b->bottom ? a->bottom : b->bottom,
              a->right > b->right ? a->right : b->right};
}

Boolean EqualRect(const Rect* a, const Rect* b) {
  return a && b && a->top == b->top && a->left == b->left && a->bottom == b->bottom &&
         a->right == b->right;
}

Boolean EmptyRect(const Rect* r) {
  return !r || r->bottom <= r->top || r->right <= r->left;
}

Boolean PtInRect(Point pt, const Rect* r) {
  // The right and bottom edges are excluded, so a 10-wide rectangle from 0 contains h 0 to 9.
  return r && pt.h >= r->left && pt.h < r->right && pt.v >= r->top && pt.v < r->bottom;
}

void Pt2Rect(Point a, Point b, Rect* dst) {
  if (!dst) return;
  *dst = Rect{a.v < b.v ? a.v : b.v, a.h < b.h ? a.h : b.h, a.v > b.v ? a.v : b.v,
              a.h > b.h ? a.h : b.h};
}

void PtToAngle(const Rect* r, Point pt, short* angle) {
  if (!r || !angle) return;
  // The angle is measured on the rectangle squashed to a square, so the
  // corners of any rectangle lie at 45, 135, 225 and 315 degrees.
  const double width = double(r->right) - r->left;
  const double height = double(r->bottom) - r->top;
  double dx = pt.h - (double(r->left) + width / 2);
  double dy = pt.v - (double(r->top) + height / 2);
  if (width > 0) dx /= width;
  if (height > 0) dy /= height;
  if (dx == 0 && dy == 0) {
    *angle = 0;
    return;
  }
  // The angle runs clockwise from straight up because v grows downwards. A point right of centre
  // gives atan2(+, 0) = 90, and one above gives 0.
  double degrees = std::atan2(dx, -dy) * 180.0 / M_PI;
  if (degrees < 0) degrees += 360;
  // Rounding can reach 360, for example from 359.6, which wraps to 0.
  const long rounded = std::lround(degrees);
  *angle = short(rounded >= 360 ? 0 : rounded);
}

void SetPt(Point* pt, short h, short v) {
  // Point is stored v first, then h.
  if (pt) *pt = Point{v, h};
}

void AddPt(Point src, Point* dst) {
  if (!dst) return;
  dst->h = SInt16(dst->h + src.h);
  dst->v = SInt16(dst->v + src.v);
}

void SubPt(Point src, Point* dst) {
  if (!dst) return;
  dst->h = SInt16(dst->h - src.h);
  dst->v = SInt16(dst->v - src.v);
}

Boolean EqualPt(Point a, Point b) {
  return a.h == b.h && a.v == b.v;
}
