#pragma once
// What drawing touched in a window's port since it was last presented. Every
// engine that writes pixels (pattern fills, blits, coverage masks, single
// pixels) notes the area it wrote; window ports keep the union, and the
// window manager takes it when it presents, so that only those rectangles
// travel to the host. Other ports (off-screen worlds) note nothing.

#include "quickdraw/PixRegion.h"
#include "quickdraw/Surface.h"
#include "toolbox/QuickDraw.h"

namespace qd {

// From now on drawing into the port's pixels is noted (window ports).
void TrackDrawing(CGrafPtr port);
// The port goes away (or no longer wants noting).
void StopTrackingDrawing(CGrafPtr port);

// Notes that `area` (the surface's coordinates) of `surface` was written.
void NoteDrawn(const Surface& surface, const PixRegion& area);

// The area drawn in the port since the last call (port coordinates), which
// is then forgotten; empty for a port that is not tracked.
PixRegion TakeDrawnArea(CGrafPtr port);

}  // namespace qd
