#include <gtest/gtest.h>

#include <cstring>

#include "PixelPicture.h"
#include "toolbox/Memory.h"
#include "toolbox/QDIcons.h"

namespace {

using qdtest::PictureIs;
using qdtest::TestPort;

const RGBColor kRed{0xFFFF, 0, 0}, kBlue{0, 0, 0xFFFF};
const qdtest::Legend kLegend = {{'r', kRed}, {'b', kBlue}};

// A one-bit icon whose top-left 2x2 pixels and whole last row are set.
Handle CornerIcon() {
  Handle icon = NewHandleClear(128);
  (*icon)[0] = char(0xC0);
  (*icon)[4] = char(0xC0);
  std::memset(*icon + 124, 0xFF, 4);
  return icon;
}

}  // namespace

TEST(IconTest, PlotIconScalesTheBitsInForeAndBackColours) {
  Handle icon = CornerIcon();
  TestPort port(8, 8, 32);
  RGBForeColor(&kRed);
  RGBBackColor(&kBlue);
  // 32x32 onto 8x8: each destination pixel shows every fourth bit.
  const Rect small{0, 0, 8, 8};
  PlotIcon(&small, icon);
  EXPECT_TRUE(PictureIs(port.world(),
                        {"rbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb",
                         "bbbbbbbb", "bbbbbbbb"},
                        kLegend));

  TestPort large(66, 66, 1);
  const Rect doubled{1, 1, 65, 65};
  PlotIcon(&doubled, icon);
  RGBColor c;
  GetCPixel(1, 1, &c);  // the set corner, doubled
  EXPECT_EQ(c.red, 0);
  GetCPixel(4, 4, &c);
  EXPECT_EQ(c.red, 0);
  GetCPixel(5, 5, &c);
  EXPECT_EQ(c.red, 0xFFFF);
  GetCPixel(64, 64, &c);  // the last row
  EXPECT_EQ(c.red, 0);
  GetCPixel(0, 0, &c);  // outside the rectangle
  EXPECT_EQ(c.red, 0xFFFF);

  // A handle too short to be an icon plots nothing.
  SetHandleSize(icon, 100);
  TestPort untouched(8, 8, 1);
  PlotIcon(&small, icon);
  PlotIcon(&small, nullptr);
  EXPECT_TRUE(PictureIs(untouched.world(), std::vector<std::string>(8, "........")));
  DisposeHandle(icon);
}

TEST(IconTest, PlotCIconPaintsOnlyInsideItsMask) {
  // 4x4 icon: red left half, blue right half, white bottom row; the mask
  // leaves out the top-right 2x2 block.
  UInt32 pixels[16];
  for (int i = 0; i < 16; ++i) pixels[i] = i >= 12 ? 0xFFFFFF : (i % 4 < 2 ? 0xFF0000 : 0x0000FF);
  const UInt8 mask[4] = {0xC0, 0xC0, 0xF0, 0xF0};
  CIconHandle icon = QDNewCIcon(4, 4, pixels, 16, mask, 1);
  ASSERT_NE(icon, nullptr);
  const Rect expectedBounds{0, 0, 4, 4};
  EXPECT_TRUE(EqualRect(&(*icon)->iconPMap.bounds, &expectedBounds));

  TestPort port(8, 8, 32);
  const Rect grey{0, 0, 8, 8};
  const RGBColor black{0, 0, 0};
  RGBForeColor(&black);
  PaintRect(&grey);  // so that unpainted pixels show as '#'
  PlotCIcon(&grey, icon);
  EXPECT_TRUE(PictureIs(port.world(),
                        {"rrrr####", "rrrr####", "rrrr####", "rrrr####", "rrrrbbbb", "rrrrbbbb",
                         "........", "........"},
                        kLegend));

  // Into a 1-bit world under a search procedure that makes every non-white
  // colour black: set bits where the mask covers a coloured pixel only.
  TestPort bits(4, 4, 1);
  const ColorSearchUPP toBlack = NewColorSearchUPP([](RGBColor* rgb, long*) -> Boolean {
    if (!(rgb->red == 0xFFFF && rgb->green == 0xFFFF && rgb->blue == 0xFFFF)) *rgb = {0, 0, 0};
    return false;
  });
  AddSearch(toBlack);
  PlotCIcon(&expectedBounds, icon);
  DelSearch(toBlack);
  DisposeColorSearchUPP(toBlack);
  EXPECT_TRUE(PictureIs(bits.world(), {"##..", "##..", "####", "...."}));
  DisposeCIcon(icon);
}

TEST(IconTest, CIconWithoutColourPixelsPlotsItsOneBitImage) {
  const UInt32 pixels[4] = {0x000000, 0xFFFFFF, 0x123456, 0xFFFFFF};
  CIconHandle icon = QDNewCIcon(2, 2, pixels, 8, nullptr, 0);
  ASSERT_NE(icon, nullptr);
  DisposeHandle((*icon)->iconData);
  (*icon)->iconData = nullptr;
  TestPort port(2, 2, 32);
  const Rect r{0, 0, 2, 2};
  PlotCIcon(&r, icon);
  EXPECT_TRUE(PictureIs(port.world(), {"#.", "#."}));
  DisposeCIcon(icon);

  EXPECT_EQ(QDNewCIcon(0, 4, pixels, 8, nullptr, 0), nullptr);
  EXPECT_EQ(QDNewCIcon(2, 2, nullptr, 8, nullptr, 0), nullptr);
  PlotCIcon(&r, nullptr);
  DisposeCIcon(nullptr);
}
