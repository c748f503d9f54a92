#pragma once
// Ports inside QuickDraw: the record behind QDPortInternals, the current
// port, making and disposing of port records and the pixel storage of their
// pixel maps.

#include <memory>

#include "quickdraw/PixRegion.h"
#include "toolbox/QuickDraw.h"

struct QDPortInternals {
  bool ownsPixels = false;  // baseAddr and pmTable were made here
  bool isGWorld = false;
  GDHandle device = nullptr;                  // an off-screen world's own device
  std::unique_ptr<qd::PixRegion> openRegion;  // between OpenRgn and CloseRgn
  std::unique_ptr<qd::PixRegion> drawn;       // window ports: drawn since presented
};

namespace qd {

// The current port (may be null).
CGrafPtr CurrentPort();

// A port record with a pixel map handle (no pixels yet), empty visible
// region, the clip region wide open and the default pen, colours, patterns
// and text state; null when memory is short.
CGrafPtr NewPortRecord();
// Disposes of the record, its regions, its pixel map (and the pixels and
// table when owned) and its internals. If it was current, no port is.
void DisposePortRecord(CGrafPtr port);

// Fills *pm with a new pixel store: white pixels of `depth` over `bounds`,
// rowBytes a multiple of 4 with the PixMap flag, and for 1 and 8 bits a copy
// of `table` (or the standard table). Returns noErr, paramErr (empty bounds
// or too wide), cDepthErr or memFullErr; *pm is untouched on failure.
OSErr NewPixelStore(int depth, const Rect& bounds, const ColorTable* table, PixMap* pm);
// Releases what NewPixelStore made (pixels and table).
void DisposePixelStore(PixMap* pm);

}  // namespace qd
