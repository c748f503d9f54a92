/*
 * Table-driven checks of the SupportLib rectangle and point helpers. Each case seeds the output,
 * calls the helper and compares all four sides with Same, printing both rectangles with Show on
 * failure. The cases cover ordering corners, centring, aligning by code, normalising, reading
 * rectangles from a big-endian list with bounds checks, bounds-only region containment, and
 * plotting a point in a test port.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "SupportLib/Geometry.h"
#include "platform/quickdraw/PixelPicture.h"

namespace {

// Compares side by side, since Rect has no equality operator.
bool Same(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

std::string Show(const Rect& r) {
  return "(" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " +
         std::to_string(r.bottom) + ", " + std::to_string(r.right) + ")";
}

// Point stores v before h; At takes h first, so At(7, 3) is h 7, v 3.
Point At(SInt16 h, SInt16 v) {
  return Point{v, h};
}

// The smaller coordinates become top and left, and bottom and right lie one past the larger, so
// two equal points give a 1-by-1 rectangle: (5, 5) gives {5, 5, 6, 6}.
TEST(GeometryTest, MakeRectOrdersCornersAndNeverGivesAnEmptyRect) {
  struct Case {
    Point a, b;
    Rect expected;
  } cases[] = {
      {At(7, 3), At(2, 9), {3, 2, 9, 7}},
      {At(2, 9), At(7, 3), {3, 2, 9, 7}},
      {At(5, 5), At(5, 5), {5, 5, 6, 6}},
      {At(4, 1), At(4, 8), {1, 4, 8, 5}},
      {At(1, 4), At(8, 4), {4, 1, 5, 8}},
      {At(32767, 0), At(32767, 0), {0, 32767, 1, -32768}},  // 16-bit wrap
  };
  for (const Case& c : cases) {
    // Seeded with 99s so a helper that leaves its output untouched fails.
    Rect r{99, 99, 99, 99};
    MakeRect(c.a, c.b, &r);
    EXPECT_TRUE(Same(r, c.expected)) << Show(r) << " expected " << Show(c.expected);
  }
}

// Halves truncate: 11 high centred on 50 gives top 50 - 5 = 45 and bottom 56; for the inverted
// one, half of -5 is -2, so top is 12 and bottom 7.
TEST(GeometryTest, CentringKeepsTheSizeAndTruncatesHalves) {
  struct Case {
    Rect start;
    Point centre;
    Rect expected;
  } cases[] = {
      {{0, 0, 11, 11}, At(50, 50), {45, 45, 56, 56}},
      {{0, 0, 10, 10}, At(50, 50), {45, 45, 55, 55}},
      {{3, 4, 4, 5}, At(0, 0), {0, 0, 1, 1}},
      {{0, 0, -5, -5}, At(10, 10), {12, 12, 7, 7}},  // an inverted rectangle halves toward 0
  };
  for (const Case& c : cases) {
    Rect r = c.start;
    CenterRectOnPoint(&r, c.centre);
    EXPECT_TRUE(Same(r, c.expected)) << Show(r) << " expected " << Show(c.expected);
  }
  // The centre of a 101-square rectangle is 50, so a 10-by-20 rectangle lands at top 45, left 40.
  Rect r{0, 0, 10, 20};
  const Rect centerer{0, 0, 101, 101};
  CenterRectOnRect(&r, &centerer);
  EXPECT_TRUE(Same(r, Rect{45, 40, 55, 60})) << Show(r);
}

// Codes 1 to 4 align the top, left, bottom or right side with the target's, and 5 centres on both
// axes (centre v 75, h 110 gives top 65, left 95); 0, 6 and 0xFFFF leave the rectangle where it
// was.
TEST(GeometryTest, MoveRectToXOfRectAlignsOneSideOrCentres) {
  const Rect target{50, 60, 100, 160};
  const Rect moving{0, 0, 20, 30};
  struct Case {
    UInt16 dest;
    Rect expected;
  } cases[] = {
      {0, moving},           {1, {50, 0, 70, 30}},   {2, {0, 60, 20, 90}},
      {3, {80, 0, 100, 30}}, {4, {0, 130, 20, 160}}, {5, {65, 95, 85, 125}},
      {6, moving},           {0xFFFF, moving},
  };
  for (const Case& c : cases) {
    Rect r = moving;
    MoveRectToXOfRect(&r, &target, c.dest);
    EXPECT_TRUE(Same(r, c.expected)) << c.dest << ": " << Show(r);
  }
}

TEST(GeometryTest, NormalizeAndZeroZero) {
  Rect norm{15, 25, 35, 45};
  const Rect base{10, 20, 999, -999};
  // Subtracts base's top-left from norm: 15 - 10 = 5 and 25 - 20 = 5; base's bottom and right play
  // no part.
  NormalizeRect(&base, &norm);
  EXPECT_TRUE(Same(norm, Rect{5, 5, 25, 25})) << Show(norm);

  // Moved to the origin keeping its size: height 3 - (-7) = 10, width 40 - 12 = 28.
  Rect r{-7, 12, 3, 40};
  RectToZeroZero(&r);
  EXPECT_TRUE(Same(r, Rect{0, 0, 10, 28})) << Show(r);
}

TEST(GeometryTest, RectListReadsOnlyWhatTheListHolds) {
  // Three rectangles, big-endian; the last has negative sides.
  const std::vector<UInt8> list = {0,    3,                                      //
                                   0,    1,    0,    2,    0,    3,    0,    4,  //
                                   0,    10,   0,    20,   0,    30,   0,    40,
                                   0xFF, 0xFE, 0xFF, 0xFD, 0x01, 0x00, 0x7F, 0xFF};
  // A two-byte count then 8 bytes a rectangle, so the full list is 26 bytes and 10 bytes hold
  // exactly the first rectangle. Numbers are 1-based, and a refused read leaves the output all
  // zero.
  struct Case {
    size_t size;  // bytes of the list offered
    SInt16 number;
    bool found;
    Rect expected;
  } cases[] = {
      {list.size(), 1, true, {1, 2, 3, 4}},
      {list.size(), 3, true, {-2, -3, 256, 32767}},
      {list.size(), 4, false, {0, 0, 0, 0}},
      {list.size(), 0, false, {0, 0, 0, 0}},
      {list.size(), -1, false, {0, 0, 0, 0}},
      {list.size() - 1, 3, false, {0, 0, 0, 0}},  // the count promises more than is there
      {10, 1, true, {1, 2, 3, 4}},
      {1, 1, false, {0, 0, 0, 0}},
      {0, 1, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Rect r{9, 9, 9, 9};
    EXPECT_EQ(slibRectFromList(list.data(), c.size, c.number, &r), c.found) << c.number;
    EXPECT_TRUE(Same(r, c.expected)) << c.number << ": " << Show(r);
  }
  Rect r{9, 9, 9, 9};
  // A null list is refused whatever size is claimed.
  EXPECT_FALSE(slibRectFromList(nullptr, 20, 1, &r));
}

TEST(GeometryTest, RectFullyInRgnConsultsOnlyTheBounds) {
  RgnHandle ring = NewRgn();
  RgnHandle hole = NewRgn();
  const Rect outer{10, 10, 50, 50}, inner{20, 20, 40, 40};
  RectRgn(ring, &outer);
  RectRgn(hole, &inner);
  // The ring is the outer square with the inner one cut out.
  DiffRgn(ring, hole, ring);
  struct Case {
    Rect r;
    bool inside;
  } cases[] = {
      {outer, true},
      {inner, true},  // misses every pixel of the region, but lies in its bounds
      {{9, 10, 50, 50}, false},
      {{10, 9, 50, 50}, false},
      {{10, 10, 51, 50}, false},
      {{10, 10, 50, 51}, false},
  };
  // Each case that pushes one side out by a single pixel falls outside the bounds.
  for (const Case& c : cases) EXPECT_EQ(RectFullyInRgn(&c.r, ring), c.inside) << Show(c.r);
  // A null region contains nothing.
  EXPECT_FALSE(RectFullyInRgn(&outer, nullptr));
  DisposeRgn(ring);
  DisposeRgn(hole);
}

// In a 4-by-3 port, h 2, v 1 sets the third pixel of the second row.
TEST(GeometryTest, PlotPointAndOriginInAPort) {
  qdtest::TestPort port(4, 3);
  PlotPoint(At(2, 1));
  EXPECT_TRUE(qdtest::PictureIs(port.world(), {"....", "..#.", "...."}));
  // SetOrigin takes h then v, and GetOrigin gives the same pair back.
  SetOrigin(5, 7);
  Point origin{0, 0};
  GetOrigin(&origin);
  EXPECT_EQ(origin.h, 5);
  EXPECT_EQ(origin.v, 7);
}

}  // namespace
