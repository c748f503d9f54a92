/*
 * Wraps pixman_region32_t in PixRegion, a value type whose constructors, copies and moves keep
 * exactly one initialised pixman region, and adds set operations and box-based dilation and
 * erosion. It also bridges to RgnHandles, whose blocks hold a MacRegion header followed by a
 * pixman region: InitRegionBlock must run before StoreRegion, LoadRegion or RegionPixels, and
 * FiniRegionBlock before the block is freed. StoreRegion limits what it stores to the 16-bit plane
 * and keeps rgnSize and rgnBBox in step with the boxes.
 */
#include "quickdraw/PixRegion.h"

#include <cassert>
#include <vector>

namespace qd {
namespace {

constexpr int kPlaneMin = -32768;
constexpr int kPlaneMax = 32767;

// The block behind a RgnHandle: the toolbox header, then our pixels.
struct RegionBlock {
  MacRegion header;
  pixman_region32_t pixels;
};

RegionBlock* BlockOf(RgnHandle rgn) {
  return reinterpret_cast<RegionBlock*>(*rgn);
}

}  // namespace

PixRegion::PixRegion(const Rect& r) : PixRegion(r.left, r.top, r.right, r.bottom) {}

PixRegion::PixRegion(int left, int top, int right, int bottom) {
  // An empty or inverted rectangle makes an empty region instead of passing a wrapped-around
  // unsigned width or height.
  if (left < right && top < bottom)
    pixman_region32_init_rect(&mRegion, left, top, unsigned(right - left), unsigned(bottom - top));
  else
    pixman_region32_init(&mRegion);
}

PixRegion::PixRegion(const pixman_region32_t& other) {
  // pixman_region32_copy needs an initialised destination, hence the init first.
  pixman_region32_init(&mRegion);
  pixman_region32_copy(&mRegion, const_cast<pixman_region32_t*>(&other));
}

PixRegion::PixRegion(const PixRegion& other) : PixRegion(other.mRegion) {}

PixRegion::PixRegion(PixRegion&& other) noexcept {
  // The moved-from region is left as a fresh empty region, so its destructor can still fini it.
  pixman_region32_init(&mRegion);
  std::swap(mRegion, other.mRegion);
}

PixRegion& PixRegion::operator=(const PixRegion& other) {
  if (this != &other)
    pixman_region32_copy(&mRegion, const_cast<pixman_region32_t*>(&other.mRegion));
  return *this;
}

PixRegion& PixRegion::operator=(PixRegion&& other) noexcept {
  // Swapping hands our old region to `other`, which frees it when destroyed.
  std::swap(mRegion, other.mRegion);
  return *this;
}

bool PixRegion::IsEmpty() const {
  return !pixman_region32_not_empty(&mRegion);
}

Rect PixRegion::Bounds() const {
  if (IsEmpty()) return Rect{0, 0, 0, 0};
  const pixman_box32_t* e = pixman_region32_extents(&mRegion);
  return Rect{SInt16(e->y1), SInt16(e->x1), SInt16(e->y2), SInt16(e->x2)};
}

void PixRegion::Clear() {
  pixman_region32_clear(&mRegion);
}

void PixRegion::SetRect(int left, int top, int right, int bottom) {
  // The old boxes are released before the region is set up again.
  pixman_region32_fini(&mRegion);
  if (left < right && top < bottom)
    pixman_region32_init_rect(&mRegion, left, top, unsigned(right - left), unsigned(bottom - top));
  else
    pixman_region32_init(&mRegion);
}

void PixRegion::Intersect(const PixRegion& other) {
  pixman_region32_intersect(&mRegion, &mRegion, const_cast<pixman_region32_t*>(&other.mRegion));
}

void PixRegion::IntersectRect(int left, int top, int right, int bottom) {
  // An empty rectangle clears the region rather than passing a wrapped-around unsigned size.
  if (left >= right || top >= bottom) {
    Clear();
    return;
  }
  pixman_region32_intersect_rect(&mRegion, &mRegion, left, top, unsigned(right - left),
                                 unsigned(bottom - top));
}

void PixRegion::Unite(const PixRegion& other) {
  pixman_region32_union(&mRegion, &mRegion, const_cast<pixman_region32_t*>(&other.mRegion));
}

void PixRegion::Subtract(const PixRegion& other) {
  pixman_region32_subtract(&mRegion, &mRegion, const_cast<pixman_region32_t*>(&other.mRegion));
}

void PixRegion::Translate(int dh, int dv) {
  pixman_region32_translate(&mRegion, dh, dv);
}

void PixRegion::LimitToPlane() {
  // Right and bottom edges are exclusive, so the kept plane is 65535 pixels wide, from -32768 up
  // to 32766.
  IntersectRect(kPlaneMin, kPlaneMin, kPlaneMax, kPlaneMax);
}

PixRegion RegionFromBoxes(const pixman_box32_t* boxes, int count) {
  PixRegion result;
  // A count of zero or less leaves the default empty region.
  if (count > 0)
    pixman_region32_init_rects(result.get(), const_cast<pixman_box32_t*>(boxes), count);
  return result;
}

PixRegion Dilate(const PixRegion& region, int dh, int dv) {
  dh = dh < 0 ? 0 : dh;
  dv = dv < 0 ? 0 : dv;
  // With no growth, or nothing to grow, the result is a plain copy.
  if ((dh == 0 && dv == 0) || region.IsEmpty()) return region;
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(region.get(), &count);
  // pixman's boxes are read-only, so they are copied; the grown boxes may overlap, and
  // RegionFromBoxes unites them. Box (10,10)-(20,20) with dh 2, dv 1 becomes (8,9)-(22,21).
  std::vector<pixman_box32_t> grown(boxes, boxes + count);
  for (pixman_box32_t& b : grown) {
    b.x1 -= dh;
    b.x2 += dh;
    b.y1 -= dv;
    b.y2 += dv;
  }
  return RegionFromBoxes(grown.data(), count);
}

PixRegion Erode(const PixRegion& region, int dh, int dv) {
  dh = dh < 0 ? 0 : dh;
  dv = dv < 0 ? 0 : dv;
  if ((dh == 0 && dv == 0) || region.IsEmpty()) return region;
  // What lies within reach of the outside goes: the complement inside a
  // frame wide enough to reach every edge, grown, then taken away.
  const pixman_box32_t* e = pixman_region32_extents(region.get());
  // The frame reaches one pixel beyond the region's extents grown by dh and dv: extents
  // (0,0)-(10,10) with dh = dv = 2 give (-3,-3)-(13,13). Dilating frame-minus-region by 2 covers
  // every region pixel within 2 of the outside.
  PixRegion outside(int(e->x1) - dh - 1, int(e->y1) - dv - 1, int(e->x2) + dh + 1,
                    int(e->y2) + dv + 1);
  outside.Subtract(region);
  PixRegion result = region;
  result.Subtract(Dilate(outside, dh, dv));
  return result;
}

pixman_region32_t* RegionPixels(RgnHandle rgn) {
  assert(rgn && *rgn && "a live region");
  return &BlockOf(rgn)->pixels;
}

void StoreRegion(RgnHandle rgn, const PixRegion& region) {
  if (!rgn || !*rgn) return;
  RegionBlock* block = BlockOf(rgn);
  // The copy replaces whatever the block held before.
  pixman_region32_copy(&block->pixels, const_cast<pixman_region32_t*>(region.get()));
  const pixman_box32_t* e = pixman_region32_extents(&block->pixels);
  // Clipping only happens when the extents leave the plane.
  if (e->x1 < kPlaneMin || e->y1 < kPlaneMin || e->x2 > kPlaneMax || e->y2 > kPlaneMax)
    pixman_region32_intersect_rect(&block->pixels, &block->pixels, kPlaneMin, kPlaneMin,
                                   unsigned(kPlaneMax - kPlaneMin),
                                   unsigned(kPlaneMax - kPlaneMin));
  const int rects = pixman_region32_n_rects(&block->pixels);
  if (rects == 0) {
    block->header.rgnBBox = Rect{0, 0, 0, 0};
  } else {
    e = pixman_region32_extents(&block->pixels);
    block->header.rgnBBox = Rect{SInt16(e->y1), SInt16(e->x1), SInt16(e->y2), SInt16(e->x2)};
  }
  // 10 bytes for an empty or rectangular region, otherwise 10 plus 8 per box (3 boxes give 34),
  // capped at 0xFFFF.
  const long size = rects <= 1 ? 10 : 10 + 8L * rects;
  block->header.rgnSize = UInt16(size > 0xFFFF ? 0xFFFF : size);
}

PixRegion LoadRegion(RgnHandle rgn) {
  // A null or emptied handle gives an empty region.
  if (!rgn || !*rgn) return PixRegion();
  return PixRegion(BlockOf(rgn)->pixels);
}

// Used by Regions.cpp to make and unmake blocks.
Size RegionBlockSize() {
  // The block holds the header and the pixman struct together.
  return Size(sizeof(RegionBlock));
}
void InitRegionBlock(RgnHandle rgn) {
  RegionBlock* block = BlockOf(rgn);
  // These are the same values StoreRegion writes for an empty region.
  block->header.rgnSize = 10;
  block->header.rgnBBox = Rect{0, 0, 0, 0};
  pixman_region32_init(&block->pixels);
}
void FiniRegionBlock(RgnHandle rgn) {
  // Releases pixman's box storage; the handle itself must be disposed of separately afterwards.
  pixman_region32_fini(&BlockOf(rgn)->pixels);
}

}  // namespace qd
