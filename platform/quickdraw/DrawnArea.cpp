/*
 * Collects, for each tracked port, the union of the areas written into its pixels. Tracking gives
 * the port an empty region and lists it process-wide. NoteDrawn matches a surface to a port by
 * pixel base address and unites the area there. TakeDrawnArea hands the union over and leaves an
 * empty region behind. Writes to surfaces that match no port are dropped.
 */
#include "quickdraw/DrawnArea.h"

#include <algorithm>
#include <vector>

#include "quickdraw/Port.h"
#include "system/ProcessState.h"

namespace qd {
namespace {

struct TrackedPorts {
  std::vector<CGrafPtr> ports;
};

std::vector<CGrafPtr>& Tracked() {
  return toolbox::ManagerState<TrackedPorts>().ports;
}

}  // namespace

void TrackDrawing(CGrafPtr port) {
  // A port that is already tracked returns here, so each port is listed only once.
  if (!port || !port->internals || port->internals->drawn) return;
  port->internals->drawn = std::make_unique<PixRegion>();
  Tracked().push_back(port);
}

void StopTrackingDrawing(CGrafPtr port) {
  if (!port || !port->internals || !port->internals->drawn) return;
  port->internals->drawn.reset();
  std::erase(Tracked(), port);
}

void NoteDrawn(const Surface& surface, const PixRegion& area) {
  if (area.IsEmpty()) return;
  // Few windows: a look along the list beats any index.
  for (CGrafPtr port : Tracked()) {
    if (port->portPixMap && *port->portPixMap &&
        reinterpret_cast<UInt8*>((**port->portPixMap).baseAddr) == surface.base) {
      port->internals->drawn->Unite(area);
      return;
    }
  }
}

PixRegion TakeDrawnArea(CGrafPtr port) {
  if (!port || !port->internals || !port->internals->drawn) return PixRegion();
  PixRegion drawn = std::move(*port->internals->drawn);
  *port->internals->drawn = PixRegion();
  return drawn;
}

}  // namespace qd
