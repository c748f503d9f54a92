#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PixelPicture.h"
#include "quickdraw/SharedImages.h"
#include "support/TempFolder.h"
#include "toolbox/Files.h"
#include "toolbox/ImageCompression.h"
#include "toolbox/Imaging.h"
#include "toolbox/Memory.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::vector<UInt8>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

FSSpec SpecOf(const fs::path& path) {
  FSSpec spec{};
  const OSErr err = FSPathMakeFSSpec(path.string(), &spec);
  EXPECT_TRUE(err == noErr || err == fnfErr) << err;
  return spec;
}

// A JPEG of the given size whose pixel (x, y) is colour(x, y) (0xRRGGBB).
template <typename Colour>
std::vector<UInt8> JpegOf(SInt32 width, SInt32 height, int quality, Colour colour) {
  imaging::Image image;
  image.width = width;
  image.height = height;
  image.pixels.resize(size_t(width) * size_t(height));
  for (SInt32 y = 0; y < height; ++y)
    for (SInt32 x = 0; x < width; ++x) image.Row(y)[x] = colour(x, y);
  std::vector<UInt8> bytes;
  EXPECT_TRUE(imaging::EncodeJpeg(imaging::ViewOf(image), quality, bytes));
  return bytes;
}

// A 48x32 JPEG: red left half, blue right half.
std::vector<UInt8> TwoColourJpeg() {
  return JpegOf(48, 32, 95, [](SInt32 x, SInt32) { return x < 24 ? 0xFF0000u : 0x0000FFu; });
}

}  // namespace

TEST(ImporterTest, JpegFileBecomesAPictureOfItsSize) {
  TempFolder temp;
  const fs::path dir = temp.Path();
  WriteFile(dir / "person.jpg", TwoColourJpeg());
  const FSSpec spec = SpecOf(dir / "person.jpg");

  GraphicsImportComponent importer = nullptr;
  ASSERT_EQ(GetGraphicsImporterForFile(&spec, &importer), noErr);
  ASSERT_NE(importer, nullptr);
  PicHandle pic = nullptr;
  ASSERT_EQ(GraphicsImportGetAsPicture(importer, &pic), noErr);
  ASSERT_NE(pic, nullptr);
  Rect bounds;
  EXPECT_EQ(GraphicsImportGetNaturalBounds(importer, &bounds), noErr);
  const Rect expected{0, 0, 32, 48};
  EXPECT_TRUE(EqualRect(&bounds, &expected));
  EXPECT_TRUE(EqualRect(&(*pic)->picFrame, &expected));
  EXPECT_EQ(CloseComponent(importer), noErr);

  // The picture outlives its importer and draws the image.
  qdtest::TestPort port(48, 32, 32);
  DrawPicture(pic, &expected);
  RGBColor left, right;
  GetCPixel(4, 16, &left);
  GetCPixel(44, 16, &right);
  EXPECT_GT(left.red, 0xF000);
  EXPECT_LT(left.blue, 0x1000);
  EXPECT_GT(right.blue, 0xF000);
  EXPECT_LT(right.red, 0x1000);
  KillPicture(pic);
}

// Whether the picture draws the file's red and blue halves.
bool DrawsTheTwoColours(PicHandle pic) {
  qdtest::TestPort port(48, 32, 32);
  const Rect frame{0, 0, 32, 48};
  DrawPicture(pic, &frame);
  RGBColor left, right;
  GetCPixel(4, 16, &left);
  GetCPixel(44, 16, &right);
  return left.red > 0xF000 && right.blue > 0xF000;
}

