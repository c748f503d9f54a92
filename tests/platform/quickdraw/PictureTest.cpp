#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PixelPicture.h"
#include "quickdraw/Pictures.h"
#include "toolbox/Memory.h"
#include "toolbox/QDPictures.h"
#include "toolbox/QDText.h"

namespace {

using qdtest::DumpPicture;
using qdtest::PictureIs;
using qdtest::TestPort;

constexpr UInt32 kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
const RGBColor kRedRGB{0xFFFF, 0, 0}, kGreenRGB{0, 0xFFFF, 0}, kBlueRGB{0, 0, 0xFFFF};
const qdtest::Legend kLegend = {{'r', kRedRGB}, {'g', kGreenRGB}, {'b', kBlueRGB}};

// Red, green / blue, white.
PicHandle QuadrantPicture() {
  const UInt32 pixels[4] = {kRed, kGreen, kBlue, kWhite};
  return QDNewImagePicture(pixels, 2, 2, 8);
}

UInt32 PixelAt(short h, short v) {
  RGBColor c;
  GetCPixel(h, v, &c);
  return UInt32(c.red >> 8) << 16 | UInt32(c.green >> 8) << 8 | UInt32(c.blue >> 8);
}

struct PictureDeleter {
  void operator()(PicHandle pic) const { KillPicture(pic); }
};
using PictureOwner = std::unique_ptr<Picture*, PictureDeleter>;

}  // namespace

TEST(PictureTest, ImagePictureHasItsSizeAsFrameAndLength) {
  std::vector<UInt32> pixels(200 * 150, kBlue);
  PictureOwner pic(QDNewImagePicture(pixels.data(), 200, 150, 800));
  ASSERT_TRUE(pic);
  const Rect expectedFrame{0, 0, 150, 200};
  EXPECT_TRUE(EqualRect(&(*pic.get())->picFrame, &expectedFrame));
  // picSize is the low 16 bits of a block far larger than 32 KB.
  const Size size = GetHandleSize(reinterpret_cast<Handle>(pic.get()));
  EXPECT_GT(size, 120000);
  EXPECT_EQ(UInt16((*pic.get())->picSize), UInt16(size & 0xFFFF));

  EXPECT_EQ(QDNewImagePicture(nullptr, 2, 2, 8), nullptr);
  EXPECT_EQ(QDNewImagePicture(pixels.data(), 0, 2, 8), nullptr);
  EXPECT_EQ(QDNewImagePicture(pixels.data(), 4, 2, 8), nullptr);  // rows shorter than the width
}

TEST(PictureTest, ScaledImageKeepsItsQuadrants) {
  PictureOwner pic(QuadrantPicture());
  ASSERT_TRUE(pic);
  // A 20x20 rectangle inside a 30x30 port: the picture fills just the
  // rectangle, and each corner block of it shows its source pixel exactly.
  TestPort port(30, 30, 32);
  const Rect dst{5, 5, 25, 25};
  DrawPicture(pic.get(), &dst);
  for (short v = 0; v < 30; ++v)
    for (short h = 0; h < 30; ++h) {
      const bool inside = h >= 5 && h < 25 && v >= 5 && v < 25;
      if (!inside) {
        ASSERT_EQ(PixelAt(h, v), kWhite) << h << "," << v;
      } else if ((h < 10 || h >= 20) && (v < 10 || v >= 20)) {
        ASSERT_EQ(PixelAt(h, v), (v < 15 ? (h < 15 ? kRed : kGreen) : (h < 15 ? kBlue : kWhite)))
            << h << "," << v;
      }
    }
  // Between two quadrants the filter blends, never brings in a third colour.
  EXPECT_EQ(PixelAt(14, 6) & 0xFF, 0u);
  EXPECT_NE(PixelAt(14, 6), kRed);
}

TEST(PictureTest, RedrawingAtOtherSizesUsesTheRightScaledCopy) {
  PictureOwner quadrants(QuadrantPicture());
  const UInt32 blues[4] = {kBlue, kBlue, kBlue, kBlue};
  PictureOwner blue(QDNewImagePicture(blues, 2, 2, 8));
  TestPort port(40, 40, 32);
  const Rect small{0, 0, 20, 20}, large{0, 0, 40, 40};
  for (const Rect& r : {small, large, small}) {
    DrawPicture(quadrants.get(), &r);
    EXPECT_EQ(PixelAt(0, 0), kRed);
    EXPECT_EQ(PixelAt(r.right - 1, 0), kGreen);
    EXPECT_EQ(PixelAt(r.right - 1, r.bottom - 1), kWhite);
    // Another picture drawn at the same size is not mistaken for the first.
    DrawPicture(blue.get(), &r);
    EXPECT_EQ(PixelAt(0, 0), kBlue);
  }
  // A copy of the handle draws the same image.
  Handle copy = reinterpret_cast<Handle>(quadrants.get());
  ASSERT_EQ(HandToHand(&copy), noErr);
  PictureOwner copied(reinterpret_cast<PicHandle>(copy));
  DrawPicture(copied.get(), &small);
  EXPECT_EQ(PixelAt(19, 0), kGreen);
}

