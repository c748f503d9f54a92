#pragma once
// What the shape calls share: carrying out a drawing verb over a region of
// pixels in a port, and collecting frames while a region is open.

#include "quickdraw/PixRegion.h"
#include "toolbox/QuickDraw.h"

namespace qd {

// frame and paint: the pen pattern in the pen mode (nothing while the pen is
// hidden); erase: the background pattern in patCopy; fill: the fill pattern in
// patCopy; invert: every pixel complemented. For frame, `area` is the outline.
void DrawVerb(CGrafPtr port, GrafVerb verb, const PixRegion& area);

// While a region is open on `port`, a frame verb toggles the pixels of the
// filled shape in it and returns true (the caller then draws nothing).
bool RecordFrame(CGrafPtr port, GrafVerb verb, const PixRegion& filledShape);

// The outline of `filled` that is `penWidth` by `penHeight` wide, inside it.
PixRegion InnerOutline(const PixRegion& filled, int penWidth, int penHeight);

}  // namespace qd