TEST(ImporterTest, PicturesOfOneFileShareOneDecodedImageUntilTheLastGoes) {
  TempFolder temp;
  const fs::path path = fs::path(temp.Path()) / "person.jpg";
  WriteFile(path, TwoColourJpeg());
  const FSSpec spec = SpecOf(path);
  const size_t before = qd::SharedImageCount();
  auto import = [&] {
    GraphicsImportComponent importer = nullptr;
    PicHandle pic = nullptr;
    EXPECT_EQ(GetGraphicsImporterForFile(&spec, &importer), noErr);
    EXPECT_EQ(GraphicsImportGetAsPicture(importer, &pic), noErr);
    CloseComponent(importer);
    return pic;
  };
  PicHandle first = import();
  PicHandle second = import();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second) << "each import is a picture of its own";
  EXPECT_EQ(before + 1, qd::SharedImageCount()) << "decoded once";
  EXPECT_LT(GetHandleSize(reinterpret_cast<Handle>(second)), 48 * 32 * 4) << "no pixels inside";

  // A byte copy holds nothing: killing it takes the image from no one.
  Handle copy = reinterpret_cast<Handle>(second);
  ASSERT_EQ(HandToHand(&copy), noErr);
  KillPicture(reinterpret_cast<PicHandle>(copy));
  KillPicture(first);
  EXPECT_TRUE(DrawsTheTwoColours(second)) << "the last holder still draws it";
  KillPicture(second);
  EXPECT_EQ(before, qd::SharedImageCount()) << "gone with the last picture";

  // A changed file is another image.
  PicHandle again = import();
  std::vector<UInt8> other = TwoColourJpeg();
  other.push_back(0);  // trailing bytes after the image end are ignored by the decoder
  WriteFile(path, other);
  PicHandle changed = import();
  EXPECT_EQ(before + 2, qd::SharedImageCount());
  EXPECT_TRUE(DrawsTheTwoColours(changed));
  KillPicture(again);
  KillPicture(changed);
}

TEST(ImporterTest, UnreadableFilesGiveErrorsAndNothingElse) {
  TempFolder temp;
  const fs::path dir = temp.Path();
  const std::vector<UInt8> good = TwoColourJpeg();
  std::vector<UInt8> corrupted = good;
  for (size_t i = good.size() / 2; i < good.size() / 2 + 40; ++i)
    corrupted[i] = i % 2 ? 0xD9 : 0xFF;
  WriteFile(dir / "truncated.jpg", {good.begin(), good.begin() + good.size() * 2 / 3});
  WriteFile(dir / "corrupted.jpg", corrupted);
  WriteFile(dir / "notes.jpg", {'h', 'e', 'l', 'l', 'o', '\n'});
  WriteFile(dir / "empty.jpg", {});

  // Files no importer takes: an error and no importer.
  struct OpenCase {
    const char* name;
    OSErr expected;
  } openCases[] = {
      {"notes.jpg", badComponentType},
      {"empty.jpg", badComponentType},
      {"missing.jpg", fnfErr},
  };
  for (const OpenCase& c : openCases) {
    SCOPED_TRACE(c.name);
    const FSSpec spec = SpecOf(dir / c.name);
    GraphicsImportComponent importer = reinterpret_cast<GraphicsImportComponent>(&temp);
    EXPECT_EQ(GetGraphicsImporterForFile(&spec, &importer), c.expected);
    EXPECT_EQ(importer, nullptr);
  }

  // Damaged JPEGs: an importer, but no picture.
  for (const char* name : {"truncated.jpg", "corrupted.jpg"}) {
    SCOPED_TRACE(name);
    const FSSpec spec = SpecOf(dir / name);
    GraphicsImportComponent importer = nullptr;
    ASSERT_EQ(GetGraphicsImporterForFile(&spec, &importer), noErr);
    PicHandle pic = reinterpret_cast<PicHandle>(&temp);
    EXPECT_EQ(GraphicsImportGetAsPicture(importer, &pic), codecErr);
    EXPECT_EQ(pic, nullptr);
    EXPECT_EQ(CloseComponent(importer), noErr);
  }
}

TEST(ImporterTest, BadArgumentsAndClosedImportersAreRefused) {
  TempFolder temp;
  const fs::path dir = temp.Path();
  WriteFile(dir / "a.jpg", TwoColourJpeg());
  const FSSpec spec = SpecOf(dir / "a.jpg");
  GraphicsImportComponent importer = nullptr;
  EXPECT_EQ(GetGraphicsImporterForFile(nullptr, &importer), paramErr);
  EXPECT_EQ(GetGraphicsImporterForFile(&spec, nullptr), paramErr);
  ASSERT_EQ(GetGraphicsImporterForFile(&spec, &importer), noErr);
  EXPECT_EQ(GraphicsImportGetNaturalBounds(importer, nullptr), paramErr);
  EXPECT_EQ(GraphicsImportGetAsPicture(importer, nullptr), paramErr);
  ASSERT_EQ(CloseComponent(importer), noErr);

  // Once closed (or never opened) an instance is not read.
  Rect bounds{1, 1, 1, 1};
  PicHandle pic = nullptr;
  EXPECT_EQ(GraphicsImportGetNaturalBounds(importer, &bounds), badComponentInstance);
  EXPECT_EQ(bounds.bottom, 0);
  EXPECT_EQ(GraphicsImportGetAsPicture(importer, &pic), badComponentInstance);
  EXPECT_EQ(CloseComponent(importer), invalidComponentID);
  EXPECT_EQ(CloseComponent(nullptr), invalidComponentID);
}

