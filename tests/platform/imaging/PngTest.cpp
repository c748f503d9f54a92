/*
 * Checks the PNG encoder and the file writer by decoding their output with libpng's simplified
 * reader and comparing pixels word for word. The encoder takes a view of 32-bit words with a row
 * stride in bytes and fills a byte vector. The tests show that it drops each word's top byte and
 * skips the padding past a row's width. They also show that it clears its output and returns false
 * for an empty view or a zero height, and that the writer fails when the folder is missing.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TempFolder.h"
#include "toolbox/Imaging.h"

using namespace imaging;

namespace {

// Reads a PNG back with libpng's simplified reader as 0x00RRGGBB words.
bool ReadPng(const std::vector<UInt8>& bytes, Image& out) {
  // The simplified API needs a zeroed struct with its version set before begin_read.
  // PNG_FORMAT_BGRA then lays each pixel out as blue, green, red, alpha bytes.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  image.format = PNG_FORMAT_BGRA;
  std::vector<UInt8> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return false;
  out.width = SInt32(image.width);
  out.height = SInt32(image.height);
  out.pixels.resize(size_t(out.width) * out.height);
  // With bytes in B, G, R order the word comes out as 0x00RRGGBB. For example, bytes 0x30, 0x20,
  // 0x10 give 0x30 | 0x20 << 8 | 0x10 << 16 = 0x102030, and the alpha byte is dropped.
  for (size_t i = 0; i < out.pixels.size(); ++i)
    out.pixels[i] =
        UInt32(rgba[4 * i]) | UInt32(rgba[4 * i + 1]) << 8 | UInt32(rgba[4 * i + 2]) << 16;
  return true;
}

}  // namespace

TEST(Png, EncodesEveryPixelExactly) {
  // A 3x2 image inside a wider buffer: the encoder must honour rowBytes and
  // ignore the unused top byte.
  const UInt32 buffer[2][4] = {{0xFF102030, 0x00FF0000, 0x0000FF00, 0xDEADBEEF},
                               {0x000000FF, 0x00FFFFFF, 0x00000000, 0xDEADBEEF}};
  std::vector<UInt8> bytes;
  // A rowBytes of 16 is four words per row, so the fourth column is padding that must not reach
  // the PNG.
  ASSERT_TRUE(EncodePng({&buffer[0][0], 3, 2, 16}, bytes));
  Image decoded;
  ASSERT_TRUE(ReadPng(bytes, decoded));
  ASSERT_EQ(decoded.width, 3);
  ASSERT_EQ(decoded.height, 2);
  const std::vector<UInt32> expected = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000};
  EXPECT_EQ(decoded.pixels, expected);
}

TEST(Png, WritesFilesAndRefusesBadInput) {
  TempFolder temp;
  const std::filesystem::path dir = temp.Path();
  const UInt32 pixel = 0x00123456;
  const auto path = dir / "shot.png";
  ASSERT_TRUE(WritePngFile({&pixel, 1, 1, 4}, path));
  std::ifstream file(path, std::ios::binary);
  const std::vector<UInt8> bytes((std::istreambuf_iterator<char>(file)), {});
  Image decoded;
  ASSERT_TRUE(ReadPng(bytes, decoded));
  EXPECT_EQ(decoded.pixels, std::vector<UInt32>{0x123456});

  std::vector<UInt8> out = {1};
  // The vector starts with one byte, so the expectation below shows that a refusal also empties
  // it.
  EXPECT_FALSE(EncodePng({}, out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(EncodePng({&pixel, 1, 0, 4}, out));
  EXPECT_FALSE(WritePngFile({&pixel, 1, 1, 4}, dir / "no-such-folder" / "shot.png"));
  std::filesystem::remove_all(dir);
}
