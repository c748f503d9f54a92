#pragma once
// A pixman region with value semantics, and the bridge between RgnHandles and
// the pixman region each of them carries. Coordinates are int32 inside
// pixman; everything that reaches a RgnHandle is limited to the 16-bit plane.

#include <pixman.h>

#include <utility>

#include "toolbox/QuickDraw.h"

namespace qd {

class PixRegion {
 public:
  PixRegion() { pixman_region32_init(&mRegion); }
  explicit PixRegion(const Rect& r);
  PixRegion(int left, int top, int right, int bottom);
  explicit PixRegion(const pixman_region32_t& other);
  PixRegion(const PixRegion& other);
  PixRegion(PixRegion&& other) noexcept;
  PixRegion& operator=(const PixRegion& other);
  PixRegion& operator=(PixRegion&& other) noexcept;
  ~PixRegion() { pixman_region32_fini(&mRegion); }

  pixman_region32_t* get() { return &mRegion; }
  const pixman_region32_t* get() const { return &mRegion; }

  bool IsEmpty() const;
  // The bounding box, or (0, 0, 0, 0) when empty (limited to 16 bits).
  Rect Bounds() const;
  void Clear();
  void SetRect(int left, int top, int right, int bottom);
  void Intersect(const PixRegion& other);
  void IntersectRect(int left, int top, int right, int bottom);
  void Unite(const PixRegion& other);
  void Subtract(const PixRegion& other);
  void Translate(int dh, int dv);
  // Keeps only what lies on the 16-bit plane.
  void LimitToPlane();

 private:
  pixman_region32_t mRegion;
};

// Builds a region from rows of spans: boxes may overlap and come in any order.
PixRegion RegionFromBoxes(const pixman_box32_t* boxes, int count);

// Grows every box by dh columns on each side and dv rows above and below
// (negative values are taken as 0).
PixRegion Dilate(const PixRegion& region, int dh, int dv);
// Keeps the pixels whose whole neighbourhood of dh columns and dv rows on
// every side lies in the region (negative values are taken as 0).
PixRegion Erode(const PixRegion& region, int dh, int dv);

// The pixman region a RgnHandle carries (never null for a live region).
pixman_region32_t* RegionPixels(RgnHandle rgn);
// Replaces a RgnHandle's pixels by `region` (limited to the plane) and brings
// rgnSize and rgnBBox up to date.
void StoreRegion(RgnHandle rgn, const PixRegion& region);
// A copy of a RgnHandle's pixels (empty for null).
PixRegion LoadRegion(RgnHandle rgn);

// The size of a region's block, and making and unmaking its pixels.
Size RegionBlockSize();
void InitRegionBlock(RgnHandle rgn);
void FiniRegionBlock(RgnHandle rgn);

}  // namespace qd