namespace {

// A 96x64 JPEG with detail at every scale: a gradient crossed by stripes.
std::vector<UInt8> DetailedJpeg() {
  return JpegOf(96, 64, 90, [](SInt32 x, SInt32 y) {
    return (x % 7 < 2 ? 0x200000u : UInt32(x * 2) << 16) | UInt32(y * 4) << 8 |
           (y % 5 == 0 ? 0xFFu : 0x40u);
  });
}

// Imports the file and draws its picture at each size, every pixel of each
// drawing in a row; the picture goes afterwards.
std::vector<UInt32> DrawnPixels(const FSSpec& spec, const std::vector<Point>& sizes) {
  GraphicsImportComponent importer = nullptr;
  PicHandle pic = nullptr;
  EXPECT_EQ(GetGraphicsImporterForFile(&spec, &importer), noErr);
  EXPECT_EQ(GraphicsImportGetAsPicture(importer, &pic), noErr);
  CloseComponent(importer);
  std::vector<UInt32> pixels;
  for (const Point size : sizes) {
    qdtest::TestPort port(size.h, size.v, 32);
    const Rect frame{0, 0, size.v, size.h};
    DrawPicture(pic, &frame);
    for (short y = 0; y < size.v; ++y)
      for (short x = 0; x < size.h; ++x) {
        RGBColor c;
        GetCPixel(x, y, &c);
        pixels.push_back(UInt32(c.red >> 8) << 16 | UInt32(c.green >> 8) << 8 | (c.blue >> 8));
      }
  }
  KillPicture(pic);
  return pixels;
}

}  // namespace

// Work begun early gives the very pixels of the plain way: the decoded image
// and its copies scaled down (convolution), up (bilinear) and not at all.
TEST(ImporterTest, PreparedImportsDrawWhatThePlainWayDraws) {
  TempFolder temp;
  const fs::path path = fs::path(temp.Path()) / "person.jpg";
  WriteFile(path, DetailedJpeg());
  const FSSpec spec = SpecOf(path);
  const std::vector<Point> sizes = {{20, 30}, {100, 150}, {64, 96}, {64, 40}};
  const size_t before = qd::SharedImageCount();
  const std::vector<UInt32> plain = DrawnPixels(spec, sizes);
  ASSERT_EQ(qd::SharedImageCount(), before);

  ASSERT_EQ(PrepareGraphicsImport(&spec, sizes.data(), short(sizes.size())), noErr);
  EXPECT_EQ(DrawnPixels(spec, sizes), plain);
  // Taken once: the next import is the plain way again, and alike.
  EXPECT_EQ(DrawnPixels(spec, sizes), plain);
}

TEST(ImporterTest, PreparingRefusesBadArgumentsAndLeavesDamageToTheImport) {
  TempFolder temp;
  const fs::path dir = temp.Path();
  const std::vector<UInt8> good = TwoColourJpeg();
  WriteFile(dir / "truncated.jpg", {good.begin(), good.begin() + good.size() * 2 / 3});
  WriteFile(dir / "good.jpg", good);
  const FSSpec truncated = SpecOf(dir / "truncated.jpg");
  const FSSpec missing = SpecOf(dir / "missing.jpg");
  const FSSpec goodSpec = SpecOf(dir / "good.jpg");
  const Point size{10, 10};
  EXPECT_EQ(PrepareGraphicsImport(nullptr, &size, 1), paramErr);
  EXPECT_EQ(PrepareGraphicsImport(&truncated, nullptr, 1), paramErr);
  EXPECT_EQ(PrepareGraphicsImport(&truncated, &size, -1), paramErr);
  EXPECT_EQ(PrepareGraphicsImport(&missing, &size, 1), fnfErr);

  // The damage is reported by the import, as without preparing.
  ASSERT_EQ(PrepareGraphicsImport(&truncated, &size, 1), noErr);
  GraphicsImportComponent importer = nullptr;
  ASSERT_EQ(GetGraphicsImporterForFile(&truncated, &importer), noErr);
  PicHandle pic = nullptr;
  EXPECT_EQ(GraphicsImportGetAsPicture(importer, &pic), codecErr);
  EXPECT_EQ(pic, nullptr);
  CloseComponent(importer);

  // Work never taken goes with the toolbox, waited for.
  EXPECT_EQ(PrepareGraphicsImport(&goodSpec, &size, 1), noErr);
}
