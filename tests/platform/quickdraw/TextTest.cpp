/*
 * Checks text measuring and drawing. Widths agree between CharWidth, StringWidth and TextWidth and
 * move the pen, and style and size change widths and font metrics. The text flags choose crisp or
 * smoothed glyphs, ink sits above the baseline in the foreground colour within the clip, and
 * underline falls below the baseline. Bad input, a hidden pen or no port draws nothing. TextFlags
 * sets the flags for a scope and restores them, so one test's mode does not reach the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PixelPicture.h"
#include "toolbox/QDText.h"

namespace {

using qdtest::DumpPicture;
using qdtest::TestPort;

// A length-prefixed copy of a C string.
std::basic_string<unsigned char> Pascal(const std::string& text) {
  // The length lives in one byte, so the text must be at most 255 bytes.
  std::basic_string<unsigned char> s(1, UInt8(text.size()));
  s.append(text.begin(), text.end());
  return s;
}

// Sets the text flags for a test and puts the old ones back.
class TextFlags {
 public:
  // SwapQDTextFlags returns the flags it replaces, and the destructor swaps those back.
  explicit TextFlags(UInt32 flags) : mOld(SwapQDTextFlags(flags)) {}
  ~TextFlags() { SwapQDTextFlags(mOld); }

 private:
  UInt32 mOld;
};

constexpr UInt32 kQuartzFlags = kQDUseCGTextRendering | kQDUseCGTextMetrics;

// Every distinct colour in the port.
std::set<UInt32> Colours(short width, short height) {
  std::set<UInt32> colours;
  for (short v = 0; v < height; ++v)
    for (short h = 0; h < width; ++h) {
      RGBColor c;
      GetCPixel(h, v, &c);
      // Keeps the high byte of each 16-bit channel and packs the three as 0xRRGGBB.
      colours.insert(UInt32(c.red >> 8) << 16 | UInt32(c.green >> 8) << 8 | (c.blue >> 8));
    }
  return colours;
}

}  // namespace

TEST(TextTest, WidthsAddUpAndThePenMovesByThem) {
  const auto text = Pascal("Pick a color");
  for (UInt32 flags : {0u, kQuartzFlags}) {
    SCOPED_TRACE(flags);
    TextFlags textFlags(flags);
    TestPort port(120, 20, 32);
    int sum = 0;
    // Index 0 is the length byte, so the characters start at 1.
    for (size_t i = 1; i < text.size(); ++i) sum += CharWidth(text[i]);
    const short width = StringWidth(text.c_str());
    EXPECT_GT(width, 40);
    EXPECT_EQ(width, sum);
    EXPECT_EQ(TextWidth(text.c_str(), 1, short(text.size() - 1)), width);
    // Offset 6 in the length-prefixed string is 'a', since offset 0 holds the length.
    EXPECT_EQ(TextWidth(text.c_str(), 6, 1), CharWidth('a'));

    MoveTo(3, 15);
    DrawString(text.c_str());
    Point pen;
    GetPen(&pen);
    EXPECT_EQ(pen.h, 3 + width);
    EXPECT_EQ(pen.v, 15);
    DrawChar('x');
    // Draws "yz", from offset 1 for 2 bytes, so the pen has now moved past x, y and z.
    DrawText("xyz", 1, 2);
    GetPen(&pen);
    EXPECT_EQ(pen.h, 3 + width + CharWidth('x') + CharWidth('y') + CharWidth('z'));
  }
}

TEST(TextTest, StyleAndSizeChangeWidthsAndMetrics) {
  TestPort port(10, 10, 32);
  const auto text = Pascal("Pick a color");
  const short plain = StringWidth(text.c_str());
  TextFace(bold);
  EXPECT_GT(StringWidth(text.c_str()), plain);
  TextFace(condense);
  // The string has 12 characters; condense takes one pixel from each and extend adds one to each.
  EXPECT_EQ(StringWidth(text.c_str()), plain - 12);
  TextFace(extend);
  EXPECT_EQ(StringWidth(text.c_str()), plain + 12);
  TextFace(normal);

  FontInfo small, large;
  TextSize(9);
  GetFontInfo(&small);
  TextSize(24);
  GetFontInfo(&large);
  EXPECT_GT(small.ascent, small.descent);
  EXPECT_GT(small.descent, 0);
  EXPECT_GT(large.ascent, small.ascent);
  EXPECT_GT(large.widMax, small.widMax);
  EXPECT_GT(StringWidth(text.c_str()), plain);

  // Size 0 is the default 12.
  TextSize(0);
  FontInfo zero, twelve;
  GetFontInfo(&zero);
  TextSize(12);
  GetFontInfo(&twelve);
  EXPECT_EQ(zero.ascent, twelve.ascent);
  // With the size at 0 the width again matches the first measurement.
  EXPECT_EQ(StringWidth(text.c_str()), plain);
}

TEST(TextTest, FlagsChooseCrispOrSmoothGlyphs) {
  const auto text = Pascal("Pick a color");
  {
    TextFlags flags(0);
    TestPort port(100, 20, 32);
    MoveTo(2, 15);
    DrawString(text.c_str());
    // Without the Quartz flags glyphs get no in-between shades.
    EXPECT_EQ(Colours(100, 20), (std::set<UInt32>{0x000000, 0xFFFFFF}));
  }
  {
    TextFlags flags(kQuartzFlags);
    TestPort port(100, 20, 32);
    MoveTo(2, 15);
    DrawString(text.c_str());
    EXPECT_GT(Colours(100, 20).size(), 8u);
  }
  // Both blocks restored the flags to 0, so the first swap returns 0 and the second returns the
  // flag just set, leaving 0 again.
  EXPECT_EQ(SwapQDTextFlags(kQDUseTrueTypeScalerGlyphs), 0u);
  EXPECT_EQ(SwapQDTextFlags(0), UInt32(kQDUseTrueTypeScalerGlyphs));
}

TEST(TextTest, TextSitsOnTheBaselineInTheForegroundColourAndIsClipped) {
  TextFlags flags(0);
  TestPort port(40, 30, 32);
  const RGBColor red{0xFFFF, 0, 0};
  RGBForeColor(&red);
  FontInfo info;
  GetFontInfo(&info);
  MoveTo(5, 20);
  DrawString(Pascal("xx").c_str());
  // An 'x' has no descender: ink only above the baseline, within the ascent.
  for (short v = 0; v < 30; ++v)
    for (short h = 0; h < 40; ++h) {
      RGBColor c;
      GetCPixel(h, v, &c);
      const bool white = c.red == 0xFFFF && c.green == 0xFFFF && c.blue == 0xFFFF;
      if (!white) {
        // Crisp drawing gives pure red, so any shade blended toward white would fail here.
        EXPECT_EQ(c.green, 0);
        EXPECT_LT(v, 20);
        // All ink lies in rows 20 - ascent to 19; the baseline row 20 and the rows below stay
        // white.
        EXPECT_GE(v, 20 - info.ascent);
        EXPECT_GE(h, 5);
      }
    }

  // Clipped to the left half: no ink to the right of it.
  TestPort clipped(40, 30, 32);
  // top 0, left 0, bottom 30, right 10: only the first 10 columns are drawable.
  const Rect half{0, 0, 30, 10};
  ClipRect(&half);
  MoveTo(2, 20);
  DrawString(Pascal("WWWW").c_str());
  const std::string dump = DumpPicture(clipped.world());
  bool inkLeft = false;
  for (size_t row = 0; row < 30; ++row) {
    // Each dump row is 40 characters and a newline, so row r starts at r * 41.
    const std::string line = dump.substr(row * 41, 40);
    // No character from column 10 onward may be ink.
    EXPECT_EQ(line.find_first_not_of('.', 10), std::string::npos) << line;
    inkLeft |= line.find('#') < 10;
  }
  EXPECT_TRUE(inkLeft);
}

TEST(TextTest, UnderlineDrawsBelowTheBaseline) {
  TextFlags flags(0);
  TestPort port(40, 30, 32);
  TextFace(underline);
  MoveTo(5, 20);
  DrawString(Pascal("xx").c_str());
  const short width = StringWidth(Pascal("xx").c_str());
  const std::string dump = DumpPicture(port.world());
  // Row 21 is just below the baseline at 20; the underline runs from the pen's start at 5 for the
  // string's width.
  const std::string row21 = dump.substr(21 * 41, 40);
  EXPECT_EQ(row21, std::string(5, '.') + std::string(size_t(width), '#') +
                       std::string(size_t(35 - width), '.'));
}

TEST(TextTest, NothingIsDrawnWithoutAPortTextOrVisiblePen) {
  TestPort port(10, 10, 32);
  MoveTo(1, 1);
  DrawString(nullptr);
  DrawText(nullptr, 0, 4);
  DrawText("abc", 0, 0);
  Point pen;
  GetPen(&pen);
  // A null string, a null text and a zero count each leave the pen at 1.
  EXPECT_EQ(pen.h, 1);
  EXPECT_EQ(StringWidth(nullptr), 0);
  // A negative count measures 0.
  EXPECT_EQ(TextWidth("abc", 0, -1), 0);

  // A hidden pen moves past the text without drawing it.
  HidePen();
  MoveTo(1, 9);
  DrawString(Pascal("WW").c_str());
  ShowPen();
  GetPen(&pen);
  // The pen still advances by the string's width, though nothing is drawn.
  EXPECT_EQ(pen.h, 1 + StringWidth(Pascal("WW").c_str()));
  EXPECT_EQ(DumpPicture(port.world()).find('#'), std::string::npos);

  CGrafPtr saved;
  GetPort(&saved);
  SetPort(nullptr);
  EXPECT_EQ(CharWidth('W'), 0);
  // Pre-filled with 1s, so the zero ascent shows that GetFontInfo wrote the record.
  FontInfo info{1, 1, 1, 1};
  GetFontInfo(&info);
  EXPECT_EQ(info.ascent, 0);
  // With no port the call must return without drawing.
  DrawChar('W');
  // Restores the port saved above.
  SetPort(saved);
}
