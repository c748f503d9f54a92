// The pictures the build draws into Quillby.app: the colouring page must read
// as one (closed areas, nothing under the palette), the palette image must
// show the window's nine colours, and the icon must be a 128 by 128 PNG.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BuildFolder.h"
#include "toolbox/Imaging.h"

namespace {

namespace fs = std::filesystem;

imaging::Image Decode(const std::string& name) {
  imaging::Image image;
  EXPECT_EQ(imaging::DecodeJpegFile((BuiltResourcesFolder() / name).string(), image),
            imaging::ImageStatus::ok)
      << name;
  return image;
}

int Red(UInt32 pixel) {
  return int(pixel >> 16) & 0xFF;
}
int Green(UInt32 pixel) {
  return int(pixel >> 8) & 0xFF;
}
int Blue(UInt32 pixel) {
  return int(pixel) & 0xFF;
}
int Luma(UInt32 pixel) {
  return (Red(pixel) * 3 + Green(pixel) * 6 + Blue(pixel)) / 10;
}

// The connected areas of paper (light pixels), four-connected, numbered from 1;
// ink is 0.
struct Areas {
  int width = 0;
  std::vector<int> label;
  std::vector<long> size;  // by label

  int At(int x, int y) const { return label[size_t(y) * width + x]; }
};

Areas FindAreas(const imaging::Image& image) {
  Areas areas;
  areas.width = image.width;
  areas.label.assign(image.pixels.size(), 0);
  areas.size.push_back(0);
  std::vector<size_t> stack;
  for (size_t start = 0; start < image.pixels.size(); ++start) {
    if (areas.label[start] || Luma(image.pixels[start]) < 128) continue;
    const int id = int(areas.size.size());
    long count = 0;
    areas.label[start] = id;
    stack.push_back(start);
    while (!stack.empty()) {
      const size_t at = stack.back();
      stack.pop_back();
      ++count;
      const int x = int(at % image.width);
      const int y = int(at / image.width);
      const std::array<std::pair<int, int>, 4> steps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
      for (auto [dx, dy] : steps) {
        const int nx = x + dx;
        const int ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
        const size_t next = size_t(ny) * image.width + nx;
        if (areas.label[next] || Luma(image.pixels[next]) < 128) continue;
        areas.label[next] = id;
        stack.push_back(next);
      }
    }
    areas.size.push_back(count);
  }
  return areas;
}

TEST(BundlePictures, TheColouringPageIsMadeOfClosedAreas) {
  const imaging::Image page = Decode("qbmain.jpg");
  ASSERT_GE(page.width, 1000);
  // The main window's content is 480 by 600: the page has its shape.
  EXPECT_EQ(page.width * 5, page.height * 4);

  const Areas areas = FindAreas(page);
  // Points of the person in the drawing's 1200 by 1500 design space.
  const double scale = page.width / 1200.0;
  auto areaAt = [&](double x, double y) { return areas.At(int(x * scale), int(y * scale)); };
  const int paper = areaAt(5, 5);
  struct Part {
    const char* name;
    double x, y;
  } const parts[] = {
      {"hair", 520, 140},       {"face", 635, 360},      {"shirt", 520, 680},
      {"left hand", 280, 1030}, {"trousers", 430, 1100}, {"left shoe", 370, 1350},
  };
  std::vector<int> seen;
  for (const Part& part : parts) {
    SCOPED_TRACE(part.name);
    const int area = areaAt(part.x, part.y);
    ASSERT_NE(area, 0) << "on a line";
    EXPECT_NE(area, paper) << "open to the paper around the person";
    EXPECT_GT(areas.size[area], page.width * page.height / 500) << "too small to colour";
    for (int other : seen) EXPECT_NE(area, other) << "joined with another part";
    seen.push_back(area);
  }
  // Both legs are one pair of trousers, and the fringe is one with the hair.
  EXPECT_EQ(areaAt(430, 1100), areaAt(610, 1100));
  EXPECT_EQ(areaAt(520, 140), areaAt(460, 210));
}

TEST(BundlePictures, NothingIsDrawnWhereThePaletteAndItsTextSit) {
  const imaging::Image page = Decode("qbmain.jpg");
  ASSERT_GT(page.width, 0);
  // At 480 by 600 the palette and the four lines above it take x >= 361,
  // y >= 421; at any other size the page stretches with the window, so the
  // same fraction of the page stays clear.
  const int left = page.width * 361 / 480;
  const int top = page.height * 421 / 600;
  int inked = 0;
  for (int y = top; y < page.height; ++y)
    for (int x = left; x < page.width; ++x) inked += Luma(page.Row(y)[x]) < 200;
  EXPECT_EQ(inked, 0);
}

TEST(BundlePictures, ThePaletteImageShowsTheNineColoursWithGreyBevels) {
  const imaging::Image palette = Decode("qbpallete.jpg");
  ASSERT_EQ(palette.width, 99);
  ASSERT_EQ(palette.height, 99);
  const int colors[9][3] = {{255, 0, 0},  {245, 159, 8}, {253, 252, 0}, {100, 205, 0}, {37, 4, 245},
                            {54, 0, 109}, {250, 2, 158}, {155, 49, 14}, {0, 0, 0}};
  const int greys[4] = {6500 >> 8, 26000 >> 8, 39000 >> 8, 13000 >> 8};
  for (int box = 0; box < 9; ++box) {
    SCOPED_TRACE(box);
    const int left = 33 * (box % 3);
    const int top = 33 * (box / 3);
    const UInt32 middle = palette.Row(top + 16)[left + 16];
    EXPECT_NEAR(Red(middle), colors[box][0], 8);
    EXPECT_NEAR(Green(middle), colors[box][1], 8);
    EXPECT_NEAR(Blue(middle), colors[box][2], 8);
    for (int ring = 0; ring < 4; ++ring) {
      const UInt32 bevel = palette.Row(top + 16)[left + ring];
      EXPECT_NEAR(Luma(bevel), greys[ring], 10) << "ring " << ring;
    }
  }
}

TEST(BundlePictures, TheIconIsA128PixelPng) {
  std::ifstream file(BuiltResourcesFolder() / "quillby.png", std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_GE(bytes.size(), 24u);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
  auto be32 = [&](size_t at) {
    return UInt32(bytes[at]) << 24 | UInt32(bytes[at + 1]) << 16 | UInt32(bytes[at + 2]) << 8 |
           UInt32(bytes[at + 3]);
  };
  EXPECT_EQ(be32(16), 128u);  // IHDR width
  EXPECT_EQ(be32(20), 128u);  // IHDR height
}

}  // namespace
