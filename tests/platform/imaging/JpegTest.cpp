#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "support/TempFolder.h"
#include "toolbox/Imaging.h"

using namespace imaging;

namespace {

// Four flat quadrants: red, green / blue, white.
Image Quadrants(SInt32 width, SInt32 height) {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.resize(size_t(width) * height);
  for (SInt32 y = 0; y < height; ++y)
    for (SInt32 x = 0; x < width; ++x) {
      const bool right = x >= width / 2, bottom = y >= height / 2;
      image.Row(y)[x] = !bottom ? (right ? 0x00FF00 : 0xFF0000) : (right ? 0xFFFFFF : 0x0000FF);
    }
  return image;
}

std::vector<UInt8> EncodeOrDie(const Image& image, int quality = 95) {
  std::vector<UInt8> bytes;
  EXPECT_TRUE(EncodeJpeg(ViewOf(image), quality, bytes));
  return bytes;
}

int ChannelDistance(UInt32 a, UInt32 b) {
  int worst = 0;
  for (int shift : {16, 8, 0})
    worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return worst;
}

// Offset of the first byte after the marker `code` (FF code), or 0.
size_t FindMarker(const std::vector<UInt8>& bytes, UInt8 code) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == code) return i + 2;
  return 0;
}

// A 16x16 image of one sample value, written by libjpeg directly.
std::vector<UInt8> EncodeWithLibjpeg(J_COLOR_SPACE space, const std::vector<UInt8>& sample,
                                     bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = info.image_height = 16;
  info.input_components = int(sample.size());
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<UInt8> row;
  for (int x = 0; x < 16; ++x) row.insert(row.end(), sample.begin(), sample.end());
  while (info.next_scanline < 16) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<UInt8> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

}  // namespace

TEST(Jpeg, RoundTripKeepsSizeAndColours) {
  // Odd sizes cross MCU boundaries; 1x1 is the smallest image there is.
  for (auto [width, height] : {std::pair{1, 1}, {2, 2}, {17, 9}, {64, 48}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    const Image original = Quadrants(width, height);
    Image decoded;
    ASSERT_EQ(DecodeJpeg(EncodeOrDie(original), decoded), ImageStatus::ok);
    ASSERT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.height, height);
    // Away from the quadrant edges the colours survive compression closely,
    // and every pixel leaves the unused top byte clear.
    for (SInt32 y = 0; y < height; ++y)
      for (SInt32 x = 0; x < width; ++x) {
        const UInt32 got = decoded.Row(y)[x];
        EXPECT_EQ(got >> 24, 0u);
        const bool nearEdge = std::abs(2 * x + 1 - width) < 6 || std::abs(2 * y + 1 - height) < 6;
        if (width >= 16 && !nearEdge) {
          EXPECT_LE(ChannelDistance(got, original.Row(y)[x]), 12);
        }
      }
  }
}

