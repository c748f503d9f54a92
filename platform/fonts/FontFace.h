#pragma once
// The FreeType side of a font file, shared by every Font made from it. Only
// the fonts module sees FreeType.

#include <ft2build.h>
#include FT_FREETYPE_H

namespace fonts {

class FontFace {
 public:
  explicit FontFace(FT_Face face) : mFace(face) {}
  ~FontFace() { FT_Done_Face(mFace); }
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  FT_Face get() const { return mFace; }

 private:
  FT_Face mFace;
};

}  // namespace fonts
