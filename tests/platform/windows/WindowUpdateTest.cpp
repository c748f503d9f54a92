/*
 * Checks how invalidation reaches drawing and the host: each loop cycle gives a shown window with
 * something due one draw-content event, and painting during that event is clipped to the update
 * area. It also checks that SizeWindow and MoveWindow report a bounds change and redraw only when
 * the content needs it. WindowUpdateTest adds a draw handler that paints a chosen colour over the
 * whole port, and a reader for host pixels that skips the 20-row bar strip above the content.
 */
#include <gtest/gtest.h>

#include "WindowTestSupport.h"

namespace {

constexpr UInt32 kBlack = 0x000000;
constexpr UInt32 kRed = 0xFF0000;
constexpr UInt32 kWhite = 0xFFFFFF;

class WindowUpdateTest : public WindowTest {
 protected:
  // Each draw-content paints the whole port in `paint`; the update limits it.
  void PaintOnDraw(const RGBColor& paint) {
    // paint is captured by value, so the braced temporaries the tests pass are still good after
    // PaintOnDraw returns.
    onEvent = [paint](EventRef, const SeenEvent& event) {
      if (event.kind != kEventWindowDrawContent) return;
      Rect everything;
      GetWindowPortBounds(event.window, &everything);
      RGBForeColor(&paint);
      PaintRect(&everything);
    };
  }

