/*
 * Does the pixel work for drawing calls. DrawableRegion gives the area a call may touch, and every
 * fill, image draw and coverage draw first intersects its target with it. Colours are matched once
 * per call into pixel values for the port's surface and then handed to PaintPattern or written
 * pixel by pixel. DrawVerb turns a shape verb into a pattern fill using the port's pen, background
 * or fill pattern. RecordFrame diverts frames into a region being built between OpenRgn and
 * CloseRgn instead of drawing them.
 */
#include "quickdraw/PortPixels.h"

#include <algorithm>

#include "quickdraw/Blit.h"
#include "quickdraw/ColorMatch.h"
#include "quickdraw/Draw.h"
#include "quickdraw/DrawnArea.h"
#include "quickdraw/Modes.h"
#include "quickdraw/Port.h"
#include "quickdraw/Surface.h"

namespace qd {
namespace {

constexpr Pattern kBlack{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

// Mixes one 8-bit channel with rounding. With over 255, under 0 and alpha 128, the result is
// (255·128 + 127) / 255 = 128.
UInt8 Blend(UInt32 over, UInt32 under, int shift, unsigned alpha) {
  const unsigned a = (over >> shift) & 0xFF;
  const unsigned b = (under >> shift) & 0xFF;
  return UInt8((a * alpha + b * (255 - alpha) + 127) / 255);
}

// Blends the three colour channels; the top byte of the result is always 0.
UInt32 BlendPixel(UInt32 over, UInt32 under, unsigned alpha) {
  return (UInt32(Blend(over, under, 16, alpha)) << 16) |
         (UInt32(Blend(over, under, 8, alpha)) << 8) | Blend(over, under, 0, alpha);
}

}  // namespace

PixRegion DrawableRegion(CGrafPtr port) {
  if (!port) return PixRegion();
  const Surface surface = SurfaceOf(port->portPixMap);
  if (!surface.IsUsable()) return PixRegion();
  PixRegion area = LoadRegion(port->clipRgn);
  area.Intersect(LoadRegion(port->visRgn));
  area.IntersectRect(surface.bounds.left, surface.bounds.top, surface.bounds.right,
                     surface.bounds.bottom);
  return area;
}

UInt32 MatchPortColor(CGrafPtr port, const RGBColor& color) {
  if (!port) return 0;
  Surface surface = SurfaceOf(port->portPixMap);
  if (!surface.IsUsable()) return 0;
  return MatchThroughDevice(surface, GetGDevice(), color);
}

RGBColor PortPixelColor(CGrafPtr port, UInt32 pixel) {
  if (!port) return RGBColor{0, 0, 0};
  return PixelColor(SurfaceOf(port->portPixMap), pixel);
}

void FillArea(CGrafPtr port, const PixRegion& area, const Pattern& pattern, SInt16 mode) {
  if (!port || area.IsEmpty()) return;
  const Surface surface = SurfaceOf(port->portPixMap);
  if (!surface.IsUsable()) return;
  PixRegion target = area;
  target.Intersect(DrawableRegion(port));
  if (target.IsEmpty()) return;
  ColorMatcher matcher(surface);
  // Foreground and background are matched once here rather than per pixel.
  PatternPaint paint{pattern, mode, matcher.Match(port->rgbFgColor),
                     matcher.Match(port->rgbBkColor)};
  PaintPattern(surface, target, paint);
}

void FillAreaWithColor(CGrafPtr port, const PixRegion& area, const RGBColor& color) {
  if (!port || area.IsEmpty()) return;
  const Surface surface = SurfaceOf(port->portPixMap);
  if (!surface.IsUsable()) return;
  PixRegion target = area;
  target.Intersect(DrawableRegion(port));
  const UInt32 pixel = MatchThroughDevice(surface, GetGDevice(), color);
  // Both colours are the same pixel, so every pixel of the target gets it whatever the pattern
  // bits say.
  PaintPattern(surface, target, PatternPaint{kBlack, patCopy, pixel, pixel});
}

void DrawImage(CGrafPtr port, const ARGBImage& image, const Rect& dstRect, const PixRegion* mask) {
  // Width and height must fit SInt16 because they become the source Rect. A stride below four
  // bytes a pixel, or one not a whole number of words, is rejected before anything is read.
  if (!port || !image.pixels || image.width <= 0 || image.height <= 0 || image.width > 32767 ||
      image.height > 32767 || image.strideBytes < std::ptrdiff_t(image.width) * 4 ||
      image.strideBytes % 4 != 0)
    return;
  BlitRequest request;
  request.src.base = reinterpret_cast<UInt8*>(const_cast<UInt32*>(image.pixels));
  request.src.rowBytes = long(image.strideBytes);
  // Rect's fields run top, left, bottom, right, so this is height rows by width columns from the
  // origin.
  request.src.bounds = Rect{0, 0, SInt16(image.height), SInt16(image.width)};
  request.src.depth = 32;
  request.dst = SurfaceOf(port->portPixMap);
  request.srcRect = request.src.bounds;
  request.dstRect = dstRect;
  request.mode = srcCopy;
  PixRegion clip = DrawableRegion(port);
  if (mask) clip.Intersect(*mask);
  Blit(request, &clip);
}

void DrawCoverage(CGrafPtr port, const CoverageMask& mask, Point topLeft, SInt16 mode) {
  if (!port || !mask.alpha || mask.width <= 0 || mask.height <= 0 || mask.strideBytes < mask.width)
    return;
  const Surface surface = SurfaceOf(port->portPixMap);
  if (!surface.IsUsable()) return;
  const int left = topLeft.h, top = topLeft.v;
  PixRegion area(left, top, left + mask.width, top + mask.height);
  area.Intersect(DrawableRegion(port));
  if (area.IsEmpty()) return;
  // Marks the clipped area as drawn before any pixel changes.
  NoteDrawn(surface, area);

  ColorMatcher matcher(surface);
  const UInt32 fore = matcher.Match(port->rgbFgColor);
  const UInt32 back = matcher.Match(port->rgbBkColor);
  // Only the low two bits matter: srcCopy 0, srcOr 1, srcXor 2, srcBic 3, and higher modes fold
  // onto these four.
  const int op = mode & 3;
  // For srcCopy the whole clipped mask rectangle is cleared to the background first; the ink then
  // goes over it as for srcOr.
  if (op == srcCopy) PaintPattern(surface, area, PatternPaint{kBlack, patCopy, back, back});
  const UInt32 ink = op == srcBic ? back : fore;
  InvertMap invert(surface);

  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(area.get(), &count);
  for (int i = 0; i < count; ++i) {
    const pixman_box32_t& b = boxes[i];
    for (int v = b.y1; v < b.y2; ++v) {
      // Area lies inside the mask rectangle, so v − top and h − left always index inside the mask.
      const UInt8* alphaRow = mask.alpha + std::ptrdiff_t(v - top) * mask.strideBytes;
      for (int h = b.x1; h < b.x2; ++h) {
        const unsigned alpha = alphaRow[h - left];
        if (alpha == 0) continue;
        if (op == srcXor) {
          if (alpha >= 128) surface.Set(h, v, invert(surface.Get(h, v)));
        } else if (surface.depth == 32) {
          // Full coverage writes the ink directly; partial coverage blends it with the pixel
          // already there. For example, alpha 128 lands about halfway between the two.
          surface.Set(h, v, alpha == 255 ? ink : BlendPixel(ink, surface.Get(h, v), alpha));
        } else if (alpha >= 128) {
          surface.Set(h, v, ink);
        }
      }
    }
  }
}

void DrawVerb(CGrafPtr port, GrafVerb verb, const PixRegion& area) {
  if (!port) return;
  switch (verb) {
    case kQDGrafVerbFrame:
    case kQDGrafVerbPaint:
      // A negative pnVis stops frame and paint only; erase, fill and invert still draw.
      if (port->pnVis < 0) return;
      // Pen modes 0–7 are moved to the pattern modes 8–15, so patCopy is passed as given and
      // srcCopy becomes patCopy.
      FillArea(port, area, port->pnPat, SInt16(port->pnMode < 8 ? port->pnMode + 8 : port->pnMode));
      break;
    case kQDGrafVerbErase:
      FillArea(port, area, port->bkPat, patCopy);
      break;
    case kQDGrafVerbFill:
      FillArea(port, area, port->fillPat, patCopy);
      break;
    case kQDGrafVerbInvert:
      FillArea(port, area, kBlack, patXor);
      break;
    default:
      break;
  }
}

bool RecordFrame(CGrafPtr port, GrafVerb verb, const PixRegion& filledShape) {
  // Only frame verbs on a port with a region open are captured; anything else returns false, and
  // the caller draws normally.
  if (!port || verb != kQDGrafVerbFrame || !port->internals || !port->internals->openRegion)
    return false;
  PixRegion& open = *port->internals->openRegion;
  PixRegion both = open;
  both.Intersect(filledShape);
  open.Unite(filledShape);
  // The open region becomes its symmetric difference with the shape, so framing the same shape
  // twice cancels it out.
  open.Subtract(both);
  return true;
}

PixRegion InnerOutline(const PixRegion& filled, int penWidth, int penHeight) {
  // A pen with no width or height yields no outline.
  if (penWidth <= 0 || penHeight <= 0) return PixRegion();
  PixRegion outline = filled;
  outline.Subtract(Erode(filled, penWidth, penHeight));
  return outline;
}

}  // namespace qd
