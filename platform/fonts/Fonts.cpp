// One face at one size, style and rendering: metrics and cached glyphs.
//
// The sizes of one file share its FreeType face; each Font owns an FT_Size
// of it and makes that the face's active size before it asks for anything.

#include "fonts/Fonts.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "fonts/FontFace.h"
#include "toolbox/Text.h"
#include FT_SIZES_H
#include FT_SYNTHESIS_H

namespace fonts {

namespace {

SInt16 CeilPixels(FT_Pos value) {
  return SInt16((value + 63) >> 6);
}

}  // namespace

SInt16 EffectiveSize(SInt16 size) {
  if (size <= 0) return 12;
  return std::min<SInt16>(size, 512);
}

Font::Font(std::shared_ptr<FontFace> face, const FontRequest& request, bool emboldenOutlines,
           bool slantOutlines)
    : mFace(std::move(face)),
      mRequest(request),
      mEmbolden(emboldenOutlines),
      mSlant(slantOutlines) {
  assert(mFace && "a Font needs a face");
  FT_Face ftFace = mFace->get();
  FT_Size size = nullptr;
  if (FT_New_Size(ftFace, &size) != 0) return;
  mSize = size;
  const SInt16 pixels = EffectiveSize(request.size);
  if (FT_Activate_Size(size) != 0 || FT_Set_Pixel_Sizes(ftFace, 0, FT_UInt(pixels)) != 0) {
    FT_Done_Size(size);
    mSize = nullptr;
    return;
  }
  // Scalable faces give hinted (whole-pixel) size metrics.
  const FT_Size_Metrics& metrics = size->metrics;
  mMetrics.ascent = CeilPixels(metrics.ascender);
  mMetrics.descent = CeilPixels(-metrics.descender);
  mMetrics.leading =
      SInt16(std::max(0, CeilPixels(metrics.height) - mMetrics.ascent - mMetrics.descent));
  mMetrics.widMax = CeilPixels(metrics.max_advance);
  // Emboldening widens every advance by about a 24th of the size.
  if (mEmbolden) mMetrics.widMax = SInt16(mMetrics.widMax + (pixels + 23) / 24);
}

Font::~Font() {
  if (mSize) FT_Done_Size(mSize);
}

const Glyph& Font::GlyphFor(UInt8 character) {
  std::unique_ptr<Glyph>& slot = mGlyphs[character];
  if (!slot) {
    try {
      auto glyph = std::make_unique<Glyph>();
      Render(character, *glyph);
      slot = std::move(glyph);
    } catch (const std::bad_alloc&) {
      static const Glyph kNoGlyph;  // memory is short: draw nothing, try again later
      return kNoGlyph;
    }
  }
  return *slot;
}

void Font::Render(UInt8 character, Glyph& glyph) {
  if (!mSize || FT_Activate_Size(mSize) != 0) return;
  FT_Face face = mFace->get();
  const bool crisp = mRequest.rendering == Rendering::crisp;
  const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(MacRomanToUnicode(character)));
  if (FT_Load_Glyph(face, index, crisp ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL) != 0) return;
  FT_GlyphSlot slotted = face->glyph;
  if (mEmbolden) FT_GlyphSlot_Embolden(slotted);
  if (mSlant) FT_GlyphSlot_Oblique(slotted);
  glyph.advance = SInt16((slotted->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slotted, crisp ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return;

  const FT_Bitmap& bitmap = slotted->bitmap;
  const int width = int(bitmap.width), height = int(bitmap.rows);
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  if (width <= 0 || height <= 0 || !bitmap.buffer ||
      (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY))
    return;
  glyph.left = SInt16(slotted->bitmap_left);
  glyph.top = SInt16(slotted->bitmap_top);
  glyph.width = SInt16(width);
  glyph.height = SInt16(height);
  glyph.coverage.resize(size_t(width) * size_t(height));
  // A negative pitch means the rows are stored bottom to top.
  const int pitch = bitmap.pitch;
  const UInt8* firstRow = pitch >= 0 ? bitmap.buffer : bitmap.buffer - pitch * (height - 1);
  const int maxGray = std::max<int>(bitmap.num_grays - 1, 1);
  for (int y = 0; y < height; ++y) {
    const UInt8* in = firstRow + ptrdiff_t(y) * pitch;
    UInt8* out = glyph.coverage.data() + size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x) {
      if (mono) {
        out[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else {
        out[x] = UInt8(in[x] * 255 / maxGray);
      }
    }
  }
}

}  // namespace fonts
