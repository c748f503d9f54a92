#pragma once
// Pixel access to ports for this module's drawing code (shapes, text,
// pictures, icons): the area a drawing call may touch, colour matching, and
// fills and image draws that obey both. Everything works in the port's local
// coordinates and draws nothing for a null port or a port without pixels.
//
// Colours always go through the current device (GetGDevice): its search
// procedures see each colour first, then it is matched for the port's depth
// (exact on 32 bits, nearest entry on 8, white/non-white on 1).

#include <pixman.h>

#include <cstddef>

#include "quickdraw/PixRegion.h"
#include "toolbox/QuickDraw.h"

namespace qd {

// clipRgn ∩ visRgn ∩ the pixel map's bounds of `port` (empty for null).
PixRegion DrawableRegion(CGrafPtr port);

// The pixel value `color` becomes in the port's pixel map, and back.
UInt32 MatchPortColor(CGrafPtr port, const RGBColor& color);
RGBColor PortPixelColor(CGrafPtr port, UInt32 pixel);

// Fills area ∩ drawable with `pattern` in pattern `mode` (patCopy..notPatBic;
// 0-7 count as 8-15) using the port's foreground and background colours.
void FillArea(CGrafPtr port, const PixRegion& area, const Pattern& pattern, SInt16 mode);
// Fills area ∩ drawable with one colour, replacing what was there.
void FillAreaWithColor(CGrafPtr port, const PixRegion& area, const RGBColor& color);

// An image of native 0x00RRGGBB words (the top byte is ignored).
struct ARGBImage {
  const UInt32* pixels;
  int width;
  int height;
  std::ptrdiff_t strideBytes;
};

// Copies `image` onto dstRect of the port (scaled nearest-neighbour when the
// sizes differ; scale beforehand for quality), limited to drawable and, when
// given, to `mask` (local coordinates).
void DrawImage(CGrafPtr port, const ARGBImage& image, const Rect& dstRect,
               const PixRegion* mask = nullptr);

// 8-bit coverage (0 nothing .. 255 full), e.g. a rendered glyph.
struct CoverageMask {
  const UInt8* alpha;
  int width;
  int height;
  std::ptrdiff_t strideBytes;
};

// Draws the mask with its top-left pixel at `topLeft`, clipped to drawable.
// srcOr (and any mode but the three below) puts the foreground colour over
// the pixels in proportion to coverage on 32 bits and where coverage is at
// least 128 on 1 and 8 bits; srcCopy first fills the mask's rectangle with the
// background colour; srcBic puts the background colour instead; srcXor inverts
// the pixels whose coverage is at least 128.
void DrawCoverage(CGrafPtr port, const CoverageMask& mask, Point topLeft, SInt16 mode);

}  // namespace qd
