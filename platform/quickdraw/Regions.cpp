/*
 * Implements region handles over pixman regions kept in handle blocks. LoadRegion and StoreRegion
 * move a region in and out, and RegionPixels reads it in place. Set operations build their result
 * apart and store it, predicates query the stored pixman region, and drawing verbs go through the
 * port's rgnProc or StdRgn. StdRgn hands frames to RecordFrame while OpenRgn has a region open.
 * BitMapToRegion turns the set or non-white pixels of a bitmap into one-row boxes.
 */
#include "toolbox/Regions.h"

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "quickdraw/Draw.h"
#include "quickdraw/PixRegion.h"
#include "quickdraw/Port.h"
#include "quickdraw/Surface.h"
#include "toolbox/Memory.h"

using qd::LoadRegion;
using qd::PixRegion;
using qd::StoreRegion;

namespace {

// A handle counts as live only when both it and its master pointer are non-null.
bool Live(RgnHandle rgn) {
  return rgn && *rgn;
}

template <typename Op>
void Combine(RgnHandle a, RgnHandle b, RgnHandle dst, Op op) {
  if (!Live(a) || !Live(b) || !Live(dst)) return;
  PixRegion result;
  // The result is built in a separate region before storing, so dst may also be a or b.
  op(result.get(), qd::RegionPixels(a), qd::RegionPixels(b));
  StoreRegion(dst, result);
}

void DrawRegion(GrafVerb verb, RgnHandle rgn) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !Live(rgn)) return;
  // A port's rgnProc, when set, replaces StdRgn for every region verb.
  if (port->grafProcs && port->grafProcs->rgnProc)
    port->grafProcs->rgnProc(verb, rgn);
  else
    StdRgn(verb, rgn);
}

}  // namespace

RgnHandle NewRgn() {
  auto rgn = reinterpret_cast<RgnHandle>(NewHandle(qd::RegionBlockSize()));
  if (!rgn) return nullptr;
  qd::InitRegionBlock(rgn);
  return rgn;
}

void DisposeRgn(RgnHandle rgn) {
  if (!Live(rgn)) return;
  qd::FiniRegionBlock(rgn);
  DisposeHandle(reinterpret_cast<Handle>(rgn));
}

void CopyRgn(RgnHandle src, RgnHandle dst) {
  // Copying a region onto itself would only reload the same data, so it is skipped.
  if (!Live(src) || !Live(dst) || src == dst) return;
  StoreRegion(dst, LoadRegion(src));
}

void SetEmptyRgn(RgnHandle rgn) {
  if (Live(rgn)) StoreRegion(rgn, PixRegion());
}

void SetRectRgn(RgnHandle rgn, short left, short top, short right, short bottom) {
  if (Live(rgn)) StoreRegion(rgn, PixRegion(left, top, right, bottom));
}

void RectRgn(RgnHandle rgn, const Rect* r) {
  if (r) SetRectRgn(rgn, r->left, r->top, r->right, r->bottom);
}

void OffsetRgn(RgnHandle rgn, short dh, short dv) {
  if (!Live(rgn)) return;
  PixRegion region = LoadRegion(rgn);
  region.Translate(dh, dv);
  StoreRegion(rgn, region);
}

void InsetRgn(RgnHandle rgn, short dh, short dv) {
  if (!Live(rgn)) return;
  PixRegion region = LoadRegion(rgn);
  // Positive amounts shrink the region and negative ones grow it, horizontally first and then
  // vertically.
  region = dh >= 0 ? qd::Erode(region, dh, 0) : qd::Dilate(region, -dh, 0);
  region = dv >= 0 ? qd::Erode(region, 0, dv) : qd::Dilate(region, 0, -dv);
  StoreRegion(rgn, region);
}

void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
  Combine(a, b, dst, [](auto* out, auto* x, auto* y) { pixman_region32_intersect(out, x, y); });
}

void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
  Combine(a, b, dst, [](auto* out, auto* x, auto* y) { pixman_region32_union(out, x, y); });
}

