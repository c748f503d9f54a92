#pragma once
// Fonts for QuickDraw's text: toolbox font numbers, sizes and styles mapped to
// FreeType faces found through fontconfig, with whole-pixel metrics and
// glyphs rendered to 8-bit coverage masks, anti-aliased or crisp.
//
// Font numbers: 0 (system) and 1 (application) and the classic sans-serif
// faces (Geneva 3, Helvetica 21) are fontconfig's "sans-serif"; New York 2 and
// Times 20 are "serif"; Monaco 4 and Courier 22 are "monospace"; any other
// number is "sans-serif". Sizes are in pixels; 0 means 12. Bold and italic
// use the family's own faces when fontconfig has them, and are made by
// emboldening or slanting the outlines when it has not.
//
// Characters are Mac OS Roman bytes. Faces, metrics and glyphs are made on
// first use and kept for the life of the process: text is drawn on every
// redraw. Main thread only.
//
// Not covered: outline, shadow, condense and extend styles (the drawing code
// may add them), kerning, ligatures, right-to-left text, bitmap font resources.

#include <array>
#include <memory>
#include <vector>

#include "toolbox/Types.h"

namespace fonts {

// The style bits this module renders; other bits are ignored.
enum : UInt8 { kBoldStyle = 1, kItalicStyle = 2 };

enum class Rendering : UInt8 {
  crisp,   // one bit per pixel, coverage 0 or 255
  smooth,  // anti-aliased, coverage 0..255
};

struct FontRequest {
  SInt16 font = 0;
  SInt16 size = 0;  // pixels; 0 or less means 12
  UInt8 style = 0;
  Rendering rendering = Rendering::smooth;

  bool operator==(const FontRequest&) const = default;
};

struct FontMetrics {
  SInt16 ascent = 0;   // pixels above the baseline
  SInt16 descent = 0;  // pixels below it
  SInt16 widMax = 0;   // the widest advance
  SInt16 leading = 0;  // space between lines
};

// One rendered character. The mask's top-left pixel lies `left` pixels right
// of the pen and `top` pixels above the baseline.
struct Glyph {
  SInt16 advance = 0;  // whole pixels the pen moves
  SInt16 left = 0;
  SInt16 top = 0;
  SInt16 width = 0;
  SInt16 height = 0;
  std::vector<UInt8> coverage;  // width * height, rows top to bottom
};

class FontFace;  // a FreeType face, shared by the sizes of one file
}  // namespace fonts
struct FT_SizeRec_;
namespace fonts {

// One face at one size, style and rendering.
class Font {
 public:
  Font(std::shared_ptr<FontFace> face, const FontRequest& request, bool emboldenOutlines,
       bool slantOutlines);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontMetrics& Metrics() const { return mMetrics; }
  // The glyph of a Mac OS Roman character; characters the face lacks give
  // its missing-glyph box, and a glyph that cannot be rendered an empty one.
  const Glyph& GlyphFor(UInt8 character);
  SInt16 Advance(UInt8 character) { return GlyphFor(character).advance; }

 private:
  void Render(UInt8 character, Glyph& glyph);

  std::shared_ptr<FontFace> mFace;
  FT_SizeRec_* mSize = nullptr;  // this font's scale of the shared face
  FontRequest mRequest;
  bool mEmbolden;
  bool mSlant;
  FontMetrics mMetrics;
  std::array<std::unique_ptr<Glyph>, 256> mGlyphs;
};

// The font for a request, made on first use and kept; null when fontconfig
// finds no usable face at all.
Font* FindFont(const FontRequest& request);

// Starts fontconfig and looks up the face of plain text in the background,
// so that the first text drawn finds the lookup done or under way: for a
// program to begin while its display opens. Fonts found are the same
// without it.
void PrepareFontLookup();

// The size a request's size stands for: 12 for 0 or less, at most 512.
SInt16 EffectiveSize(SInt16 size);

}  // namespace fonts
