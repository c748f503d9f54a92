/*
 * Exercises QuickDraw pen modes, rectangle coverage, inversion and clipping by painting into a
 * small TestPort and comparing its pixels with ASCII pictures. Each test builds its port first,
 * since that is what makes the port current, then draws a starting picture, sets the pen, paints,
 * and checks the result.
 */
#include <gtest/gtest.h>

#include "PixelPicture.h"
#include "toolbox/QuickDraw.h"

namespace {

using qdtest::PictureIs;
using qdtest::TestPort;

// Left half black and right half white, so each mode's effect on both black and white pixels shows
// in a single row.
const std::vector<std::string> kHalfBlack = {"####....", "####....", "####....", "####...."};

TEST(ModesTest, GrayPatternInEachPatternModeOnEveryDepth) {
  // Traced for row 0, where gray reads #.#.#.#.: patXor flips it over ####.... to .#.##.#.; patBic
  // whitens the set bits, so only the black half changes, giving .#.#....; notPatBic whitens the
  // clear bits instead, giving #.#......
  struct Case {
    short mode;
    std::vector<std::string> expected;
  } cases[] = {
      {patCopy, {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"}},
      {patXor, {".#.##.#.", "#.#..#.#", ".#.##.#.", "#.#..#.#"}},
      {patBic, {".#.#....", "#.#.....", ".#.#....", "#.#....."}},
      {notPatBic, {"#.#.....", ".#.#....", "#.#.....", ".#.#...."}},
  };
  // Only black and white appear, so the same expected rows must hold at every depth.
  for (int depth : {1, 8, 32}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << " mode " << c.mode);
      TestPort port(8, 4, depth);
      qdtest::DrawPicture(kHalfBlack);
      Pattern gray;
      PenPat(GetQDGlobalsGray(&gray));
      PenMode(c.mode);
      const Rect all{0, 0, 4, 8};
      PaintRect(&all);
      EXPECT_TRUE(PictureIs(port.world(), c.expected));
    }
  }
}

TEST(ModesTest, PatternModesUseForegroundAndBackgroundColours) {
  const RGBColor red{0xFFFF, 0, 0}, blue{0, 0, 0xFFFF};
  // Red and blue get letters. Pixels the pen leaves alone still dump as '#' or '.', as patOr and
  // patBic show where the pattern bit is clear.
  const qdtest::Legend legend = {{'r', red}, {'b', blue}};
  struct Case {
    short mode;
    std::vector<std::string> expected;
  } cases[] = {
      {patCopy, {"rbrbrbrb", "brbrbrbr"}},
      {patOr, {"r#r#r.r.", "#r#r.r.r"}},
      {patBic, {"b#b#b.b.", "#b#b.b.b"}},
      {srcCopy, {"rbrbrbrb", "brbrbrbr"}},  // a source mode on the pen is its pattern mode
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    TestPort port(8, 2, 32);
    qdtest::DrawPicture({"####....", "####...."});
    RGBForeColor(&red);
    RGBBackColor(&blue);
    Pattern gray;
    PenPat(GetQDGlobalsGray(&gray));
    PenMode(c.mode);
    const Rect all{0, 0, 2, 8};
    PaintRect(&all);
    EXPECT_TRUE(PictureIs(port.world(), c.expected, legend));
  }
}

TEST(ModesTest, RectanglesCoverLeftToRightMinusOneAndTopToBottomMinusOne) {
  TestPort port(6, 5);
  const Rect box{1, 1, 4, 3};       // top, left, bottom, right
  const Rect flat{2, 2, 2, 5};      // no rows
  const Rect inverted{4, 5, 1, 1};  // bottom above top
  // Painting covers rows top to bottom-1 and columns left to right-1, so box fills rows 1–3 in
  // columns 1–2. Flat and inverted paint nothing, and inverting flat changes nothing.
  PaintRect(&box);
  PaintRect(&flat);
  PaintRect(&inverted);
  InvertRect(&flat);
  EXPECT_TRUE(PictureIs(port.world(), {
                                          "......",
                                          ".##...",
                                          ".##...",
                                          ".##...",
                                          "......",
                                      }));
}

TEST(ModesTest, InvertRectTwiceRestoresEveryDepth) {
  const RGBColor orange{0xF5F5, 0x9F9F, 0x0808}, grey{0x6565, 0x6565, 0x6565};
  for (int depth : {1, 8, 32}) {
    SCOPED_TRACE(testing::Message() << "depth " << depth);
    TestPort port(6, 3, depth);
    qdtest::DrawPicture({"##..#.", ".#.#..", "......"});
    SetCPixel(5, 2, &orange);
    SetCPixel(4, 2, &grey);
    const std::string before = qdtest::DumpPicture(port.world());
    const Rect all{0, 0, 3, 6};
    InvertRect(&all);
    const std::string once = qdtest::DumpPicture(port.world());
    // The first 14 characters are rows 0 and 1 with their newlines. Row 2 holds the coloured
    // pixels; their single inversion is not checked, only that a second inversion restores them.
    EXPECT_EQ(once.substr(0, 14), "..##.#\n#.#.##\n") << "black and white swap";
    InvertRect(&all);
    EXPECT_EQ(qdtest::DumpPicture(port.world()), before);
  }
}

TEST(ModesTest, DrawingIsClippedToClipAndVisibleRegionsAndBounds) {
  TestPort port(8, 6);
  RgnHandle clip = NewRgn();
  RgnHandle arm = NewRgn();
  SetRectRgn(clip, 0, 0, 3, 6);  // a left column ...
  SetRectRgn(arm, 0, 4, 8, 6);   // ... and a bottom band: an L
  UnionRgn(clip, arm, clip);
  SetClip(clip);
  RgnHandle vis = NewRgn();
  SetRectRgn(vis, 1, 0, 8, 5);  // the visible region cuts column 0 and row 5
  SetPortVisibleRegion(port.world(), vis);
  // The rectangle overreaches the port on every side, so the painted area is the intersection of
  // clip, visible region and bounds: rows 0–3 in columns 1–2, and row 4 in columns 1–7.
  const Rect beyond{-10, -10, 20, 20};
  PaintRect(&beyond);
  EXPECT_TRUE(PictureIs(port.world(), {
                                          ".##.....",
                                          ".##.....",
                                          ".##.....",
                                          ".##.....",
                                          ".#######",
                                          "........",
                                      }));
  DisposeRgn(clip);
  DisposeRgn(arm);
  DisposeRgn(vis);
}

TEST(ModesTest, EraseAndFillUseTheirOwnPatternsInCopyMode) {
  TestPort port(8, 2);
  qdtest::DrawPicture({"########", "########"});
  PenMode(patXor);  // the pen's mode does not apply to erase and fill
  Pattern light;
  GetQDGlobalsLightGray(&light);
  const Rect left{0, 0, 2, 4}, right{0, 4, 2, 8};
  FillRect(&left, &light);
  EraseRect(&right);
  // Copy mode leaves the light-gray pattern's set bits black and its clear bits white on the left;
  // patXor would have turned the set bits white. The erased right half is all white.
  EXPECT_TRUE(PictureIs(port.world(), {"#.......", "..#....."}));
}

}  // namespace
