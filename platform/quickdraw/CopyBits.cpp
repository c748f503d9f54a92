/*
 * Provides CopyBits, StdBits, CopyMask, ScrollRect and the single-pixel calls on top of Blit. Each
 * builds a BlitRequest from bitmaps, rectangles and the current port's colours. The clip is the
 * port's drawable region when the destination is the port's own bitmap, otherwise the destination
 * rect, narrowed by any mask region. CopyBits hands the whole copy to a port's bitsProc when one
 * is installed.
 */
#include <vector>

#include "quickdraw/Blit.h"
#include "quickdraw/ColorMatch.h"
#include "quickdraw/DrawnArea.h"
#include "quickdraw/PixRegion.h"
#include "quickdraw/Port.h"
#include "quickdraw/PortPixels.h"
#include "quickdraw/Surface.h"
#include "toolbox/QuickDraw.h"

// CopyBits and its relatives, single pixels and scrolling.

namespace {

qd::BlitRequest MakeRequest(const BitMap* srcBits, const BitMap* dstBits, const Rect& srcRect,
                            const Rect& dstRect, short mode) {
  qd::BlitRequest request;
  request.src = qd::SurfaceOf(srcBits);
  request.dst = qd::SurfaceOf(dstBits);
  request.srcRect = srcRect;
  request.dstRect = dstRect;
  request.mode = mode;
  // With no current port, the request keeps BlitRequest's black foreground and white background.
  if (CGrafPtr port = qd::CurrentPort()) {
    request.fore = port->rgbFgColor;
    request.back = port->rgbBkColor;
  }
  return request;
}

// Copies into the current port when dstBits is its pixel map (then limited
// to its clip and visible regions), else straight into dstBits.
void CopyLimited(const BitMap* srcBits, const BitMap* dstBits, const Rect& srcRect,
                 const Rect& dstRect, short mode, const qd::PixRegion* mask) {
  CGrafPtr port = qd::CurrentPort();
  const bool intoPort = port && dstBits == GetPortBitMapForCopyBits(port);
  qd::PixRegion clip = intoPort ? qd::DrawableRegion(port) : qd::PixRegion(dstRect);
  if (mask) clip.Intersect(*mask);
  qd::Blit(MakeRequest(srcBits, dstBits, srcRect, dstRect, mode), &clip);
}

}  // namespace

void CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect,
              const Rect* dstRect, short mode, RgnHandle maskRgn) {
  if (!srcBits || !dstBits || !srcRect || !dstRect) return;
  CGrafPtr port = qd::CurrentPort();
  // A port with a bitsProc gets the whole copy through that hook. StdBits makes no such check, so
  // a hook that calls StdBits does not come back to itself.
  if (port && dstBits == GetPortBitMapForCopyBits(port) && port->grafProcs &&
      port->grafProcs->bitsProc) {
    port->grafProcs->bitsProc(srcBits, srcRect, dstRect, mode, maskRgn);
    return;
  }
  // A null handle or a null master pointer means no mask.
  if (maskRgn && *maskRgn) {
    const qd::PixRegion mask = qd::LoadRegion(maskRgn);
    CopyLimited(srcBits, dstBits, *srcRect, *dstRect, mode, &mask);
  } else {
    CopyLimited(srcBits, dstBits, *srcRect, *dstRect, mode, nullptr);
  }
}

void StdBits(const BitMap* srcBits, const Rect* srcRect, const Rect* dstRect, short mode,
             RgnHandle maskRgn) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !srcBits || !srcRect || !dstRect) return;
  // StdBits always draws into the current port's bitmap.
  const BitMap* dstBits = GetPortBitMapForCopyBits(port);
  if (maskRgn && *maskRgn) {
    const qd::PixRegion mask = qd::LoadRegion(maskRgn);
    CopyLimited(srcBits, dstBits, *srcRect, *dstRect, mode, &mask);
  } else {
    CopyLimited(srcBits, dstBits, *srcRect, *dstRect, mode, nullptr);
  }
}