void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
  Combine(a, b, dst, [](auto* out, auto* x, auto* y) { pixman_region32_subtract(out, x, y); });
}

void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
  Combine(a, b, dst, [](auto* out, auto* x, auto* y) {
    pixman_region32_t both;
    pixman_region32_init(&both);
    // Xor is the union less the intersection; both is a temporary and is freed before returning.
    pixman_region32_intersect(&both, x, y);
    pixman_region32_union(out, x, y);
    pixman_region32_subtract(out, out, &both);
    pixman_region32_fini(&both);
  });
}

Boolean PtInRgn(Point pt, RgnHandle rgn) {
  if (!Live(rgn)) return false;
  return pixman_region32_contains_point(qd::RegionPixels(rgn), pt.h, pt.v, nullptr) != 0;
}

Boolean RectInRgn(const Rect* r, RgnHandle rgn) {
  if (!r || !Live(rgn) || r->right <= r->left || r->bottom <= r->top) return false;
  pixman_box32_t box{r->left, r->top, r->right, r->bottom};
  // True when the rectangle touches any part of the region, not only when it lies wholly inside;
  // an empty rectangle is never in.
  return pixman_region32_contains_rectangle(qd::RegionPixels(rgn), &box) != PIXMAN_REGION_OUT;
}

Boolean EqualRgn(RgnHandle a, RgnHandle b) {
  if (!Live(a) || !Live(b)) return false;
  return pixman_region32_equal(qd::RegionPixels(a), qd::RegionPixels(b)) != 0;
}

Boolean EmptyRgn(RgnHandle rgn) {
  return !Live(rgn) || !pixman_region32_not_empty(qd::RegionPixels(rgn));
}

Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds) {
  // Reads the bounding box kept in the region block rather than recomputing it from pixman.
  if (bounds) *bounds = Live(rgn) ? (*rgn)->rgnBBox : Rect{0, 0, 0, 0};
  return bounds;
}

Boolean IsRegionRectangular(RgnHandle rgn) {
  // An empty region has no rectangles, so it is not rectangular.
  return Live(rgn) && pixman_region32_n_rects(qd::RegionPixels(rgn)) == 1;
}

void PaintRgn(RgnHandle rgn) {
  DrawRegion(kQDGrafVerbPaint, rgn);
}
void EraseRgn(RgnHandle rgn) {
  DrawRegion(kQDGrafVerbErase, rgn);
}
void InvertRgn(RgnHandle rgn) {
  DrawRegion(kQDGrafVerbInvert, rgn);
}
void FrameRgn(RgnHandle rgn) {
  DrawRegion(kQDGrafVerbFrame, rgn);
}

void FillRgn(RgnHandle rgn, const Pattern* pat) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !pat) return;
  // The pattern stays in the port after the fill.
  port->fillPat = *pat;
  DrawRegion(kQDGrafVerbFill, rgn);
}

void StdRgn(GrafVerb verb, RgnHandle rgn) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !Live(rgn)) return;
  const PixRegion shape = LoadRegion(rgn);
  // A frame captured by an open region is not drawn; other frames draw the band of pen size just
  // inside the shape.
  if (qd::RecordFrame(port, verb, shape)) return;
  if (verb == kQDGrafVerbFrame)
    qd::DrawVerb(port, verb, qd::InnerOutline(shape, port->pnSize.h, port->pnSize.v));
  else
    qd::DrawVerb(port, verb, shape);
}

void OpenRgn() {
  CGrafPtr port = qd::CurrentPort();
  // A second OpenRgn while one is open is ignored. HidePen keeps pen drawing invisible until
  // CloseRgn calls ShowPen.
  if (!port || port->internals->openRegion) return;
  port->internals->openRegion = std::make_unique<PixRegion>();
  HidePen();
}

void CloseRgn(RgnHandle dstRgn) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !port->internals->openRegion) return;
  // The collected region is dropped even when dstRgn is dead, and the pen is shown again in either
  // case.
  if (Live(dstRgn)) StoreRegion(dstRgn, *port->internals->openRegion);
  port->internals->openRegion.reset();
  ShowPen();
}

