#pragma once
// The engine under CopyBits, CopyMask, ScrollRect, UpdateGWorld and image
// drawing: copies a rectangle of one surface onto a rectangle of another,
// scaled nearest-neighbour, in a source transfer mode, through colour
// matching, within a clip region.

#include "quickdraw/PixRegion.h"
#include "quickdraw/Surface.h"

namespace qd {

enum : SInt16 { kTransparentMode = 36 };

struct BlitRequest {
  Surface src;
  Surface dst;
  Rect srcRect;
  Rect dstRect;
  SInt16 mode = srcCopy;  // 0-7, 8-15 as 0-7, ditherCopy as srcCopy, 36 transparent
  RGBColor fore{0, 0, 0};
  RGBColor back{0xFFFF, 0xFFFF, 0xFFFF};
  bool useSearch = true;   // show colours to the current device's search procedures
  bool plainOnly = false;  // every pixel one by one, as the faster paths must agree with
};

// Copies within `clip` (destination coordinates; null: no limit besides
// dstRect and the destination's bounds). Destination pixels whose source
// pixel lies outside the source's bounds are left alone. Source and
// destination may share pixels.
void Blit(const BlitRequest& request, const PixRegion* clip);

}  // namespace qd
