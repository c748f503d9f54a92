/*
 * Tests DragGrayRgn using mouse input queued through the headless host. The press, moves and
 * release are pushed before the call, and DragGrayRgn reads them and returns the packed offset.
 * Each case also checks that the region itself is unchanged and that the window's pixel is still
 * white afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WindowTestSupport.h"
#include "toolbox/Dragging.h"

namespace {

class DraggingTest : public WindowTest {
 protected:
  // Makes the window the current port and erases it, so the pixel check later starts from the
  // erased background.
  void SetUp() override {
    WindowTest::SetUp();
    window = MakeWindow(10, 40, 200, 150);
    Settle();
    SetPortWindowPort(window);
    const Rect all{0, 0, 150, 200};
    EraseRect(&all);
  }
  // A local Point is {v, h} but a HostPoint takes h first. Host points are 20 larger in v, for the
  // bar above the content.
  static HostPoint Host(Point local) { return {local.h, local.v + 20}; }
  WindowRef window = nullptr;
};

TEST_F(DraggingTest, TheOutlineMovesWithinItsLimitsAndAxis) {
  const Rect shape{20, 20, 40, 40};
  const Rect limit{10, 10, 100, 150};
  const Rect slop{0, 0, 150, 200};
  struct Case {
    const char* name;
    std::vector<Point> path;  // {v, h}, after the press at (30, 30)
    SInt16 axis;
    SInt32 expected;
  } cases[] = {
      {"free", {{45, 50}}, noConstraint, (15 << 16) | 20},
      {"up and left", {{20, 25}}, noConstraint, SInt32(UInt32(UInt16(-10)) << 16 | UInt16(-5))},
      {"pinned to the limit", {{140, 190}}, noConstraint, (69 << 16) | 119},
      {"horizontal only", {{45, 50}}, hAxisOnly, 20},
      {"vertical only", {{45, 50}}, vAxisOnly, 15 << 16},
      {"released outside the slop", {{45, 50}, {145, 250}}, noConstraint, kDragOutsideSlop},
  };
  // The result packs the vertical offset in the high 16 bits and the horizontal offset in the low
  // 16. From (30, 30) to (45, 50) gives (15 << 16) | 20. The point (140, 190) is pinned just
  // inside the limit's bottom and right, at 99 and 149, which gives 69 and 119.
  for (const Case& c : cases) {
    RgnHandle region = NewRgn();
    RectRgn(region, &shape);
    host->PushMouseDown(HostOf(window), Host({30, 30}));
    for (Point p : c.path) host->PushMouseMove(HostOf(window), Host(p));
    host->PushMouseUp(HostOf(window), Host(c.path.back()));
    EXPECT_EQ(DragGrayRgn(region, Point{30, 30}, &limit, &slop, c.axis, nullptr), c.expected)
        << c.name;
    // The region itself stays; the outline leaves no trace.
    Rect bounds;
    GetRegionBounds(region, &bounds);
    EXPECT_TRUE(EqualRect(&bounds, &shape)) << c.name;
    RGBColor pixel;
    GetCPixel(20, 20, &pixel);
    EXPECT_EQ(pixel.red, 0xFFFF) << c.name;
    DisposeRgn(region);
  }
  // A null region must return 0 at once, with no mouse input queued.
  EXPECT_EQ(DragGrayRgn(nullptr, Point{0, 0}, &limit, &slop, 0, nullptr), 0);
}

}  // namespace