  // The pixel the host shows at the content's local (h, v).
  UInt32 Shown(WindowRef window, int h, int v) { return host->PixelAt(HostOf(window), h, v + 20); }
};

TEST_F(WindowUpdateTest, OneDrawPerCycleForVisibleWindowsOnly) {
  WindowRef shown = MakeWindow(10, 40, 60, 50);
  WindowRef hidden = MakeWindow(90, 40, 60, 50, /*show=*/false);
  RunLoop();
  // Showing a window draws it once.
  EXPECT_EQ(1u, CountSeen(shown, kEventWindowDrawContent));
  seen.clear();

  Rect a = {0, 0, 10, 10};
  Rect b = {20, 20, 30, 30};
  InvalWindowRect(shown, &a);
  // Two invalidations on one window before the loop runs still give a single draw.
  InvalWindowRect(shown, &b);
  // hidden is invalidated too, but while it is not shown it gets no draw.
  InvalWindowRect(hidden, &a);
  RunLoop();
  EXPECT_EQ(1u, CountSeen(shown, kEventWindowDrawContent));
  EXPECT_EQ(0u, CountSeen(hidden, kEventWindowDrawContent));

  // Nothing new is due: no draw.
  seen.clear();
  RunLoop();
  EXPECT_EQ(0u, CountSeen(shown, kEventWindowDrawContent));

  // A rectangle validated again before the cycle draws nothing.
  InvalWindowRect(shown, &a);
  ValidWindowRect(shown, &a);
  RunLoop();
  EXPECT_EQ(0u, CountSeen(shown, kEventWindowDrawContent));

  // Showing it now yields exactly one draw.
  ShowWindow(hidden);
  RunLoop();
  EXPECT_EQ(1u, CountSeen(hidden, kEventWindowDrawContent));
}

TEST_F(WindowUpdateTest, DrawingIsLimitedToTheUpdateAndShownBelowTheBar) {
  // The first draw covers the whole newly shown port, so all of it turns black.
  PaintOnDraw({0, 0, 0});
  WindowRef window = MakeWindow(10, 40, 40, 30);
  RunLoop();
  EXPECT_EQ(kBlack, Shown(window, 0, 0));
  EXPECT_EQ(kBlack, Shown(window, 39, 29));
  // The menu bar strip is above the content, in its own colour.
  const UInt32 bar = host->PixelAt(HostOf(window), 30, 5);
  EXPECT_NE(kBlack, bar);
  EXPECT_NE(kWhite, bar);

  PaintOnDraw({0xFFFF, 0, 0});
  Rect corner = {0, 0, 10, 10};
  InvalWindowRect(window, &corner);
  RunLoop();
  EXPECT_EQ(kRed, Shown(window, 0, 0));
  EXPECT_EQ(kRed, Shown(window, 9, 9));
  // (10, 9) and (9, 10) lie just outside the 10 by 10 update, so the red paint is clipped there
  // and they keep the black of the first draw.
  EXPECT_EQ(kBlack, Shown(window, 10, 9));
  EXPECT_EQ(kBlack, Shown(window, 9, 10));
  EXPECT_EQ(kBlack, Shown(window, 39, 29));

  // After the update the whole port can be drawn into again.
  SetPortWindowPort(window);
  Rect all = {0, 0, 30, 40};
  RGBColor white = {0xFFFF, 0xFFFF, 0xFFFF};
  RGBForeColor(&white);
  PaintRect(&all);
  // With the handler cleared, the loop only carries the direct paint over to the host.
  onEvent = nullptr;
  RunLoop();
  EXPECT_EQ(kWhite, Shown(window, 20, 20));
}

TEST_F(WindowUpdateTest, SizeWindowKeepsTheTopLeftAndTheImageThatStillFits) {
  WindowRef window = MakeWindow(10, 40, 40, 30);
  // Settle discards the first draw and its events, so the one bounds change counted below comes
  // from SizeWindow alone.
  Settle();
  SetPortWindowPort(window);
  Rect all = {0, 0, 30, 40};
  RGBColor red = {0xFFFF, 0, 0};
  RGBForeColor(&red);
  PaintRect(&all);

  // New width 60 and height 20, with an update asked for. The old port was 40 by 30, so column 39,
  // row 19 is inside both sizes and stays red, while column 40 is new.
  SizeWindow(window, 60, 20, true);
  Rect bounds;
  EXPECT_EQ((Rect{0, 0, 20, 60}), *GetWindowPortBounds(window, &bounds));
  GetWindowBounds(window, kWindowContentRgn, &bounds);
  EXPECT_EQ((Rect{40, 10, 60, 70}), bounds);
  RGBColor pixel;
  GetCPixel(39, 19, &pixel);
  EXPECT_EQ(0xFFFF, pixel.red);
  EXPECT_EQ(0, pixel.green);
  GetCPixel(40, 0, &pixel);
  EXPECT_EQ(0xFFFF, pixel.green);  // the new part is white
  EXPECT_EQ(60, host->FindWindow(HostOf(window))->bounds.width);
  EXPECT_EQ(40, host->FindWindow(HostOf(window))->bounds.height);

  std::vector<SeenEvent> changes = Seen(kEventClassWindow, kEventWindowBoundsChanged);
  ASSERT_EQ(1u, changes.size());
  EXPECT_EQ(UInt32(kWindowBoundsChangeSizeChanged), changes[0].attributes);
  // Rects run top, left, bottom, right in global coordinates: top 40 and left 10 stay put while
  // bottom goes from 70 to 60 and right from 50 to 70. The host height of 40 is these 20 rows plus
  // the 20 of the strip.
  EXPECT_EQ((Rect{40, 10, 70, 50}), changes[0].previous);
  EXPECT_EQ((Rect{40, 10, 60, 70}), changes[0].current);

  RunLoop();
  EXPECT_EQ(1u, CountSeen(window, kEventWindowDrawContent));
}

TEST_F(WindowUpdateTest, MoveWindowChangesTheOriginWithoutDrawing) {
  WindowRef window = MakeWindow(10, 40, 40, 30);
  Settle();
  // Puts the content's top-left at h 100, v 200; the host window y is 180 because its strip sits
  // 20 above the content.
  MoveWindow(window, 100, 200, false);
  Rect bounds;
  GetWindowBounds(window, kWindowContentRgn, &bounds);
  EXPECT_EQ((Rect{200, 100, 230, 140}), bounds);
  EXPECT_EQ(200, GetWindowPort(window)->portGlobalOrigin.v);
  EXPECT_EQ(180, host->FindWindow(HostOf(window))->bounds.y);
  std::vector<SeenEvent> changes = Seen(kEventClassWindow, kEventWindowBoundsChanged);
  ASSERT_EQ(1u, changes.size());
  EXPECT_EQ(UInt32(kWindowBoundsChangeOriginChanged), changes[0].attributes);
  RunLoop();
  // Moving leaves the content valid, so no draw follows.
  EXPECT_EQ(0u, CountSeen(window, kEventWindowDrawContent));
}

}  // namespace