TEST(PictureTest, HugeDestinationScalesOnlyWhatShows) {
  // 8000x8000 is too large to keep scaled: only the part inside the port is
  // made. The port sees the top-left of the red quadrant, then, with the
  // picture moved up and right, the corner of the blue one.
  PictureOwner pic(QuadrantPicture());
  TestPort port(20, 20, 32);
  const Rect huge{0, 0, 8000, 8000};
  DrawPicture(pic.get(), &huge);
  EXPECT_TRUE(PictureIs(port.world(), std::vector<std::string>(20, std::string(20, 'r')), kLegend));
  const Rect moved{-7990, 10, 10, 8010};
  DrawPicture(pic.get(), &moved);
  std::vector<std::string> expected(20, std::string(10, 'r') + std::string(10, 'b'));
  for (int v = 10; v < 20; ++v) expected[v] = std::string(20, 'r');
  EXPECT_TRUE(PictureIs(port.world(), expected, kLegend));
}

TEST(PictureTest, SearchProcedureSeesEveryColourOfAnImage) {
  // Drawn into an 8-bit world whose device turns every colour but pure
  // white into black, a picture leaves only black and white pixels: black
  // where it has colour, white where it is white.
  PictureOwner pic(QuadrantPicture());
  TestPort port(20, 20, 8);
  const ColorSearchUPP toBlack = NewColorSearchUPP([](RGBColor* rgb, long*) -> Boolean {
    if (!(rgb->red == 0xFFFF && rgb->green == 0xFFFF && rgb->blue == 0xFFFF)) *rgb = {0, 0, 0};
    return false;
  });
  AddSearch(toBlack);
  const Rect dst{0, 0, 20, 20};
  DrawPicture(pic.get(), &dst);
  DelSearch(toBlack);
  DisposeColorSearchUPP(toBlack);
  const std::string dump = DumpPicture(port.world());
  EXPECT_EQ(dump.find_first_not_of(".#\n"), std::string::npos) << dump;
  EXPECT_EQ(PixelAt(0, 0), 0u);
  EXPECT_EQ(PixelAt(19, 0), 0u);
  EXPECT_EQ(PixelAt(0, 19), 0u);
  EXPECT_EQ(PixelAt(19, 19), kWhite);
}

namespace {

// Some drawing in every recorded kind, to be drawn directly and recorded.
void DrawSample() {
  const Rect box{1, 1, 5, 7}, oval{6, 2, 12, 10}, rounded{1, 9, 7, 15};
  RGBForeColor(&kRedRGB);
  PaintRect(&box);
  RGBForeColor(&kBlueRGB);
  PenSize(2, 1);
  FrameOval(&oval);
  PenSize(1, 1);
  RGBForeColor(&kGreenRGB);
  FrameRoundRect(&rounded, 4, 4);
  MoveTo(11, 9);
  LineTo(15, 13);
  RgnHandle region = NewRgn();
  SetRectRgn(region, 0, 13, 3, 16);
  InvertRgn(region);
  DisposeRgn(region);
}

}  // namespace

TEST(PictureTest, RecordedPictureReplaysLikeTheDrawingItself) {
  TestPort direct(16, 16, 32);
  DrawSample();
  const std::string expected = DumpPicture(direct.world(), kLegend);

  TestPort recorded(16, 16, 32);
  const Rect frame{0, 0, 16, 16};
  PictureOwner pic(OpenPicture(&frame));
  ASSERT_TRUE(pic);
  EXPECT_EQ(OpenPicture(&frame), nullptr);  // one recording per port
  DrawSample();
  ClosePicture();
  // Nothing was drawn while recording, and the pen is visible again.
  EXPECT_EQ(DumpPicture(recorded.world()).find_first_not_of(".\n"), std::string::npos);
  EXPECT_EQ(recorded.world()->pnVis, 0);

  // The state the picture sets does not stay behind in the port.
  const RGBColor before{0x1234, 0x5678, 0x9ABC};
  RGBForeColor(&before);
  DrawPicture(pic.get(), &frame);
  EXPECT_EQ(DumpPicture(recorded.world(), kLegend), expected);
  RGBColor after;
  GetForeColor(&after);
  EXPECT_EQ(after.red, before.red);
  EXPECT_EQ(after.blue, before.blue);
}

TEST(PictureTest, RecordedShapesScaleWithTheDestination) {
  TestPort port(12, 12, 32);
  const Rect frame{0, 0, 4, 4};
  PictureOwner pic(OpenPicture(&frame));
  const Rect box{1, 1, 3, 3};
  RGBForeColor(&kRedRGB);
  PaintRect(&box);
  ClosePicture();
  ForeColor(blackColor);
  const Rect dst{2, 2, 10, 10};  // twice the size, moved by 2
  DrawPicture(pic.get(), &dst);
  EXPECT_TRUE(PictureIs(port.world(),
                        {
                            "............",
                            "............",
                            "............",
                            "............",
                            "....rrrr....",
                            "....rrrr....",
                            "....rrrr....",
                            "....rrrr....",
                            "............",
                            "............",
                            "............",
                            "............",
                        },
                        kLegend));
}