TEST(Jpeg, DecodesGreyProgressiveAndCmykFiles) {
  // 16x16 solid colour in each of the colour spaces other encoders write.
  // CMYK is stored inverted (255 = no ink) with an Adobe marker, as
  // Photoshop writes it: 0,255,255,0 ink (red) is stored 255,0,0,255.
  struct Case {
    const char* name;
    J_COLOR_SPACE space;
    std::vector<UInt8> sample;
    bool progressive;
    UInt32 expected;
  } cases[] = {
      {"grey", JCS_GRAYSCALE, {0x40}, false, 0x404040},
      {"progressive", JCS_RGB, {0x20, 0x80, 0xE0}, true, 0x2080E0},
      {"cmyk", JCS_CMYK, {255, 0, 0, 255}, false, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<UInt8> bytes = EncodeWithLibjpeg(c.space, c.sample, c.progressive);
    Image decoded;
    ASSERT_EQ(DecodeJpeg(bytes, decoded), ImageStatus::ok);
    ASSERT_EQ(decoded.width, 16);
    for (UInt32 pixel : decoded.pixels) ASSERT_LE(ChannelDistance(pixel, c.expected), 3);
  }
}

TEST(Jpeg, BadInputIsReportedByKind) {
  const std::vector<UInt8> good = EncodeOrDie(Quadrants(64, 48));
  const size_t sos = FindMarker(good, 0xDA);
  ASSERT_GT(sos, 0u);

  std::vector<UInt8> truncated(good.begin(), good.begin() + sos + (good.size() - sos) / 2);
  // Every scanline is there; only the end marker is missing.
  std::vector<UInt8> noEndMarker(good.begin(), good.end() - 2);
  std::vector<UInt8> cutInHeader(good.begin(), good.begin() + sos - 4);
  // Markers where the scan's entropy data should be.
  std::vector<UInt8> corrupted = good;
  for (size_t i = sos + 40; i < sos + 80; ++i) corrupted[i] = (i % 2) ? 0xD9 : 0xFF;
  std::vector<UInt8> huge = good, tooManyPixels = good;
  const size_t sof = FindMarker(good, 0xC0);
  ASSERT_GT(sof, 0u);
  // SOF0: length(2) precision(1) height(2) width(2).
  for (auto [bytes, height, width] :
       {std::tuple{&huge, 20000, 20}, {&tooManyPixels, 16000, 16000}}) {
    (*bytes)[sof + 3] = UInt8(height >> 8);
    (*bytes)[sof + 4] = UInt8(height);
    (*bytes)[sof + 5] = UInt8(width >> 8);
    (*bytes)[sof + 6] = UInt8(width);
  }
  // A progressive file without its last scans (libjpeg writes ten): the
  // image would be complete but coarse, which is damage all the same.
  std::vector<UInt8> progressive = EncodeWithLibjpeg(JCS_RGB, {0x20, 0x80, 0xE0}, true);
  size_t lastScan = 0;
  for (size_t i = 0; i + 1 < progressive.size(); ++i)
    if (progressive[i] == 0xFF && progressive[i + 1] == 0xDA) lastScan = i;
  ASSERT_GT(lastScan, 0u);
  progressive.resize(lastScan);
  const std::string text = "This is a text file, not a picture.\n";
  const std::vector<UInt8> textBytes(text.begin(), text.end());
  const std::vector<UInt8> onlyMagic = {0xFF, 0xD8, 0xFF};

  struct Case {
    const char* name;
    const std::vector<UInt8>& bytes;
    ImageStatus expected;
  } cases[] = {
      {"empty", {}, ImageStatus::notJpeg},
      {"text", textBytes, ImageStatus::notJpeg},
      {"only the start marker", onlyMagic, ImageStatus::damaged},
      {"cut in the header", cutInHeader, ImageStatus::damaged},
      {"cut in the scan", truncated, ImageStatus::damaged},
      {"no end marker", noEndMarker, ImageStatus::ok},
      {"progressive without its last scans", progressive, ImageStatus::damaged},
      {"corrupted scan", corrupted, ImageStatus::damaged},
      {"side over the limit", huge, ImageStatus::tooLarge},
      {"pixels over the limit", tooManyPixels, ImageStatus::tooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image out = Quadrants(2, 2);
    EXPECT_EQ(DecodeJpeg(c.bytes, out), c.expected);
    if (c.expected == ImageStatus::ok) {
      EXPECT_EQ(out.width, 64);
    } else {
      EXPECT_EQ(out.width, 0);
      EXPECT_TRUE(out.pixels.empty());
    }
  }
}

TEST(Jpeg, DecodesFilesAndReportsUnreadableOnes) {
  TempFolder temp;
  const std::filesystem::path dir = temp.Path();
  const std::vector<UInt8> good = EncodeOrDie(Quadrants(10, 6));
  const auto path = dir / "picture.jpg";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));

  Image image;
  EXPECT_EQ(DecodeJpegFile(path, image), ImageStatus::ok);
  EXPECT_EQ(image.width, 10);
  EXPECT_EQ(image.height, 6);
  EXPECT_EQ(DecodeJpegFile(dir / "missing.jpg", image), ImageStatus::fileError);
  EXPECT_EQ(DecodeJpegFile(dir, image), ImageStatus::fileError);
  EXPECT_TRUE(image.pixels.empty());
}

