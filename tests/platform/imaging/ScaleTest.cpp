#include <gtest/gtest.h>

#include <cstdlib>

#include "toolbox/Imaging.h"

using namespace imaging;

namespace {

Image Filled(SInt32 width, SInt32 height, UInt32 (*colour)(SInt32 x, SInt32 y)) {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.resize(size_t(width) * height);
  for (SInt32 y = 0; y < height; ++y)
    for (SInt32 x = 0; x < width; ++x) image.Row(y)[x] = colour(x, y);
  return image;
}

Image Blank(SInt32 width, SInt32 height) {
  return Filled(width, height, [](SInt32, SInt32) { return 0xFF00FF00u; });
}

}  // namespace

TEST(Scale, EnlargedQuadrantsKeepTheirColours) {
  const Image source = Filled(2, 2, [](SInt32 x, SInt32 y) -> UInt32 {
    static const UInt32 colours[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
    return colours[y][x];
  });
  Image dest = Blank(20, 20);
  ASSERT_TRUE(ScaleImage(ViewOf(source), 20, 20, ViewOf(dest)));
  // Each corner's 5x5 block is its source pixel exactly (no fading at the
  // edges); the blend in between stays between the two sides.
  for (SInt32 y = 0; y < 20; ++y)
    for (SInt32 x = 0; x < 20; ++x) {
      const UInt32 pixel = dest.Row(y)[x];
      ASSERT_EQ(pixel >> 24, 0u) << x << "," << y;
      if ((x < 5 || x >= 15) && (y < 5 || y >= 15)) {
        ASSERT_EQ(pixel, source.Row(y / 10)[x / 10]) << x << "," << y;
      }
    }
  EXPECT_EQ(dest.Row(2)[9] & 0xFF, 0u);           // red to green: never any blue
  EXPECT_GT(dest.Row(2)[9] >> 16, 0x80u);         // still mostly red left of centre
  EXPECT_GT(dest.Row(2)[10] >> 8 & 0xFF, 0x80u);  // mostly green right of it
}

TEST(Scale, StrongReductionAveragesInsteadOfSkipping) {
  // One-pixel black and white stripes reduced 9 times: every output pixel
  // covers four or five of each, so all must be near mid grey. A sampling
  // filter lands on single stripes and gives black and white columns.
  const Image stripes =
      Filled(180, 90, [](SInt32 x, SInt32) -> UInt32 { return x % 2 ? 0xFFFFFF : 0x000000; });
  Image dest = Blank(20, 10);
  ASSERT_TRUE(ScaleImage(ViewOf(stripes), 20, 10, ViewOf(dest)));
  for (UInt32 pixel : dest.pixels) {
    for (int shift : {16, 8, 0}) ASSERT_NEAR(int(pixel >> shift & 0xFF), 128, 16);
  }
}

TEST(Scale, WindowMatchesTheSameAreaOfTheWholeScaledImage) {
  const Image source = Filled(
      30, 20, [](SInt32 x, SInt32 y) -> UInt32 { return UInt32(x * 8) << 16 | UInt32(y * 12); });
  for (auto [scaledWidth, scaledHeight] : {std::pair{90, 60}, {10, 7}}) {
    SCOPED_TRACE(testing::Message() << scaledWidth << "x" << scaledHeight);
    Image whole = Blank(scaledWidth, scaledHeight);
    ASSERT_TRUE(ScaleImage(ViewOf(source), scaledWidth, scaledHeight, ViewOf(whole)));
    // A 4x3 window at (3,2), written into the middle of a wider buffer.
    Image buffer = Blank(8, 3);
    ImageView window{buffer.Row(0) + 2, 4, 3, buffer.RowBytes()};
    ASSERT_TRUE(ScaleImage(ViewOf(source), scaledWidth, scaledHeight, window, 3, 2));
    for (SInt32 y = 0; y < 3; ++y) {
      for (SInt32 x = 0; x < 4; ++x) EXPECT_EQ(buffer.Row(y)[x + 2], whole.Row(y + 2)[x + 3]);
      EXPECT_EQ(buffer.Row(y)[1], 0xFF00FF00u);  // untouched outside the window
      EXPECT_EQ(buffer.Row(y)[6], 0xFF00FF00u);
    }
  }
}

TEST(Scale, RefusesEmptySizes) {
  const Image source = Blank(4, 4);
  Image dest = Blank(2, 2);
  struct Case {
    ConstImageView source;
    SInt32 scaledWidth, scaledHeight;
    ImageView dest;
  } cases[] = {
      {{}, 2, 2, ViewOf(dest)},
      {ViewOf(source), 0, 2, ViewOf(dest)},
      {ViewOf(source), 2, -1, ViewOf(dest)},
      {ViewOf(source), 2, 2, {}},
      {ViewOf(source), 2, 2, {dest.pixels.data(), 2, 2, 4}},  // rows overlap
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ScaleImage(c.source, c.scaledWidth, c.scaledHeight, c.dest));
    EXPECT_EQ(dest.pixels[0], 0xFF00FF00u);
  }
}
