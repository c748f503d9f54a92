/*
 * Checks slibFrameBoxRect by framing a rectangle in a small test port and comparing the pixels
 * with an ASCII picture in which '#' is black. The first test frames on white with a null title,
 * then checks that the pen is left in copy mode with the black pattern. The second frames over an
 * all-black port with an empty title, showing that inside the greyed strips every other pixel is
 * cleared, not just the frame line.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SupportLib/FramedBox.h"
#include "platform/quickdraw/PixelPicture.h"

namespace {

using qdtest::PictureIs;
using qdtest::TestPort;

TEST(FramedBoxTest, DottedEdgesSolidRightColumnAndAGapForTheTitle) {
  // 36 pixels wide and 12 high, enough margin around the box for the picture to show the frame's
  // own pixels.
  TestPort port(36, 12);
  const Rect box{2, 4, 9, 30};
  // Even a null title leaves the gap the picture shows in the top edge.
  slibFrameBoxRect(&box, nullptr);
  // The left piece of the top edge is greyed from 3 left of the corner; the
  // right piece starts 17 in (13 to the title, 4 past its end), its strip at
  // 14 in. Line ends outside their strips stay black: (14, 2) and (30, 9).
  EXPECT_TRUE(PictureIs(port.world(), {
                                          "....................................",
                                          "....................................",
                                          "....#.#.#.#.#.#.......#.#.#.#.#.....",
                                          "..............................#.....",
                                          "....#.........................#.....",
                                          "..............................#.....",
                                          "....#.........................#.....",
                                          "..............................#.....",
                                          "....#.........................#.....",
                                          ".....#.#.#.#.#.#.#.#.#.#.#.#.##.....",
                                          "....................................",
                                          "....................................",
                                      }));
  // The pen is left solid black in copy mode.
  PenState pen;
  // The pattern bytes are compared with QuickDraw's black, so any grey pattern left behind would
  // fail.
  GetPenState(&pen);
  EXPECT_EQ(pen.pnMode, srcCopy);
  Pattern black;
  GetQDGlobalsBlack(&black);
  EXPECT_EQ(std::memcmp(&pen.pnPat, &black, sizeof black), 0);
}

TEST(FramedBoxTest, EverythingInsideAStripLosesEveryOtherPixel) {
  TestPort port(20, 8);
  const Rect all{0, 0, 8, 20};
  // Painting the whole port black first shows which pixels the framing clears, not only which it
  // sets.
  PaintRect(&all);
  const Rect box{1, 3, 6, 19};
  // A zero length byte: an empty string, unlike the null title of the first test.
  const unsigned char empty[] = {0};
  slibFrameBoxRect(&box, empty);
  EXPECT_TRUE(PictureIs(port.world(), {
                                          "####################",
                                          ".#.#.#.#.#.#.###.#.#",
                                          "###.#############.##",
                                          "################.#.#",
                                          "###.#############.##",
                                          "################.#.#",
                                          "###.#.#.#.#.#.#.#.##",
                                          "####################",
                                      }));
}

}  // namespace
