/*
 * Tests DrawGrayFrame and StringInBox by drawing into a 32-bit off-screen GWorld and reading its
 * pixels back. OffscreenPort saves the current port and device, makes its own GWorld current for
 * the test, and restores them in TearDown. Width and Height are virtual, so StringInBoxTest can
 * use a larger port while Picture still renders only the top-left 14×14 pixels as legend
 * characters, letting a whole frame be compared as text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "SupportLib/DrawHelpers.h"
#include "toolbox/QDText.h"
#include "toolbox/Text.h"

namespace {

// A small white 32-bit off-screen port, current while the fixture lives.
class OffscreenPort : public ::testing::Test {
 protected:
  void SetUp() override {
    GetGWorld(&mSavedPort, &mSavedDevice);
    Rect bounds;
    // The virtual Width and Height already use the subclass overrides here, because SetUp runs
    // after the fixture has been constructed.
    SetRect(&bounds, 0, 0, Width(), Height());
    ASSERT_EQ(NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0), noErr);
    SetGWorld(mWorld, nullptr);
  }
  void TearDown() override {
    SetGWorld(mSavedPort, mSavedDevice);
    if (mWorld) DisposeGWorld(mWorld);
  }

  virtual short Width() const { return kSide; }
  virtual short Height() const { return kSide; }

  UInt32 Pixel(int h, int v) const {
    PixMapHandle pm = GetGWorldPixMap(mWorld);
    // Rows are stepped by row bytes, not by width, since each row may be padded.
    const char* row = GetPixBaseAddr(pm) + v * GetPixRowBytes(pm);
    // Masking drops the top byte, so only the red, green and blue bits are compared.
    return reinterpret_cast<const UInt32*>(row)[h] & 0x00FFFFFF;
  }

  // The port as a picture: one character per pixel, from `legend`, '?' for a
  // colour the legend does not name.
  std::vector<std::string> Picture(const std::map<char, RGBColor>& legend) const {
    std::map<UInt32, char> byPixel;
    for (const auto& [symbol, color] : legend)
      byPixel[UInt32(Color2Index(&color)) & 0x00FFFFFF] = symbol;
    std::vector<std::string> rows;
    // Only kSide × kSide pixels are read, whatever size the port is.
    for (int v = 0; v < kSide; ++v) {
      std::string row;
      for (int h = 0; h < kSide; ++h) {
        auto it = byPixel.find(Pixel(h, v));
        row += it == byPixel.end() ? '?' : it->second;
      }
      rows.push_back(row);
    }
    return rows;
  }

  static constexpr short kSide = 14;
  static constexpr short kWide = 240;
  static constexpr short kHigh = 48;
  GWorldPtr mWorld = nullptr;
  CGrafPtr mSavedPort = nullptr;
  GDHandle mSavedDevice = nullptr;
};

RGBColor Grey(UInt16 level) {
  return {level, level, level};
}

// In the inward frame 'a' is the outermost ring and 'd' the innermost; '.' is the white
// background.
const std::map<char, RGBColor> kBevelLegend = {
    {'.', {0xFFFF, 0xFFFF, 0xFFFF}},
    {'a', Grey(6500)},
    {'b', Grey(26000)},
    {'c', Grey(39000)},
    {'d', Grey(13000)},
};

using DrawGrayFrameTest = OffscreenPort;

TEST_F(DrawGrayFrameTest, DrawsFourGreysAtTheirInsetsAndMovesTheRectOnlyWhenAsked) {
  struct Case {
    const char* name;
    Boolean changeIt;
    short mode;
    std::vector<std::string> picture;
    Rect rectAfter;  // top, left, bottom, right
  };
  // Inward frames start on the rectangle (2, 2, 12, 12); outward ones (mode
  // 1) one pixel outside (4, 4, 10, 10).
  const std::vector<std::string> inward = {
      "..............",  //
      "..............",  //
      "..aaaaaaaaaa..",  //
      "..abbbbbbbba..",  //
      "..abccccccba..",  //
      "..abcddddcba..",  //
      "..abcd..dcba..",  //
      "..abcd..dcba..",  //
      "..abcddddcba..",  //
      "..abccccccba..",  //
      "..abbbbbbbba..",  //
      "..aaaaaaaaaa..",  //
      "..............",  //
      "..............",  //
  };
  const std::vector<std::string> outward = {
      "dddddddddddddd",  //
      "dccccccccccccd",  //
      "dcbbbbbbbbbbcd",  //
      "dcbaaaaaaaabcd",  //
      "dcba......abcd",  //
      "dcba......abcd",  //
      "dcba......abcd",  //
      "dcba......abcd",  //
      "dcba......abcd",  //
      "dcba......abcd",  //
      "dcbaaaaaaaabcd",  //
      "dcbbbbbbbbbbcd",  //
      "dccccccccccccd",  //
      "dddddddddddddd",  //
  };
  // Inward, four one-pixel rings are drawn from the rect's edge inward, and a moved rect ends up
  // inset by 3 on every side, (2, 2, 12, 12) to (5, 5, 9, 9). Outward, the rings start one pixel
  // outside, and a moved rect ends up outset by 4, (4, 4, 10, 10) to (0, 0, 14, 14).
  const Case cases[] = {
      {"inward, rect kept", false, 0, inward, {2, 2, 12, 12}},
      {"inward, rect moved", true, 0, inward, {5, 5, 9, 9}},
      {"any mode but 1 is inward", true, 7, inward, {5, 5, 9, 9}},
      {"outward, rect kept", false, 1, outward, {4, 4, 10, 10}},
      {"outward, rect moved", true, 1, outward, {0, 0, 14, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rect all;
    SetRect(&all, 0, 0, Width(), kSide);
    EraseRect(&all);
    Rect r = c.mode == 1 ? Rect{4, 4, 10, 10} : Rect{2, 2, 12, 12};
    const RGBColor red{0xFFFF, 0, 0};
    // A red foreground before the call shows that DrawGrayFrame puts the caller's colour back
    // afterwards.
    RGBForeColor(&red);

    DrawGrayFrame(&r, c.changeIt, c.mode);

    EXPECT_EQ(Picture(kBevelLegend), c.picture);
    EXPECT_EQ(r.top, c.rectAfter.top);
    EXPECT_EQ(r.left, c.rectAfter.left);
    EXPECT_EQ(r.bottom, c.rectAfter.bottom);
    EXPECT_EQ(r.right, c.rectAfter.right);
    RGBColor fore;
    GetForeColor(&fore);
    EXPECT_EQ(fore.red, 0xFFFF);
    EXPECT_EQ(fore.green, 0);
    EXPECT_EQ(fore.blue, 0);
  }
}

// A port wide and tall enough for a line of text around a 14-pixel band.
class StringInBoxTest : public OffscreenPort {
 protected:
  // 240 by 48 pixels leaves room for a line of text around a 14-pixel band.
  short Width() const override { return kWide; }
  short Height() const override { return kHigh; }
};

TEST_F(StringInBoxTest, CentresOnTheBoxWithTheBaselineHalfAnAscentBelowTheMiddle) {
  struct Case {
    const char* text;
    short size;
    Rect box;  // top, left, bottom, right
    bool descends;
  } const cases[] = {
      {"To clear", 12, {17, 60, 31, 159}, false},
      {"resize the window", 9, {17, 70, 31, 169}, false},
      {"Pick a color", 12, {20, 61, 33, 161}, false},  // odd sizes halve down
      // Wider than its box: it overhangs both sides alike.
      {"and make up Quillby", 18, {17, 90, 31, 150}, true},
      {"", 12, {17, 60, 31, 159}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Rect all{0, 0, kHigh, kWide};
    EraseRect(&all);
    TextSize(c.size);
    Str255 text;
    CopyCStringToPascal(c.text, text);
    FontInfo info;
    GetFontInfo(&info);
    const short width = StringWidth(text);

    StringInBox(text, &c.box);

    // The pen ends at the end of the string, on the baseline.
    const int baseline = c.box.top + ((c.box.bottom - c.box.top) / 2 + info.ascent / 2);
    // When the text is wider than its box, the half-difference is negative and the text starts
    // left of the box.
    const int start = c.box.left + ((c.box.right - c.box.left) / 2 - width / 2);
    Point pen;
    GetPen(&pen);
    EXPECT_EQ(pen.v, baseline);
    EXPECT_EQ(pen.h, start + width);

    // The ink sits on the baseline, centred on the box to a pixel or two.
    int inkLeft = kWide, inkRight = -1, inkBottom = -1;
    // Finds the bounding box of every non-white pixel in the port.
    for (int v = 0; v < kHigh; ++v)
      for (int h = 0; h < kWide; ++h)
        if (Pixel(h, v) != 0x00FFFFFF) {
          inkLeft = std::min(inkLeft, h);
          inkRight = std::max(inkRight, h);
          inkBottom = std::max(inkBottom, v);
        }
    if (c.text[0] == 0) {
      EXPECT_EQ(inkRight, -1) << "an empty string draws nothing";
      continue;
    }
    ASSERT_GE(inkRight, 0);
    // Compares twice each centre, so a tolerance of 4 allows the ink to sit 2 pixels off the box's
    // centre.
    EXPECT_NEAR(inkLeft + inkRight + 1, c.box.left + c.box.right, 4);
    // Only the 18-point line has letters that descend below the baseline; ink in the others ends
    // about a row above it.
    if (c.descends)
      EXPECT_GT(inkBottom, baseline);
    else
      EXPECT_NEAR(inkBottom, baseline - 1, 1);
  }
}

}  // namespace