namespace {

// Up to 64 pixels of a one-bit row from pixel `x` on (a multiple of 8), the
// leftmost in the top bit; pixels at or past `width` read as clear.
UInt64 BitWord(const UInt8* row, int x, int width) {
  // For width 70 and x 64, byteCount is 9 and first is 8, so only one byte remains. It is read
  // into the top byte, past is 6, and the mask keeps only the top 6 bits.
  const int byteCount = (width + 7) >> 3;
  const int first = x >> 3;
  UInt64 word = 0;
  if (byteCount - first >= 8) {
    std::memcpy(&word, row + first, 8);
    // Swapping puts the row's first byte in the top byte, so leftmost pixels stay in the highest
    // bits.
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  } else {
    UInt8 bytes[8] = {};
    std::memcpy(bytes, row + first, size_t(byteCount - first));
    for (UInt8 b : bytes) word = (word << 8) | b;
  }
  const int past = width - x;
  if (past < 64) word &= ~(~UInt64(0) >> past);
  return word;
}

// The set bits of a one-bit surface as one-row runs, 64 pixels at a time:
// each run's ends are found by counting leading zeros of the word or of its
// complement, so clear stretches and long runs cost one step per word.
void CollectBitRuns(const qd::Surface& surface, std::vector<pixman_box32_t>* runs) {
  const Rect& b = surface.bounds;
  const int width = b.right - b.left;
  for (int v = b.top; v < b.bottom; ++v) {
    const UInt8* row = surface.Row(v);
    // An open run carries across word boundaries and is closed by the first clear bit in a later
    // word.
    int open = -1;  // start of the run not yet closed, or -1
    for (int x = 0; x < width; x += 64) {
      const UInt64 word = BitWord(row, x, width);
      int pos = 0;
      while (pos < 64) {
        // Looking for the next set bit while no run is open, else for the next clear one.
        const UInt64 rest = (open < 0 ? word : ~word) << pos;
        // No bit of the sought kind is left in this word, so the search moves on to the next one.
        if (!rest) break;
        pos += __builtin_clzll(rest);
        if (open < 0) {
          open = x + pos;
        } else {
          runs->push_back(pixman_box32_t{b.left + open, v, b.left + x + pos, v + 1});
          open = -1;
        }
      }
    }
    // A run still open at the row's end is closed at the bitmap's right edge.
    if (open >= 0) runs->push_back(pixman_box32_t{b.left + open, v, b.right, v + 1});
  }
}

// Runs of pixels that are not white, one pixel at a time, for deeper surfaces.
void CollectColorRuns(const qd::Surface& surface, std::vector<pixman_box32_t>* runs) {
  const Rect& b = surface.bounds;
  auto counts = [&](int h, int v) {
    // A pixel counts when its colour, read back through the surface's table or channels, is not
    // white.
    return !qd::IsWhite(qd::PixelColor(surface, surface.Get(h, v)));
  };
  for (int v = b.top; v < b.bottom; ++v) {
    for (int h = b.left; h < b.right;) {
      if (!counts(h, v)) {
        ++h;
        continue;
      }
      const int start = h;
      while (h < b.right && counts(h, v)) ++h;
      runs->push_back(pixman_box32_t{start, v, h, v + 1});
    }
  }
}

}  // namespace

OSErr BitMapToRegion(RgnHandle region, const BitMap* bMap) {
  // paramErr only for a dead region or a null bitmap. A bitmap the surface cannot use yields an
  // empty region and noErr.
  if (!Live(region) || !bMap) return paramErr;
  const qd::Surface surface = qd::SurfaceOf(bMap);
  if (!surface.IsUsable()) {
    SetEmptyRgn(region);
    return noErr;
  }
  std::vector<pixman_box32_t> runs;
  if (surface.depth == 1)
    CollectBitRuns(surface, &runs);
  else
    CollectColorRuns(surface, &runs);
  StoreRegion(region, qd::RegionFromBoxes(runs.data(), int(runs.size())));
  return noErr;
}