TEST(Jpeg, EncoderRefusesEmptyImages) {
  std::vector<UInt8> bytes = {1, 2, 3};
  UInt32 pixel = 0;
  EXPECT_FALSE(EncodeJpeg({}, 90, bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(EncodeJpeg({&pixel, 0, 1, 4}, 90, bytes));
  EXPECT_FALSE(EncodeJpeg({&pixel, 1, 1, 2}, 90, bytes));  // rows shorter than the width
  // Out-of-range qualities are clamped, not refused.
  EXPECT_TRUE(EncodeJpeg({&pixel, 1, 1, 4}, 0, bytes));
  EXPECT_TRUE(EncodeJpeg({&pixel, 1, 1, 4}, 1000, bytes));
}

TEST(Jpeg, SizeComesFromTheHeaderAlone) {
  const std::vector<UInt8> good = EncodeOrDie(Quadrants(64, 48));
  const size_t sos = FindMarker(good, 0xDA);
  const std::vector<UInt8> cutInScan(good.begin(), good.begin() + sos + 20);
  const std::vector<UInt8> cutInHeader(good.begin(), good.begin() + sos - 4);
  const std::vector<UInt8> text = {'h', 'e', 'l', 'l', 'o'};
  struct Case {
    const char* name;
    const std::vector<UInt8>& bytes;
    ImageStatus expected;
    SInt32 width, height;
  } cases[] = {
      {"whole", good, ImageStatus::ok, 64, 48},
      {"cut in the scan", cutInScan, ImageStatus::ok, 64, 48},
      {"cut in the header", cutInHeader, ImageStatus::damaged, 0, 0},
      {"text", text, ImageStatus::notJpeg, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SInt32 width = -1, height = -1;
    EXPECT_EQ(ReadJpegSize(c.bytes, width, height), c.expected);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

namespace {

// The file decoded the plain way: libjpeg's RGB rows, packed one pixel at a
// time into 0x00RRGGBB words.
std::vector<UInt32> DecodeWithLibjpegRows(const std::vector<UInt8>& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  std::vector<UInt8> row(size_t(info.output_width) * 3);
  std::vector<UInt32> pixels;
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (size_t x = 0; x < info.output_width; ++x)
      pixels.push_back(UInt32(row[3 * x]) << 16 | UInt32(row[3 * x + 1]) << 8 | row[3 * x + 2]);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return pixels;
}

}  // namespace

// Rows are decoded straight into the image: the pixels are the plain way's,
// for colour and grey files, baseline and progressive, with odd sizes; and
// an image of greys is written as a one-component file.
TEST(Jpeg, DecodesThePixelsOfThePlainRowByRowWay) {
  std::mt19937 random(7);
  for (int n = 0; n < 24; ++n) {
    Image image;
    image.width = SInt32(1 + random() % 70);
    image.height = SInt32(1 + random() % 50);
    const bool grey = n % 2 == 0;
    for (SInt32 i = 0; i < image.width * image.height; ++i) {
      const UInt32 v = random() % 256;
      image.pixels.push_back(grey ? v * 0x010101u : (random() & 0xFFFFFFu));
    }
    SCOPED_TRACE(testing::Message() << image.width << "x" << image.height << (grey ? " grey" : ""));
    std::vector<UInt8> bytes = EncodeOrDie(image, 40 + int(random() % 60));
    const size_t frame = FindMarker(bytes, 0xC0);
    ASSERT_NE(frame, 0u);
    EXPECT_EQ(bytes[frame + 7], grey ? 1 : 3) << "components";
    Image decoded;
    ASSERT_EQ(DecodeJpeg(bytes, decoded), ImageStatus::ok);
    EXPECT_EQ(decoded.pixels, DecodeWithLibjpegRows(bytes));
  }
  for (bool progressive : {false, true}) {
    const std::vector<UInt8> bytes = EncodeWithLibjpeg(JCS_YCbCr, {200, 90, 160}, progressive);
    Image decoded;
    ASSERT_EQ(DecodeJpeg(bytes, decoded), ImageStatus::ok);
    EXPECT_EQ(decoded.pixels, DecodeWithLibjpegRows(bytes));
  }
}
