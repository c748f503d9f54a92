/*
 * Checks the SupportLib routines that turn pictures and icons into regions. RegionRows samples a
 * region pixel by pixel into '#' and '.' rows, so expected shapes read as pictures. SamplePicture
 * records a small picture with white, red, almost-white and black parts that several tests share.
 * PictureToRgn is checked on that sample, against PlainPictureRegion over seeded random pictures,
 * and on blank, null and malformed handles; CIconToRgn and IconToRgn are checked with masks and
 * one-bit data. The colour filters are called directly, StupidHeadColorMoronThing runs on a
 * painted port, and xxxPictureToRgn runs under the WindowTest fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "SupportLib/ImageRegions.h"
#include "platform/quickdraw/PixelPicture.h"
#include "platform/windows/WindowTestSupport.h"
#include "toolbox/Memory.h"
#include "toolbox/QDOffscreen.h"
#include "toolbox/QDPictures.h"

namespace {

using Rows = std::vector<std::string>;

// The region's pixels over `area`, one row per string: '#' in, '.' out.
Rows RegionRows(RgnHandle region, const Rect& area) {
  // Rows go top to bottom; PtInRgn takes its Point as v, h.
  Rows rows;
  for (SInt16 v = area.top; v < area.bottom; ++v) {
    std::string row;
    for (SInt16 h = area.left; h < area.right; ++h) row += PtInRgn(Point{v, h}, region) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// A null region does not count as empty, so a routine returning nullptr fails these checks.
bool IsEmptyRegion(RgnHandle region) {
  return region && EmptyRgn(region);
}

const RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
// Differs from white only in the lowest bit of blue.
const RGBColor kAlmostWhite{0xFFFF, 0xFFFF, 0xFFFE};
const RGBColor kRed{0xFFFF, 0, 0};
// The palest colour a 32-bit pixel tells apart from white.
const RGBColor kPalest{0xFFFF, 0xFFFF, 0xFEFE};

// A picture with frame (0, 0, 3, 4): a white background with a red pixel at
// (1, 0), an almost-white one at (2, 1) and a black bar along the bottom row
// from column 1 to 3.
PicHandle SamplePicture() {
  // OpenPicture records into the current port, so one must exist; at 32 bits the recorded colours
  // are kept.
  qdtest::TestPort scratch(8, 8, 32);
  const Rect frame{0, 0, 3, 4};
  PicHandle picture = OpenPicture(&frame);
  RGBForeColor(&kWhite);
  PaintRect(&frame);
  const Rect red{0, 1, 1, 2}, almost{1, 2, 2, 3}, bar{2, 1, 3, 4};
  RGBForeColor(&kRed);
  PaintRect(&red);
  RGBForeColor(&kAlmostWhite);
  PaintRect(&almost);
  ForeColor(blackColor);
  PaintRect(&bar);
  ClosePicture();
  return picture;
}

// Only pure white is removed: at v 0 the white pixels at h 0, 2 and 3 drop out while red at h 1
// stays, the almost-white pixel at (v 1, h 2) stays, and the 5-pixel margin stays whole.
TEST(ImageRegionsTest, PictureRegionIsTheGrownFrameLessPureWhite) {
  PicHandle picture = SamplePicture();
  ASSERT_NE(picture, nullptr);
  // The region is checked over a view one pixel wider than the grown frame on every side, so the
  // rows show where it ends.
  RgnHandle region = PictureToRgn(picture);
  ASSERT_NE(region, nullptr);
  // Frame (0, 0, 3, 4) grown by 5: (-5, -5, 8, 9); shown from (-6, -6).
  EXPECT_EQ(RegionRows(region, Rect{-6, -6, 9, 10}), (Rows{
                                                         "................",
                                                         ".##############.",
                                                         ".##############.",
                                                         ".##############.",
                                                         ".##############.",
                                                         ".##############.",
                                                         ".#####.#..#####.",
                                                         ".#####..#.#####.",
                                                         ".#####.########.",
                                                         ".##############.",
                                                         ".##############.",
                                                         ".##############.",
                                                         ".##############.",
                                                         ".##############.",
                                                         "................",
                                                     }));
  DisposeRgn(region);
  KillPicture(picture);
}

// PictureToRgn done as described, step by step: the grown frame painted
// black, the picture drawn through the filter, the world changed to one bit
// and its set bits taken.
RgnHandle PlainPictureRegion(PicHandle picture) {
  // Paints the grown frame black in an 8-bit world, draws the picture through AssGjksLsssaI, which
  // leaves white and turns all else black, reduces the world to one bit and takes the black pixels
  // as the region.
  RgnHandle region = NewRgn();
  Rect frame = (*picture)->picFrame;
  Rect work = frame;
  InsetRect(&work, -5, -5);
  CGrafPtr savedPort = nullptr;
  GDHandle savedDevice = nullptr;
  GetGWorld(&savedPort, &savedDevice);
  GWorldPtr world = nullptr;
  // If the world cannot be made, an empty region comes back and the port has not been changed yet.
  if (NewGWorld(&world, 8, &work, nullptr, nullptr, 0) != noErr) return region;
  SetGWorld(world, nullptr);
  const RGBColor black{0, 0, 0};
  RGBForeColor(&black);
  PaintRect(&work);
  // The filter is installed only around DrawPicture, so the black background and the depth change
  // are not recoloured.
  ColorSearchUPP filter = NewColorSearchUPP(AssGjksLsssaI);
  AddSearch(filter);
  DrawPicture(picture, &frame);
  DelSearch(filter);
  // Reduced to one bit a pixel so BitMapToRegion can read set pixels straight from the port's
  // bitmap.
  UpdateGWorld(&world, 1, &work, nullptr, nullptr, clipPix);
  BitMapToRegion(region, GetPortBitMapForCopyBits(world));
  DisposeGWorld(world);
  DisposeColorSearchUPP(filter);
  SetGWorld(savedPort, savedDevice);
  return region;
}

// Seeded random pictures, drawn shapes and images alike, give exactly the
// region of the plain way.
TEST(ImageRegionsTest, PictureRegionMatchesThePlainWayOnRandomPictures) {
  // A fixed seed makes every round the same from run to run, so a failing round can be repeated.
  std::mt19937 random(20261212);
  const RGBColor palette[] = {kWhite,  kAlmostWhite, kRed,
                              kPalest, {0, 0, 0},    {0x8000, 0x8000, 0x8000}};
  // One pick in four is a fully random colour; the rest come from the palette, which includes the
  // colours nearest white.
  auto pick = [&]() -> RGBColor {
    if (random() % 4 == 0) return RGBColor{UInt16(random()), UInt16(random()), UInt16(random())};
    return palette[random() % std::size(palette)];
  };
  qdtest::TestPort scratch(8, 8, 32);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    // Sizes run from 1 to 90 wide and 1 to 14 high, never zero.
    const short width = short(1 + random() % 90), height = short(1 + random() % 14);
    PicHandle picture = nullptr;
    if (round % 2 == 0) {
      // An image: mostly white, with stretches of other colours.
      std::vector<UInt32> pixels(size_t(width) * size_t(height), 0xFFFFFF);
      // About one pixel in three gets a non-background colour.
      for (UInt32& pixel : pixels)
        if (random() % 3 == 0) {
          const RGBColor c = pick();
          // Keeps the high byte of each 16-bit channel, packed as 0x00RRGGBB.
          pixel = UInt32(c.red >> 8) << 16 | UInt32(c.green >> 8) << 8 | UInt32(c.blue >> 8);
        }
      // Row bytes are width * 4: four bytes a pixel with no padding.
      picture = QDNewImagePicture(pixels.data(), width, height, long(width) * 4);
    } else {
      // Shapes over a frame at an odd place.
      const short top = short(int(random() % 41) - 20), left = short(int(random() % 41) - 20);
      // The frame's top-left lies anywhere from -20 to 20, so frames away from the origin are
      // covered.
      const Rect frame{top, left, short(top + height), short(left + width)};
      picture = OpenPicture(&frame);
      for (int shape = 1 + int(random() % 6); shape > 0; --shape) {
        // Shape corners may reach 2 pixels past the frame on each side.
        const short a = short(left + int(random() % (width + 4)) - 2);
        const short b = short(left + int(random() % (width + 4)) - 2);
        const short c = short(top + int(random() % (height + 4)) - 2);
        const short d = short(top + int(random() % (height + 4)) - 2);
        // The +1 keeps every shape at least one pixel high and wide.
        const Rect r{std::min(c, d), std::min(a, b), short(std::max(c, d) + 1),
                     short(std::max(a, b) + 1)};
        const RGBColor colour = pick();
        RGBForeColor(&colour);
        switch (random() % 4) {
          case 0:
            PaintRect(&r);
            break;
          case 1:
            PaintOval(&r);
            break;
          case 2:
            FrameRect(&r);
            break;
          default:
            InvertRect(&r);
            break;
        }
      }
      ClosePicture();
    }
    ASSERT_NE(picture, nullptr);
    RgnHandle fast = PictureToRgn(picture);
    RgnHandle plain = PlainPictureRegion(picture);
    // Both regions must match exactly, not just in their bounds.
    EXPECT_TRUE(EqualRgn(fast, plain));
    DisposeRgn(fast);
    DisposeRgn(plain);
    KillPicture(picture);
  }
}

TEST(ImageRegionsTest, NullEmptyAndUndrawnPictures) {
  // A picture that draws nothing keeps the whole grown frame.
  qdtest::TestPort scratch(4, 4);
  // Grown by 5 on every side this frame becomes {5, 15, 17, 28}, checked below.
  const Rect frame{10, 20, 12, 23};
  PicHandle blank = OpenPicture(&frame);
  ClosePicture();
  RgnHandle region = PictureToRgn(blank);
  Rect bounds;
  GetRegionBounds(region, &bounds);
  EXPECT_TRUE(IsRegionRectangular(region));
  EXPECT_EQ(bounds.top, 5);
  EXPECT_EQ(bounds.left, 15);
  EXPECT_EQ(bounds.bottom, 17);
  EXPECT_EQ(bounds.right, 28);
  DisposeRgn(region);
  KillPicture(blank);

  // A 4-byte handle and a zero-size handle, neither holding a usable picture.
  Handle tooShort = NewHandle(4);
  Handle purged = NewHandle(0);
  // Each bad input must still give a region, and an empty one.
  for (PicHandle bad : {PicHandle(nullptr), reinterpret_cast<PicHandle>(tooShort),
                        reinterpret_cast<PicHandle>(purged)}) {
    RgnHandle empty = PictureToRgn(bad);
    EXPECT_TRUE(IsEmptyRegion(empty));
    DisposeRgn(empty);
  }
  DisposeHandle(tooShort);
  DisposeHandle(purged);
  // The current port is as it was.
  GrafPtr port = nullptr;
  // PictureToRgn must leave the scratch port current after every call above.
  GetPort(&port);
  EXPECT_EQ(port, scratch.world());
}

TEST(ImageRegionsTest, ColourIconRegionIsTheMaskLessPureWhite) {
  // 4 by 3: white, red, almost white, black in each row; the mask leaves out
  // the last column of the first row and the whole last row.
  const UInt32 w = 0xFFFFFF, r = 0xFF0000, a = 0xFFFFFE, b = 0x000000;
  // 16 bytes a pixel row, three rows of the same four colours.
  const UInt32 pixels[] = {w, r, a, b, w, r, a, b, w, r, a, b};
  // One mask byte a row: 0xE0 keeps columns 0 to 2, 0xF0 all four, 0x00 none.
  const UInt8 mask[] = {0xE0, 0xF0, 0x00};
  CIconHandle icon = QDNewCIcon(4, 3, pixels, 16, mask, 1);
  ASSERT_NE(icon, nullptr);
  // Mask less white: row 0 keeps columns 1 and 2, row 1 keeps columns 1 to 3, row 2 is empty.
  RgnHandle region = CIconToRgn(icon);
  EXPECT_EQ(RegionRows(region, Rect{-1, -1, 4, 5}), (Rows{
                                                        "......",
                                                        "..##..",
                                                        "..###.",
                                                        "......",
                                                        "......",
                                                    }));
  DisposeRgn(region);
  DisposeCIcon(icon);

  // A null icon gives an empty region, not nullptr.
  RgnHandle none = CIconToRgn(nullptr);
  EXPECT_TRUE(IsEmptyRegion(none));
  DisposeRgn(none);
}

// 128 bytes is a 32-by-32 icon at one bit a pixel, four bytes a row; a set bit is part of the
// region.
TEST(ImageRegionsTest, OneBitIconRegions) {
  auto iconOf = [](size_t size, UInt8 fill, UInt8 first) {
    Handle icon = NewHandle(Size(size));
    if (size) {
      std::memset(*icon, fill, size);
      (*icon)[0] = char(first);
    }
    return icon;
  };
  // The top bit of the first byte is pixel (0, 0) and its lowest bit is column 7; with fewer than
  // 128 bytes the region is empty.
  struct Case {
    const char* name;
    size_t size;
    UInt8 fill, first;
    Rect expectedBounds;  // (0, 0, 0, 0): the region is empty
  } cases[] = {
      {"all clear", 128, 0x00, 0x00, {0, 0, 0, 0}},
      {"all set", 128, 0xFF, 0xFF, {0, 0, 32, 32}},
      {"top-left pixel", 128, 0x00, 0x80, {0, 0, 1, 1}},
      {"right end of the first byte", 128, 0x00, 0x01, {0, 7, 1, 8}},
      {"too short", 127, 0xFF, 0xFF, {0, 0, 0, 0}},
      {"empty", 0, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Handle icon = iconOf(c.size, c.fill, c.first);
    RgnHandle region = IconToRgn(icon);
    ASSERT_NE(region, nullptr) << c.name;
    Rect bounds;
    GetRegionBounds(region, &bounds);
    EXPECT_TRUE(bounds.top == c.expectedBounds.top && bounds.left == c.expectedBounds.left &&
                bounds.bottom == c.expectedBounds.bottom && bounds.right == c.expectedBounds.right)
        << c.name;
    // A non-empty expected region is the single rectangle its bounds describe.
    if (!EmptyRect(&c.expectedBounds))
      EXPECT_TRUE(IsRegionRectangular(region)) << c.name;
    else
      EXPECT_TRUE(EmptyRgn(region)) << c.name;
    DisposeRgn(region);
    DisposeHandle(icon);
  }
  RgnHandle none = IconToRgn(nullptr);
  EXPECT_TRUE(IsEmptyRegion(none));
  DisposeRgn(none);
}

// Each filter recolours in place and returns false, leaving the position untouched so the search
// goes on to choose the index itself.
TEST(ImageRegionsTest, FiltersRecolourAndNeverChooseAnIndex) {
  const RGBColor black{0, 0, 0};
  // The expected colour after each of the three filters, in the order AssGjksLsssaI,
  // origAssGjksLsssaI, wacyAssGjksLsssaI.
  struct Case {
    RGBColor in;
    RGBColor nonWhiteToBlack, whiteToBlack, allToBlack;
  } cases[] = {
      {kWhite, kWhite, black, black},
      {kAlmostWhite, black, kAlmostWhite, black},
      {kRed, black, kRed, black},
      {black, black, black, black},
  };
  auto same = [](const RGBColor& x, const RGBColor& y) {
    return x.red == y.red && x.green == y.green && x.blue == y.blue;
  };
  for (const Case& c : cases) {
    const std::pair<ColorSearchProcPtr, RGBColor> filters[] = {
        {AssGjksLsssaI, c.nonWhiteToBlack},
        {origAssGjksLsssaI, c.whiteToBlack},
        {wacyAssGjksLsssaI, c.allToBlack},
    };
    for (const auto& [filter, expected] : filters) {
      RGBColor colour = c.in;
      long position = 1234;
      EXPECT_FALSE(filter(&colour, &position));
      EXPECT_EQ(position, 1234);
      EXPECT_TRUE(same(colour, expected));
    }
  }
}

// Inside the area, white becomes black and every other colour white; outside it nothing changes,
// and an area with no width or a negative height changes nothing.
TEST(ImageRegionsTest, RecolouringMakesAMaskOfTheRectangle) {
  // 'r' and 'a' mark red and the palest colour; '#' and '.' mark black and white.
  const qdtest::Legend legend = {{'r', kRed}, {'a', kPalest}};
  auto paintSample = [] {
    const Rect red{0, 0, 1, 1}, almost{0, 1, 1, 2}, black{1, 0, 2, 1};
    RGBForeColor(&kRed);
    PaintRect(&red);
    RGBForeColor(&kPalest);
    PaintRect(&almost);
    ForeColor(blackColor);
    PaintRect(&black);
  };
  struct Case {
    Rect area;
    Rows expected;
  } cases[] = {
      {{0, 0, 2, 3}, {"..#", ".##"}}, {{0, 0, 1, 1}, {".a.", "#.."}},
      {{1, 2, 2, 3}, {"ra.", "#.#"}}, {{0, 0, 2, 0}, {"ra.", "#.."}},  // no width
      {{2, 0, 0, 3}, {"ra.", "#.."}},                                  // negative height
  };
  for (const Case& c : cases) {
    // A fresh 3-by-2 port a case, so each starts from the same painted sample.
    qdtest::TestPort port(3, 2, 32);
    paintSample();
    StupidHeadColorMoronThing(&c.area);
    EXPECT_TRUE(qdtest::PictureIs(port.world(), c.expected, legend));
  }
}

using OnScreenRegionTest = WindowTest;

TEST_F(OnScreenRegionTest, TheOlderMakerDrawsInATemporaryWindow) {
  qdtest::TestPort scratch(4, 4);
  PicHandle picture = SamplePicture();
  // Unlike PictureToRgn there is no 5-pixel margin: only the red pixel and the black bar remain.
  RgnHandle region = xxxPictureToRgn(picture);
  ASSERT_NE(region, nullptr);
  // No filter here: the window's 8 bits a channel store the almost-white
  // pixel as white, so it drops out.
  EXPECT_EQ(RegionRows(region, Rect{-1, -1, 4, 5}), (Rows{
                                                        "......",
                                                        "..#...",
                                                        "......",
                                                        "..###.",
                                                        "......",
                                                    }));
  EXPECT_EQ(GetWindowList(), nullptr);  // the window is gone
  // The current port must still be the scratch port after the window is gone.
  GrafPtr port = nullptr;
  GetPort(&port);
  EXPECT_EQ(port, scratch.world());
  DisposeRgn(region);
  KillPicture(picture);
}

}  // namespace
