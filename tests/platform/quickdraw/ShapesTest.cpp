/*
 * Checks which pixels rounded rectangles, ovals and frames cover by painting into small TestPorts
 * and comparing with text pictures. The tests cover which pixel centres count as inside, how
 * frames sit inside the shape at the pen's size, and how round-rectangle corners are bounded by
 * the rectangle.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PixelPicture.h"
#include "toolbox/QuickDraw.h"

namespace {

using qdtest::PictureIs;
using qdtest::TestPort;

TEST(ShapesTest, InvertRoundRectWithSixteenPixelCornersOnTwentySquare) {
  TestPort port(20, 20);
  const Rect button{0, 0, 20, 20};
  InvertRoundRect(&button, 16, 16);
  const std::vector<std::string> expected = {
      ".....##########.....",  //
      "...##############...",  //
      "..################..",  //
      ".##################.",  //
      ".##################.",  //
      "####################",  //
      "####################",  //
      "####################",  //
      "####################",  //
      "####################",  //
      "####################",  //
      "####################",  //
      "####################",  //
      "####################",  //
      "####################",  //
      ".##################.",  //
      ".##################.",  //
      "..################..",  //
      "...##############...",  //
      ".....##########.....",  //
  };
  EXPECT_TRUE(PictureIs(port.world(), expected));
  // Symmetric in both axes, so inverting again restores every pixel.
  InvertRoundRect(&button, 16, 16);
  // Inverting the same pixels twice returns the whole port to white.
  EXPECT_TRUE(PictureIs(port.world(), std::vector<std::string>(20, std::string(20, '.'))));
}

TEST(ShapesTest, OvalsArePixelCentresInsideTheInscribedEllipse) {
  struct Case {
    Rect r;
    std::vector<std::string> expected;
  } cases[] = {
      {{0, 0, 6, 9},
       {"..#####..", ".#######.", "#########", "#########", ".#######.", "..#####.."}},
      {{1, 1, 3, 3},
       {".........", ".##......", ".##......", ".........", ".........", "........."}},
      {{2, 2, 2, 7}, std::vector<std::string>(6, ".........")},  // empty
  };
  for (const Case& c : cases) {
    TestPort port(9, 6);
    // For {0,0,6,9} the ellipse has its centre at (h 4.5, v 3) and half-axes 4.5 and 3. In row 0
    // the centre v 0.5 allows |h - 4.5| up to about 2.49, so centres 2.5 to 6.5 are inside, giving
    // "..#####..".
    PaintOval(&c.r);
    EXPECT_TRUE(PictureIs(port.world(), c.expected));
  }
}

TEST(ShapesTest, FramesLieInsideTheShapeAndArePenSizeWide) {
  {
    TestPort port(9, 6);
    const Rect r{0, 0, 6, 9};
    // A one-pixel frame is the painted oval less its interior, with every frame pixel inside the
    // shape.
    FrameOval(&r);
    EXPECT_TRUE(PictureIs(port.world(), {
                                            "..#####..",
                                            ".#.....#.",
                                            "#.......#",
                                            "#.......#",
                                            ".#.....#.",
                                            "..#####..",
                                        }));
  }
  {
    TestPort port(9, 6);
    // PenSize is width then height, so the side edges are 2 pixels wide and the top and bottom
    // edges 1 pixel tall.
    PenSize(2, 1);
    const Rect r{1, 1, 5, 8};
    FrameRect(&r);
    EXPECT_TRUE(PictureIs(port.world(), {
                                            ".........",
                                            ".#######.",
                                            ".##...##.",
                                            ".##...##.",
                                            ".#######.",
                                            ".........",
                                        }));
  }
  {
    // A pen as large as the rectangle frames all of it.
    TestPort port(4, 3);
    PenSize(3, 3);
    const Rect r{0, 0, 3, 4};
    FrameRect(&r);
    EXPECT_TRUE(PictureIs(port.world(), {"####", "####", "####"}));
  }
}

TEST(ShapesTest, RoundRectCornersAreLimitedToTheRectangle) {
  TestPort a(9, 6), b(9, 6);
  // SetGWorld switches the drawing target between the two ports.
  SetGWorld(a.world(), nullptr);
  const Rect r{0, 0, 6, 9};
  // Corner sizes of 100 exceed the 9 by 6 rectangle and are held to it, so the round rectangle
  // equals the oval.
  PaintRoundRect(&r, 100, 100);
  SetGWorld(b.world(), nullptr);
  PaintOval(&r);
  EXPECT_EQ(qdtest::DumpPicture(a.world()), qdtest::DumpPicture(b.world()));
  const Rect square{0, 0, 3, 3};
  PaintRoundRect(&square, 0, 0);  // no corner: a plain rectangle
  // Row 0 of the oval alone starts "..#", so "###" shows that the square filled its corners.
  EXPECT_EQ(qdtest::DumpPicture(b.world()).substr(0, 3), "###");
}

}  // namespace
