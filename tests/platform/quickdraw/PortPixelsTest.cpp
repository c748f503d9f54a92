/*
 * Checks DrawImage and DrawCoverage by drawing into a small TestPort and comparing the result with
 * a text picture through PictureIs. In that picture each letter stands for a colour from a legend
 * and '.' for white. The image tests cover scaling, clip, mask, colour search procedures and
 * refused inputs. The coverage test covers blending on a 32-bit port and thresholding on 1- and
 * 8-bit ports.
 */
#include <gtest/gtest.h>

#include "PixelPicture.h"
#include "quickdraw/PortPixels.h"

namespace {

using qdtest::PictureIs;
using qdtest::TestPort;

// Channels are 16 bits wide, so 0xFFFF is full intensity.
const RGBColor kRed{0xFFFF, 0, 0}, kGreen{0, 0xFFFF, 0}, kBlue{0, 0, 0xFFFF};
const qdtest::Legend kLegend = {{'r', kRed}, {'g', kGreen}, {'b', kBlue}};

// 2x2: red, green / blue, white, with a padded row.
const UInt32 kImage[] = {0xFF0000, 0x00FF00, 0xDEAD, 0x0000FF, 0xFFFFFF, 0xBEEF};

TEST(PortPixelsTest, DrawImageScalesIntoTheRectWithinClipAndMask) {
  TestPort port(5, 4, 32);
  const Rect clip{0, 0, 4, 4};  // column 4 is outside the clip
  ClipRect(&clip);
  const qd::PixRegion mask(0, 0, 5, 3);  // row 3 is outside the mask
  // The 2 by 2 image is stretched to 5 wide and 4 high. The picture fits source column x*2/5
  // rounded down: columns 0 to 2 take red and columns 3 and 4 take green. Column 4 is then clipped
  // and row 3 is masked off.
  qd::DrawImage(port.world(), qd::ARGBImage{kImage, 2, 2, 12}, Rect{0, 0, 4, 5}, &mask);
  EXPECT_TRUE(PictureIs(port.world(), {"rrrg.", "rrrg.", "bbb..", "....."}, kLegend));
}

TEST(PortPixelsTest, DrawImageMatchesThroughTheSearchProcedures) {
  TestPort port(2, 2, 8);
  AddSearch(qdtest::NonWhiteToBlack);
  qd::DrawImage(port.world(), qd::ARGBImage{kImage, 2, 2, 12}, Rect{0, 0, 2, 2});
  // The search procedure turns the red, green and blue pixels to '#' and leaves the white one as
  // '.'.
  EXPECT_TRUE(PictureIs(port.world(), {"##", "#."}));
  qd::DrawImage(port.world(), qd::ARGBImage{kImage, 2, 2, 4},
                Rect{0, 0, 2, 2});  // stride too short
  qd::DrawImage(port.world(), qd::ARGBImage{nullptr, 2, 2, 12}, Rect{0, 0, 2, 2});
  // The picture is unchanged, so neither bad image drew anything. With a 4-byte stride the second
  // row would start at the green pixel and the bottom-right pixel would read the non-white padding
  // word.
  EXPECT_TRUE(PictureIs(port.world(), {"##", "#."}));
}

TEST(PortPixelsTest, CoverageBlendsOnDirectPixelsAndThresholdsOnIndexedOnes) {
  const UInt8 alpha[] = {255, 128, 127, 0};
  const qd::CoverageMask mask{alpha, 4, 1, 4};
  {
    TestPort port(4, 1, 32);
    RGBForeColor(&kRed);
    qd::DrawCoverage(port.world(), mask, Point{0, 0}, srcOr);
    // Red over white at coverage a leaves green and blue at 0xFFFF*(255-a)/255. So 128 gives
    // 0x7F7F, 127 gives 0x8080, and 0 leaves the pixel white.
    const qdtest::Legend legend = {{'r', kRed},
                                   {'h', RGBColor{0xFFFF, 0x7F7F, 0x7F7F}},
                                   {'l', RGBColor{0xFFFF, 0x8080, 0x8080}}};
    EXPECT_TRUE(PictureIs(port.world(), {"rhl."}, legend));
  }
  for (int depth : {1, 8}) {
    SCOPED_TRACE(testing::Message() << "depth " << depth);
    TestPort port(4, 1, depth);
    qd::DrawCoverage(port.world(), mask, Point{0, 0}, srcOr);
    // Coverage of 128 or more sets a pixel and 127 or less leaves it, hence "##..".
    EXPECT_TRUE(PictureIs(port.world(), {"##.."}));
    qd::DrawCoverage(port.world(), mask, Point{0, 1}, srcXor);  // shifted one to the right
    // Point is vertical first, so the mask now starts at pixel 1; XOR flips pixels 1 and 2, which
    // lie under coverage 255 and 128.
    EXPECT_TRUE(PictureIs(port.world(), {"#.#."}));
    qd::DrawCoverage(port.world(), mask, Point{0, 2}, srcCopy);  // back colour under the mask
    // Pixels 2 and 3 lie under coverage 255 and 128 and take the foreground, which sets pixel 3.
    EXPECT_TRUE(PictureIs(port.world(), {"#.##"}));
  }
}

}  // namespace