TEST(PictureTest, RecordedTextDrawsWhereTheTextWas) {
  const unsigned char kHi[] = {2, 'H', 'i'};
  TestPort direct(60, 20, 32);
  MoveTo(2, 14);
  DrawString(kHi);
  const std::string expected = DumpPicture(direct.world());
  ASSERT_NE(expected.find('#'), std::string::npos);

  TestPort recorded(60, 20, 32);
  const Rect frame{0, 0, 20, 60};
  PictureOwner pic(OpenPicture(&frame));
  MoveTo(2, 14);
  DrawString(kHi);
  Point pen;
  GetPen(&pen);
  EXPECT_EQ(pen.h, 2 + StringWidth(kHi));  // the pen moved as if drawn
  ClosePicture();
  DrawPicture(pic.get(), &frame);
  EXPECT_EQ(DumpPicture(recorded.world()), expected);
}

TEST(PictureTest, DamagedPicturesDrawNothing) {
  PictureOwner good(QuadrantPicture());
  const Size goodSize = GetHandleSize(reinterpret_cast<Handle>(good.get()));
  auto copyOf = [&](Size size) {
    Handle h = NewHandleClear(std::max<Size>(size, 0));
    std::memcpy(*h, *reinterpret_cast<Handle>(good.get()), size_t(std::min(size, goodSize)));
    return PictureOwner(reinterpret_cast<PicHandle>(h));
  };
  using namespace qd::pict;
  struct Case {
    const char* name;
    PictureOwner pic;
  };
  std::vector<Case> cases;
  cases.push_back({"header only", copyOf(kHeaderSize)});
  cases.push_back({"cut in the pixels", copyOf(goodSize - 4)});
  PictureOwner badTag = copyOf(goodSize);
  (*reinterpret_cast<Handle>(badTag.get()))[kHeaderSize] = 0x7F;
  cases.push_back({"wrong tag", std::move(badTag)});
  PictureOwner longOp = copyOf(goodSize);
  (*reinterpret_cast<Handle>(longOp.get()))[kStreamStart + 4] = 0x7F;  // payload length
  cases.push_back({"operation longer than the block", std::move(longOp)});
  PictureOwner wide = copyOf(goodSize);
  (*reinterpret_cast<Handle>(wide.get()))[kStreamStart + kOpHeaderSize + 8 + 2] = 0x40;  // width
  cases.push_back({"image wider than its pixels", std::move(wide)});

  TestPort port(10, 10, 32);
  const Rect dst{0, 0, 10, 10};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawPicture(c.pic.get(), &dst);
    EXPECT_EQ(DumpPicture(port.world()).find_first_not_of(".\n"), std::string::npos);
  }
  DrawPicture(nullptr, &dst);
  const Rect empty{5, 5, 5, 9};
  DrawPicture(good.get(), &empty);
  EXPECT_EQ(DumpPicture(port.world()).find_first_not_of(".\n"), std::string::npos);
}

TEST(PictureTest, RecordedCopyBitsReplaysInThePortColoursOfTheTime) {
  // A 1-bit image copied (scaled 2x) while red on blue was set comes back red
  // on blue whatever the colours at drawing time.
  const UInt8 bits[2] = {0x80, 0x40};  // a 2x2 diagonal, one byte per row
  const BitMap source{reinterpret_cast<Ptr>(const_cast<UInt8*>(bits)), 1, Rect{0, 0, 2, 2}};
  auto copy = [&](CGrafPtr port) {
    RGBForeColor(&kRedRGB);
    RGBBackColor(&kBlueRGB);
    const Rect dst{1, 1, 5, 5};
    CopyBits(&source, GetPortBitMapForCopyBits(port), &source.bounds, &dst, srcCopy, nullptr);
  };
  TestPort direct(6, 6, 32);
  copy(direct.world());
  const std::string expected = DumpPicture(direct.world(), kLegend);
  EXPECT_EQ(expected, "......\n.rrbb.\n.rrbb.\n.bbrr.\n.bbrr.\n......\n");

  TestPort recorded(6, 6, 32);
  const Rect frame{0, 0, 6, 6};
  PictureOwner pic(OpenPicture(&frame));
  copy(recorded.world());
  ClosePicture();
  ForeColor(blackColor);
  BackColor(whiteColor);
  DrawPicture(pic.get(), &frame);
  EXPECT_EQ(DumpPicture(recorded.world(), kLegend), expected);
}

TEST(PictureTest, KillingAPictureWhileRecordingEndsTheRecording) {
  TestPort port(8, 8, 32);
  const Rect frame{0, 0, 8, 8};
  PicHandle pic = OpenPicture(&frame);
  ASSERT_NE(pic, nullptr);
  KillPicture(pic);
  ClosePicture();  // nothing left to close
  EXPECT_EQ(port.world()->pnVis, 0);
  EXPECT_EQ(port.world()->picSave, nullptr);
  PaintRect(&frame);  // draws again
  EXPECT_EQ(PixelAt(3, 3), 0u);
  PictureOwner next(OpenPicture(&frame));  // and can record again
  EXPECT_TRUE(next);
  ClosePicture();
}
