/*
 * Checks the scrolling routines against small test pictures: MyScrollRect moves a rectangle's
 * pixels by a distance, the one-step routines move them by one pixel, and TrackRect and
 * TrackFakeButton follow scripted mouse input in a window. Scroll results are compared pixel by
 * pixel with PictureIs. Each tracking case pushes a press, moves and a release, then checks the
 * answer and that no black pixel is left in the tracked rectangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SupportLib/Scrolling.h"
#include "platform/quickdraw/PixelPicture.h"
#include "platform/windows/WindowTestSupport.h"

namespace {

using qdtest::PictureIs;
using qdtest::TestPort;

// A shape inside (1, 1, 7, 7) and one pixel outside it at (7, 6).
const std::vector<std::string> kShape = {
    "........",  //
    ".#......",  //
    ".##.....",  //
    ".#.#....",  //
    ".#..#...",  //
    ".######.",  //
    ".......#",  //
    "........",
};

TEST(ScrollingTest, ScrollByThreeInEachDirectionLeavesTheUncoveredStrip) {
  // Down by 3, old rows 1 to 4 appear at rows 4 to 7, copied only within columns 1 to 6, while
  // rows 1 to 3 keep their old pixels, as does the pixel in column 7.
  const Rect area{1, 1, 7, 7};
  struct Case {
    const char* name;
    SInt16 dH, dV;
    std::vector<std::string> expected;
  } cases[] = {
      {"down",
       0,
       3,
       {"........", ".#......", ".##.....", ".#.#....", ".#......", ".##.....", ".#.#...#",
        ".#..#..."}},
      {"up",
       0,
       -3,
       {".#.#....", ".#..#...", ".######.", "........", ".#..#...", ".######.", ".......#",
        "........"}},
      {"right",
       3,
       0,
       {"........", ".#..#...", ".##.##..", ".#.##.#.", ".#..#..#", ".#######", "........",
        "........"}},
      {"left",
       -3,
       0,
       {"........", "........", "........", "#.......", ".#..#...", "#######.", ".......#",
        "........"}},
      {"still", 0, 0, kShape},
  };
  for (const Case& c : cases) {
    // A fresh port for each case means each scroll starts from kShape.
    TestPort port(8, 8);
    qdtest::DrawPicture(kShape);
    MyScrollRect(&area, c.dH, c.dV);
    EXPECT_TRUE(PictureIs(port.world(), c.expected)) << c.name;
  }
}

TEST(ScrollingTest, OneStepScrollsCopyOverlappingRowsAndColumns) {
  const RGBColor red{0xFFFF, 0, 0};
  const qdtest::Legend legend = {{'r', red}};
  // Top row of the rectangle red, its bottom row black, the rest white.
  auto paint = [&] {
    const Rect all{0, 0, 6, 4}, top{1, 0, 2, 4}, bottom{3, 0, 4, 4};
    EraseRect(&all);
    RGBForeColor(&red);
    PaintRect(&top);
    ForeColor(blackColor);
    PaintRect(&bottom);
  };
  // The area is rows 1 to 3 of a 4 by 6 port. One step down puts red at row 2 and black at row 4,
  // and row 1 stays red. Source and destination overlap, so the white row 3 shows that red was not
  // spread down. Because the rows are uniform, right and left leave the picture as painted.
  const Rect area{1, 0, 4, 4};
  struct Case {
    const char* name;
    void (*scroll)(const Rect*);
    std::vector<std::string> expected;
  } cases[] = {
      {"down", MyScrollRectDown, {"....", "rrrr", "rrrr", "....", "####", "...."}},
      {"up", MyScrollRectUp, {"rrrr", "....", "####", "####", "....", "...."}},
      {"right", MyScrollRectRight, {"....", "rrrr", "....", "####", "....", "...."}},
      {"left", MyScrollRectLeft, {"....", "rrrr", "....", "####", "....", "...."}},
  };
  for (const Case& c : cases) {
    TestPort port(4, 6, 32);
    paint();
    c.scroll(&area);
    EXPECT_TRUE(PictureIs(port.world(), c.expected, legend)) << c.name;
  }
}

// A window whose port is current, a white rectangle in it, and scripted
// mouse input; the host draws a 20-point menu bar above the content.
class TrackingTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = MakeWindow(10, 40, 60, 40);
    Settle();
    SetPortWindowPort(window);
    const Rect all{0, 0, 40, 60};
    EraseRect(&all);
  }

  // HostPoint lists h first, the opposite of Point.
  static HostPoint Host(Point local) { return {local.h, local.v + 20}; }

  // Pixels of `r` that are black in the window's port.
  int BlackPixels(const Rect& r) const {
    int count = 0;
    for (SInt16 v = r.top; v < r.bottom; ++v)
      for (SInt16 h = r.left; h < r.right; ++h) {
        RGBColor c;
        GetCPixel(h, v, &c);
        count += c.red == 0 && c.green == 0 && c.blue == 0;
      }
    return count;
  }

  WindowRef window = nullptr;
};

TEST_F(TrackingTest, TrackRectAnswersWhereTheButtonWasReleasedAndLeavesNoHighlight) {
  // Top 10, left 10, bottom 20, right 30. Only the release point decides, so going out and coming
  // back still counts, and h 30 is outside because a rectangle's right edge is.
  const Rect target{10, 10, 20, 30};
  struct Case {
    const char* name;
    std::vector<Point> path;  // {v, h}
    bool inside;
  } cases[] = {
      {"released inside", {{12, 12}, {13, 14}}, true},
      {"left and released outside", {{12, 12}, {25, 40}}, false},
      {"out and back in", {{12, 12}, {25, 40}, {15, 20}}, true},
      {"on the right edge", {{12, 30}, {15, 30}}, false},  // right is outside
      {"never inside", {{0, 0}, {5, 5}}, false},
  };
  for (const Case& c : cases) {
    host->PushMouseDown(HostOf(window), Host(c.path.front()));
    for (size_t i = 1; i < c.path.size(); ++i) host->PushMouseMove(HostOf(window), Host(c.path[i]));
    host->PushMouseUp(HostOf(window), Host(c.path.back()));
    EXPECT_EQ(TrackRect(&target), c.inside) << c.name;
    EXPECT_EQ(BlackPixels(target), 0) << c.name;
  }
}

TEST_F(TrackingTest, TrackFakeButtonIgnoresTheOuterRing) {
  // Top 10, left 10, bottom 30, right 50: points on the first or last row or column count as
  // outside, and points one pixel further in count as inside.
  const Rect button{10, 10, 30, 50};
  struct Case {
    Point at;
    bool inside;
  } cases[] = {
      {{10, 10}, false}, {{10, 30}, false}, {{29, 30}, false},
      {{20, 49}, false}, {{11, 30}, true},  {{20, 48}, true},
  };
  for (const Case& c : cases) {
    host->PushMouseDown(HostOf(window), Host(c.at));
    host->PushMouseUp(HostOf(window), Host(c.at));
    EXPECT_EQ(TrackFakeButton(&button), c.inside) << c.at.h << "," << c.at.v;
    EXPECT_EQ(BlackPixels(button), 0);
  }
}

}  // namespace
