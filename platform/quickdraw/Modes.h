#pragma once
// The pattern transfer modes applied to a surface: the engine under every
// shape, line and region fill. Rows are filled a span at a time; solid
// copies are plain fills.

#include "quickdraw/PixRegion.h"
#include "quickdraw/Surface.h"

namespace qd {

struct PatternPaint {
  Pattern pattern;
  SInt16 mode;  // patCopy..notPatBic (0-7 count as 8-15)
  UInt32 fore;  // pixel values of the foreground and background colours
  UInt32 back;
};

// Applies `paint` to every pixel of `area`, which must lie inside the
// surface's bounds. Pixel (h, v) takes bit h mod 8 of pattern row v mod 8.
// Copy puts fore where the pattern bit is set and back where it is clear; or
// puts fore where set; xor complements the pixel's colour where set; bic puts
// back where set. The not- modes complement the pattern first.
void PaintPattern(const Surface& surface, const PixRegion& area, const PatternPaint& paint);

// Fills one row from column x1 up to x2 with a pixel value.
void FillSpan(const Surface& surface, int v, int x1, int x2, UInt32 pixel);

// For 8-bit surfaces: the pixel showing each pixel's complement.
class InvertMap {
 public:
  explicit InvertMap(const Surface& surface) : mSurface(surface) {}
  UInt32 operator()(UInt32 pixel);

 private:
  Surface mSurface;
  bool mBuilt = false;
  UInt8 mMap[256] = {};
};

}  // namespace qd
