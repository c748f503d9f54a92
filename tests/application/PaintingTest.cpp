// Picking colours from the palette and painting strokes with the mouse.

#include "QuillbyHarness.h"

namespace {

using namespace quillbytest;

class PaintingTest : public QuillbyTest {
 protected:
  void SetUp() override {
    QuillbyTest::SetUp();
    ASSERT_EQ(noErr, StartUp());
    window = MainWindow();
    ResizeContent(window, 400, 300);  // the palette at 181, 281, 280, 380
  }

  // The window port's foreground colour and pen size, as the next drawing
  // would use them.
  RGBColor Foreground() const {
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPortWindowPort(window);
    RGBColor color;
    GetForeColor(&color);
    SetPort(saved);
    return color;
  }
  std::vector<UInt32> Pixels(WindowRef w, const Rect& area) const {
    std::vector<UInt32> pixels;
    for (int v = area.top; v < area.bottom; ++v)
      for (int h = area.left; h < area.right; ++h) pixels.push_back(Seen(w, h, v));
    return pixels;
  }
  Point PenSize() const { return GetWindowPort(window)->pnSize; }

  void Pick(int index) {
    Click(window, {SInt16(181 + 33 * (index / 3) + 10), SInt16(281 + 33 * (index % 3) + 10)});
    ASSERT_EQ(index, QuillbyData(window)->colorNow);
  }

  WindowRef window = nullptr;
};

TEST_F(PaintingTest, AClickOnThePaletteSelectsByRowAndColumnAndAnyOtherPaints) {
  constexpr UInt16 kBrown = 7;
  const Rect kPalette = {181, 281, 280, 380};
  struct Case {
    Point at;
    int selects;  // -1: the click paints
  };
  const Case cases[] = {
      {{181, 281}, 0},   // the palette's top-left pixel
      {{213, 313}, 0},   // the first box's last pixel
      {{214, 314}, 4},   // the second row and column begin together
      {{279, 379}, 8},   // the palette's last pixel
      {{280, 379}, -1},  // one below the palette
      {{279, 380}, -1},  // one right of it
      {{180, 281}, -1},  // one above it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "click at v " << c.at.v << ", h " << c.at.h);
    ResizeContent(window, 400, 301);  // a fresh picture for each case
    ResizeContent(window, 400, 300);
    QuillbyData(window)->colorNow = kBrown;
    const std::vector<UInt32> paletteBefore = Pixels(window, kPalette);

    Click(window, c.at);

    if (c.selects >= 0) {
      EXPECT_EQ(c.selects, QuillbyData(window)->colorNow);
      EXPECT_EQ(paletteBefore, Pixels(window, kPalette)) << "picking draws nothing";
    } else {
      EXPECT_EQ(kBrown, QuillbyData(window)->colorNow);
      EXPECT_TRUE(Shows(Seen(window, c.at.h, c.at.v), theColors[kBrown]));
    }
    // Whatever the click did, the port is left black with a one-pixel pen and
    // moves are coalesced again.
    const RGBColor fore = Foreground();
    EXPECT_EQ(0, fore.red | fore.green | fore.blue);
    EXPECT_EQ(1, PenSize().h);
    EXPECT_EQ(1, PenSize().v);
    EXPECT_TRUE(IsMouseCoalescingEnabled());
  }
}

TEST_F(PaintingTest, AClickWithoutMovingPaintsOne4By4SquareBelowAndRightOfIt) {
  Pick(0);
  Click(window, {51, 61});
  EXPECT_EQ(
      "......\n"
      ".####.\n"
      ".####.\n"
      ".####.\n"
      ".####.\n"
      "......\n",
      Picture(window, 60, 50, 6, 6, theColors[0]));
}

TEST_F(PaintingTest, ADragPaintsAnUnbrokenLineThatTurnsCornersWhereTheMouseDid) {
  // Moves far apart, all queued before the stroke starts: the line must join
  // every one of them, corner included.
  Pick(6);
  Drag(window, {{60, 40}, {60, 70}, {60, 100}, {90, 100}, {120, 100}});

  EXPECT_EQ(
      "..........\n"
      ".#########\n"
      ".#########\n"
      ".#########\n"
      ".#########\n"
      "..........\n",
      Picture(window, 39, 59, 10, 6, theColors[6]))
      << "where the stroke starts";
  EXPECT_EQ(
      "........\n"
      "#####...\n"
      "#####...\n"
      "#####...\n"
      "#####...\n"
      ".####...\n"
      ".####...\n"
      ".####...\n",
      Picture(window, 99, 59, 8, 8, theColors[6]))
      << "the corner";
  const Rect across = {60, 40, 64, 104};
  const Rect down = {60, 100, 124, 104};
  EXPECT_EQ(4 * 64, CountShowing(window, across, theColors[6]));
  EXPECT_EQ(4 * 64, CountShowing(window, down, theColors[6]));
  EXPECT_EQ(4 * 64 + 4 * 60 + 25 * 25, CountShowing(window, Rect{0, 0, 300, 400}, theColors[6]))
      << "nothing but the stroke and the palette's pink box: no short cut across the corner";
}

TEST_F(PaintingTest, AStrokeCoversThePaletteUntilTheNextResize) {
  Pick(0);
  Drag(window, {{225, 150}, {225, 230}, {225, 310}, {225, 395}});
  // Rows 225 to 228 are red from column 150 to 398, over the middle row of
  // boxes too.
  EXPECT_EQ(4 * 249, CountShowing(window, Rect{225, 150, 229, 399}, theColors[0]));
  EXPECT_LT(CountShowing(window, Rect{214, 314, 247, 347}, theColors[4]), 25 * 25);

  ResizeContent(window, 400, 301);  // the palette moves down to 182, 281, 281, 380
  EXPECT_EQ(25 * 25, CountShowing(window, Rect{219, 318, 244, 343}, theColors[4]));
  EXPECT_EQ(25 * 25, CountShowing(window, Rect{186, 285, 211, 310}, theColors[0]))
      << "only the red box is red again";
  EXPECT_EQ(25 * 25, CountShowing(window, Rect{0, 0, 301, 400}, theColors[0]));
}

TEST_F(PaintingTest, TheGeneralClickRequestActsAsAClickAtTheMouse) {
  Pick(3);
  Click(window, {100, 100});
  QuillbyData(window)->colorNow = 4;
  windowControl* record = QuillbyRecord(window);

  record->generalMe(window, 6, nullptr);  // not the click request: nothing happens
  Run();
  EXPECT_EQ(16, CountShowing(window, Rect{100, 100, 104, 104}, theColors[3]));

  record->generalMe(window, 7, nullptr);
  Run();
  EXPECT_EQ(16, CountShowing(window, Rect{100, 100, 104, 104}, theColors[4]));
}

}  // namespace
