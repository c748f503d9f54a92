#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "fonts/Fonts.h"

using namespace fonts;

namespace {

int Width(Font& font, std::string_view text) {
  int width = 0;
  for (char c : text) width += font.Advance(UInt8(c));
  return width;
}

Font& FontOrDie(const FontRequest& request) {
  Font* font = FindFont(request);
  if (!font) throw std::runtime_error("no font: is fonts-dejavu-core installed?");
  return *font;
}

}  // namespace

TEST(Fonts, SystemFontHasPlausibleMetrics) {
  for (SInt16 size : {9, 12, 24}) {
    SCOPED_TRACE(size);
    Font& font = FontOrDie({0, size, 0, Rendering::smooth});
    const FontMetrics& m = font.Metrics();
    EXPECT_GT(m.descent, 0);
    EXPECT_GT(m.ascent, 2 * m.descent);
    EXPECT_GE(m.ascent + m.descent, size);
    EXPECT_LE(m.ascent + m.descent, size * 3 / 2 + 1);
    EXPECT_GE(m.leading, 0);
    EXPECT_GE(m.widMax, font.Advance('W'));
  }
  // Size 0 is the default 12, and the same font is handed out again.
  EXPECT_EQ(FindFont({0, 0, 0, Rendering::smooth}), FindFont({0, 12, 0, Rendering::smooth}));
  EXPECT_LT(FontOrDie({0, 9, 0, Rendering::smooth}).Metrics().ascent,
            FontOrDie({0, 24, 0, Rendering::smooth}).Metrics().ascent);
}

TEST(Fonts, StylesChangeTheGlyphs) {
  for (Rendering rendering : {Rendering::smooth, Rendering::crisp}) {
    Font& plain = FontOrDie({0, 12, 0, rendering});
    Font& boldFont = FontOrDie({1, 12, kBoldStyle, rendering});
    Font& italicFont = FontOrDie({0, 12, kItalicStyle, rendering});
    EXPECT_GT(Width(boldFont, "Pick a color"), Width(plain, "Pick a color"));
    const Glyph& upright = plain.GlyphFor('l');
    const Glyph& slanted = italicFont.GlyphFor('l');
    EXPECT_GT(slanted.width, upright.width);  // a slanted stem covers more columns
  }
}

TEST(Fonts, CrispGlyphsAreTwoLevelAndSmoothOnesAreNot) {
  auto levels = [](const Glyph& glyph) {
    return std::set<UInt8>(glyph.coverage.begin(), glyph.coverage.end());
  };
  Font& crisp = FontOrDie({0, 12, 0, Rendering::crisp});
  Font& smooth = FontOrDie({0, 12, 0, Rendering::smooth});
  std::set<UInt8> crispLevels, smoothLevels;
  for (char c : std::string_view("Pick a color")) {
    crispLevels.merge(levels(crisp.GlyphFor(UInt8(c))));
    smoothLevels.merge(levels(smooth.GlyphFor(UInt8(c))));
  }
  EXPECT_EQ(crispLevels, (std::set<UInt8>{0, 255}));
  EXPECT_GT(smoothLevels.size(), 8u);
}

TEST(Fonts, GlyphsSitOnTheBaselineAndFollowMacRoman) {
  Font& font = FontOrDie({0, 12, 0, Rendering::smooth});
  const Glyph& x = font.GlyphFor('x');
  EXPECT_GT(x.height, 3);
  EXPECT_LE(x.top, font.Metrics().ascent);
  EXPECT_EQ(x.top, x.height);  // no descender: the mask ends on the baseline
  EXPECT_GT(font.GlyphFor('p').height, font.GlyphFor('p').top);  // p descends

  const Glyph& space = font.GlyphFor(' ');
  EXPECT_GT(space.advance, 0);
  EXPECT_TRUE(space.coverage.empty());

  // 0x8A is a-dieresis in Mac OS Roman (Latin-1 would make it a control
  // character, which the face has no glyph for): it must look like 'a'
  // with two dots on top.
  const Glyph& a = font.GlyphFor('a');
  const Glyph& aUmlaut = font.GlyphFor(0x8A);
  EXPECT_EQ(aUmlaut.advance, a.advance);
  EXPECT_GT(aUmlaut.top, a.top);
  EXPECT_EQ(aUmlaut.top - aUmlaut.height, a.top - a.height);  // same bottom
}

TEST(Fonts, MonospacedFamilyHasEqualAdvances) {
  Font& monaco = FontOrDie({4, 12, 0, Rendering::smooth});
  EXPECT_EQ(monaco.Advance('i'), monaco.Advance('W'));
  Font& system = FontOrDie({0, 12, 0, Rendering::smooth});
  EXPECT_LT(system.Advance('i'), system.Advance('W'));
}

// The lookup begun early is of the plain face: it must answer nothing else,
// even when something else is asked first.
TEST(Fonts, ALookupBegunEarlyAnswersOnlyForThePlainFace) {
  PrepareFontLookup();
  PrepareFontLookup();  // again: nothing more
  Font& monaco = FontOrDie({4, 12, 0, Rendering::smooth});
  EXPECT_EQ(monaco.Advance('i'), monaco.Advance('W'));
  Font& plain = FontOrDie({0, 12, 0, Rendering::smooth});
  EXPECT_LT(plain.Advance('i'), plain.Advance('W'));
  EXPECT_GT(Width(FontOrDie({0, 12, kBoldStyle, Rendering::smooth}), "Pick a color"),
            Width(plain, "Pick a color"));
}
