/*
 * Checks rectangle arithmetic with table cases for SectRect, UnionRect, InsetRect and OffsetRect,
 * and with edge and corner points for PtInRect, Pt2Rect and PtToAngle.
 */
#include <gtest/gtest.h>

#include "toolbox/QuickDraw.h"

namespace {

// EqualRect takes pointers; this wrapper lets temporaries such as Rect{...} be compared.
bool Same(const Rect& a, const Rect& b) {
  return EqualRect(&a, &b);
}

TEST(RectsTest, SectUnionAndInset) {
  struct Case {
    Rect a, b;
    bool intersects;
    Rect sect, unite;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 0, 0}, {0, 0, 20, 10}},  // edges touch
      {{0, 0, 10, 10}, {2, 2, 2, 8}, false, {0, 0, 0, 0}, {0, 0, 10, 10}},     // empty b
  };
  for (const Case& c : cases) {
    // Starts non-zero, so the cases with no intersection show that SectRect writes the empty
    // rectangle instead of leaving out alone.
    Rect out{1, 1, 1, 1};
    EXPECT_EQ(SectRect(&c.a, &c.b, &out), c.intersects);
    EXPECT_TRUE(Same(out, c.sect));
    UnionRect(&c.a, &c.b, &out);
    EXPECT_TRUE(Same(out, c.unite));
  }

  Rect r{10, 10, 20, 30};
  InsetRect(&r, -5, -5);  // negative grows
  // Rect is top, left, bottom, right, and an inset of -5 moves each edge 5 outward: {10,10,20,30}
  // becomes {5,5,25,35}.
  EXPECT_TRUE(Same(r, Rect{5, 5, 25, 35}));
  InsetRect(&r, 10, 2);
  // A horizontal 10 moves left from 5 to 15 and right from 35 to 25; a vertical 2 moves top from 5
  // to 7 and bottom from 25 to 23.
  EXPECT_TRUE(Same(r, Rect{7, 15, 23, 25}));
  InsetRect(&r, 5, 0);  // nothing left: the empty rectangle at the origin
  // Left 15+5 and right 25-5 meet at 20, which leaves no width.
  EXPECT_TRUE(Same(r, Rect{0, 0, 0, 0}));
  OffsetRect(&r, 3, -4);
  // An empty rectangle still offsets: a horizontal 3 and a vertical -4 move every edge of
  // {0,0,0,0}.
  EXPECT_TRUE(Same(r, Rect{-4, 3, -4, 3}));
  EXPECT_TRUE(EmptyRect(&r));
}

TEST(RectsTest, PointsOnTheEdgesAndCorners) {
  const Rect r{10, 20, 30, 40};
  struct Case {
    short h, v;
    bool inside;
  } cases[] = {{20, 10, true}, {39, 29, true}, {40, 29, false}, {39, 30, false}, {19, 15, false}};
  // Top and left edges are inside, right and bottom outside: (40,29) sits on the right edge and
  // (39,30) on the bottom edge.
  for (const Case& c : cases)
    EXPECT_EQ(PtInRect(Point{c.v, c.h}, &r), c.inside) << c.h << "," << c.v;

  Rect spanned;
  Pt2Rect(Point{9, 7}, Point{3, 2}, &spanned);
  // Pt2Rect orders the coordinates, so (v 9, h 7) and (v 3, h 2) give top 3, left 2, bottom 9,
  // right 7.
  EXPECT_TRUE(Same(spanned, Rect{3, 2, 9, 7}));

  struct AngleCase {
    Point pt;
    short angle;
  } angles[] = {{{0, 50}, 0}, {{10, 100}, 90}, {{20, 50}, 180}, {{10, 0}, 270}, {{0, 100}, 45}};
  // Angles run clockwise from 0 at the top, about the centre (h 50, v 10). The top-right corner
  // gives 45 though the rectangle is five times as wide as it is tall, so angles follow the
  // rectangle's proportions.
  const Rect wide{0, 0, 20, 100};  // corners lie at 45-degree multiples however wide
  for (const AngleCase& c : angles) {
    short angle = -1;
    PtToAngle(&wide, c.pt, &angle);
    EXPECT_EQ(angle, c.angle) << c.pt.h << "," << c.pt.v;
  }
}

}  // namespace