void CopyMask(const BitMap* srcBits, const BitMap* maskBits, const BitMap* dstBits,
              const Rect* srcRect, const Rect* maskRect, const Rect* dstRect) {
  if (!srcBits || !maskBits || !dstBits || !srcRect || !maskRect || !dstRect) return;
  const qd::Surface mask = qd::SurfaceOf(maskBits);
  const long mw = long(maskRect->right) - maskRect->left;
  const long mh = long(maskRect->bottom) - maskRect->top;
  const long dw = long(dstRect->right) - dstRect->left;
  const long dh = long(dstRect->bottom) - dstRect->top;
  if (!mask.IsUsable() || mw <= 0 || mh <= 0 || dw <= 0 || dh <= 0) return;
  // The destination pixels whose mask pixel (scaled like the source) counts.
  std::vector<pixman_box32_t> runs;
  for (long y = 0; y < dh; ++y) {
    // Mask rows and columns are scaled to the destination just as the source is. With a 2-row mask
    // on a 4-row destination, destination rows 0 and 1 both read mask row 0.
    const int my = maskRect->top + int(y * mh / dh);
    for (long x = 0; x < dw; ++x) {
      const int mx = maskRect->left + int(x * mw / dw);
      // Mask pixels outside the mask's bounds count as clear.
      if (!mask.Contains(mx, my)) continue;
      const UInt32 pixel = mask.Get(mx, my);
      const bool counts = mask.depth == 1 ? pixel != 0 : !qd::IsWhite(qd::PixelColor(mask, pixel));
      if (!counts) continue;
      const int h = dstRect->left + int(x), v = dstRect->top + int(y);
      // A counted pixel directly right of the last run in its row extends that run, so consecutive
      // pixels in a row become one box.
      if (!runs.empty() && runs.back().y1 == v && runs.back().x2 == h)
        ++runs.back().x2;
      else
        runs.push_back(pixman_box32_t{h, v, h + 1, v + 1});
    }
  }
  const qd::PixRegion region = qd::RegionFromBoxes(runs.data(), int(runs.size()));
  // Always copies in srcCopy; the mask only limits where pixels are written.
  CopyLimited(srcBits, dstBits, *srcRect, *dstRect, srcCopy, &region);
}

void ScrollRect(const Rect* r, short dh, short dv, RgnHandle updateRgn) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !r) return;
  // A rect with no width or height scrolls nothing and leaves nothing vacated.
  qd::PixRegion area =
      r->right > r->left && r->bottom > r->top ? qd::PixRegion(*r) : qd::PixRegion();
  area.Intersect(qd::DrawableRegion(port));
  qd::PixRegion moved = area;
  moved.Translate(dh, dv);
  // moved holds the pixels inside the area whose new content also comes from inside it. For dh 10
  // over a 100-wide area, that is relative columns 10-99.
  moved.Intersect(area);
  if (!moved.IsEmpty()) {
    qd::BlitRequest request;
    request.src = request.dst = qd::SurfaceOf(port->portPixMap);
    request.srcRect = *r;
    request.dstRect = Rect{SInt16(r->top + dv), SInt16(r->left + dh), SInt16(r->bottom + dv),
                           SInt16(r->right + dh)};
    // No search procedures apply, so pixels move unchanged and Blit can take its raw-copy path.
    request.useSearch = false;
    qd::Blit(request, &moved);
  }
  qd::PixRegion vacated = area;
  vacated.Subtract(moved);
  // The area the shift uncovers is filled with the background pattern and then reported through
  // updateRgn.
  qd::FillArea(port, vacated, port->bkPat, patCopy);
  if (updateRgn && *updateRgn) qd::StoreRegion(updateRgn, vacated);
}

void GetCPixel(short h, short v, RGBColor* color) {
  if (!color) return;
  *color = RGBColor{0, 0, 0};
  CGrafPtr port = qd::CurrentPort();
  if (!port) return;
  const qd::Surface surface = qd::SurfaceOf(port->portPixMap);
  if (surface.IsUsable() && surface.Contains(h, v))
    *color = qd::PixelColor(surface, surface.Get(h, v));
}

void SetCPixel(short h, short v, const RGBColor* color) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !color) return;
  const qd::Surface surface = qd::SurfaceOf(port->portPixMap);
  if (!surface.IsUsable()) return;
  // Only points inside the drawable region are written.
  if (!pixman_region32_contains_point(qd::DrawableRegion(port).get(), h, v, nullptr)) return;
  surface.Set(h, v, qd::MatchThroughDevice(surface, GetGDevice(), *color));
  qd::NoteDrawn(surface, qd::PixRegion(h, v, h + 1, v + 1));
}
