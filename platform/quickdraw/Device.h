#pragma once
// Graphics devices inside QuickDraw: making and disposing of the devices of
// off-screen worlds, and the current device.

#include "toolbox/QuickDraw.h"

namespace qd {

// A device over `pixMap` (not owned) with no search procedures and no screen
// attributes; null when memory is short.
GDHandle NewOffscreenDevice(PixMapHandle pixMap);
// Disposes of such a device and its search procedure list; if it was
// current, the main device becomes current.
void DisposeOffscreenDevice(GDHandle device);

}  // namespace qd
