/*
 * Keeps the current port as a pointer in per-process toolbox state. It builds and tears down port
 * records together with their pixel map handle and two regions, and it allocates or frees the
 * pixels and colour table behind a PixMap. A record from NewPortRecord has no pixels, and
 * DisposePortRecord frees pixels only when internals->ownsPixels is set. The remaining functions
 * read or change port fields, and turn null ports or null outputs into no-ops or empty results.
 */
#include "quickdraw/Port.h"

#include <algorithm>
#include <cstring>

#include "quickdraw/DrawnArea.h"
#include "quickdraw/Surface.h"
#include "system/ProcessState.h"
#include "toolbox/Memory.h"

namespace {

struct CurrentPortState {
  CGrafPtr port = nullptr;
};

// Returns a reference, so reading the current port and setting a new one both go through the same
// stored pointer.
CGrafPtr& TheCurrentPort() {
  return toolbox::ManagerState<CurrentPortState>().port;
}

constexpr Pattern kBlack{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
constexpr Pattern kWhite{{0, 0, 0, 0, 0, 0, 0, 0}};

}  // namespace

namespace qd {

CGrafPtr CurrentPort() {
  return TheCurrentPort();
}

CGrafPtr NewPortRecord() {
  auto pm = reinterpret_cast<PixMapHandle>(NewHandleClear(sizeof(PixMap)));
  RgnHandle vis = NewRgn();
  RgnHandle clip = NewRgn();
  // Any of the three allocations may have failed, so all three are released and none that
  // succeeded is left behind.
  if (!pm || !vis || !clip) {
    DisposeHandle(reinterpret_cast<Handle>(pm));
    DisposeRgn(vis);
    DisposeRgn(clip);
    return nullptr;
  }
  // The handle stays locked for the record's life, and GetPortBitMapForCopyBits hands out its
  // dereferenced pointer. rowBytes gets only the 0x8000 flag: a PixMap with no row width until
  // pixels are added.
  HLock(reinterpret_cast<Handle>(pm));
  (**pm).rowBytes = SInt16(0x8000);
  // The clip region opens to the widest 16-bit rectangle, while the visible region stays empty.
  // DrawableRegion intersects the two, so nothing draws until visRgn is set.
  SetRectRgn(clip, -32767, -32767, 32767, 32767);

  auto* port = new CGrafPort{};
  port->internals = new QDPortInternals;
  port->portPixMap = pm;
  port->visRgn = vis;
  port->clipRgn = clip;
  port->bkPat = kWhite;
  port->rgbFgColor = {0, 0, 0};
  port->rgbBkColor = {0xFFFF, 0xFFFF, 0xFFFF};
  port->pnSize = {1, 1};
  port->pnMode = patCopy;
  port->pnPat = kBlack;
  port->fillPat = kBlack;
  port->txMode = srcOr;
  port->fgColor = blackColor;
  port->bkColor = whiteColor;
  return port;
}

void DisposePortRecord(CGrafPtr port) {
  if (!port) return;
  // Clearing the current port first keeps CurrentPort from returning a freed record.
  if (TheCurrentPort() == port) TheCurrentPort() = nullptr;
  StopTrackingDrawing(port);
  // The pixel store goes first because DisposePixelStore reads baseAddr and pmTable through
  // *portPixMap.
  if (port->internals && port->internals->ownsPixels) DisposePixelStore(*port->portPixMap);
  DisposeHandle(reinterpret_cast<Handle>(port->portPixMap));
  DisposeRgn(port->visRgn);
  DisposeRgn(port->clipRgn);
  delete port->internals;
  delete port;
}

OSErr NewPixelStore(int depth, const Rect& bounds, const ColorTable* table, PixMap* pm) {
  if (depth != 1 && depth != 8 && depth != 32) return cDepthErr;
  if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return paramErr;
  const long width = long(bounds.right) - bounds.left;
  const long height = long(bounds.bottom) - bounds.top;
  // Rows are padded to whole 32-bit words. At width 100, 1 bit gives (100+31)/32 = 4 words = 16
  // bytes, 8 bits gives 100 bytes and 32 bits gives 400 bytes.
  const long rowBytes = ((width * depth + 31) / 32) * 4;
  // The limit keeps rowBytes clear of the 0x8000 flag bit; at 32 bits it allows at most 4095
  // pixels a row.
  if (rowBytes > 0x3FFC) return paramErr;

  Ptr pixels = NewPtr(rowBytes * height);
  if (!pixels) return memFullErr;
  CTabHandle ownTable = nullptr;
  // Only indexed depths get a table, copied so the PixMap owns it. If the copy fails, the pixels
  // are freed before returning.
  if (depth != 32) {
    ownTable = CopyTable(table ? table : StandardTable(depth));
    if (!ownTable) {
      DisposePtr(pixels);
      return memFullErr;
    }
  }
  // 32-bit pixels become 0x00FFFFFF (white, top byte clear); 1- and 8-bit pixels become index 0.
  if (depth == 32)
    std::fill_n(reinterpret_cast<UInt32*>(pixels), size_t(rowBytes / 4 * height), 0x00FFFFFFu);
  else
    std::memset(pixels, 0, size_t(rowBytes * height));

  PixMap fresh{};
  fresh.baseAddr = pixels;
  fresh.rowBytes = SInt16(0x8000 | rowBytes);
  fresh.bounds = bounds;
  // 72 dots per inch in 16.16 fixed point.
  fresh.hRes = fresh.vRes = 72 << 16;
  fresh.pixelType = depth == 32 ? RGBDirect : 0;
  fresh.pixelSize = SInt16(depth);
  fresh.cmpCount = depth == 32 ? 3 : 1;
  fresh.cmpSize = depth == 32 ? 8 : SInt16(depth);
  // 0x00RRGGBB words lie in memory as B, G, R, X on a little-endian machine.
  fresh.pixelFormat = depth == 32 ? ('BGRA') : OSType(depth);
  fresh.pmTable = ownTable;
  *pm = fresh;
  return noErr;
}

void DisposePixelStore(PixMap* pm) {
  if (!pm) return;
  DisposePtr(pm->baseAddr);
  if (pm->pmTable) DisposeHandle(reinterpret_cast<Handle>(pm->pmTable));
  pm->baseAddr = nullptr;
  pm->pmTable = nullptr;
}

}  // namespace qd

void GetPort(GrafPtr* port) {
  if (port) *port = TheCurrentPort();
}

void SetPort(GrafPtr port) {
  TheCurrentPort() = port;
}

Boolean QDSwapPort(CGrafPtr inNewPort, CGrafPtr* outOldPort) {
  CGrafPtr old = TheCurrentPort();
  if (outOldPort) *outOldPort = old;
  TheCurrentPort() = inNewPort;
  return old != inNewPort;
}

Rect* GetPortBounds(CGrafPtr port, Rect* rect) {
  if (rect) *rect = port ? port->portRect : Rect{0, 0, 0, 0};
  return rect;
}

const BitMap* GetPortBitMapForCopyBits(CGrafPtr port) {
  return port ? reinterpret_cast<const BitMap*>(*port->portPixMap) : nullptr;
}

PixMapHandle GetPortPixMap(CGrafPtr port) {
  return port ? port->portPixMap : nullptr;
}

Rect* GetPixBounds(PixMapHandle pixMap, Rect* bounds) {
  if (bounds) *bounds = pixMap && *pixMap ? (*pixMap)->bounds : Rect{0, 0, 0, 0};
  return bounds;
}

short GetPixDepth(PixMapHandle pixMap) {
  return pixMap && *pixMap ? (*pixMap)->pixelSize : 0;
}

RgnHandle GetPortClipRegion(CGrafPtr port, RgnHandle rgn) {
  if (port && rgn) CopyRgn(port->clipRgn, rgn);
  return rgn;
}

RgnHandle GetPortVisibleRegion(CGrafPtr port, RgnHandle rgn) {
  if (port && rgn) CopyRgn(port->visRgn, rgn);
  return rgn;
}

void SetPortClipRegion(CGrafPtr port, RgnHandle rgn) {
  if (port && rgn) CopyRgn(rgn, port->clipRgn);
}

void SetPortVisibleRegion(CGrafPtr port, RgnHandle rgn) {
  if (port && rgn) CopyRgn(rgn, port->visRgn);
}

void GetClip(RgnHandle rgn) {
  GetPortClipRegion(TheCurrentPort(), rgn);
}
void SetClip(RgnHandle rgn) {
  SetPortClipRegion(TheCurrentPort(), rgn);
}

void ClipRect(const Rect* r) {
  if (TheCurrentPort() && r) RectRgn(TheCurrentPort()->clipRgn, r);
}

// Shifts portRect, the pixel map bounds and visRgn by one amount, so the same pixels get new local
// coordinates while clipRgn stays put. With portRect.left 0, SetOrigin(10, 0) gives dh 10, and the
// pixel that was at h 0 is now at h 10.
void SetOrigin(short h, short v) {
  CGrafPtr port = TheCurrentPort();
  if (!port) return;
  const short dh = short(h - port->portRect.left);
  const short dv = short(v - port->portRect.top);
  OffsetRect(&port->portRect, dh, dv);
  OffsetRect(&(*port->portPixMap)->bounds, dh, dv);
  OffsetRgn(port->visRgn, dh, dv);
}

void LocalToGlobal(Point* pt) {
  if (!pt || !TheCurrentPort()) return;
  // Global is local plus portGlobalOrigin minus portRect's top-left, wrapped to 16 bits. With
  // origin h 100 and portRect.left 10, local h 15 becomes 105.
  pt->h = SInt16(pt->h + TheCurrentPort()->portGlobalOrigin.h - TheCurrentPort()->portRect.left);
  pt->v = SInt16(pt->v + TheCurrentPort()->portGlobalOrigin.v - TheCurrentPort()->portRect.top);
}

void GlobalToLocal(Point* pt) {
  if (!pt || !TheCurrentPort()) return;
  pt->h = SInt16(pt->h - TheCurrentPort()->portGlobalOrigin.h + TheCurrentPort()->portRect.left);
  pt->v = SInt16(pt->v - TheCurrentPort()->portGlobalOrigin.v + TheCurrentPort()->portRect.top);
}

CQDProcsPtr GetPortGrafProcs(CGrafPtr port) {
  return port ? port->grafProcs : nullptr;
}

void SetPortGrafProcs(CGrafPtr port, CQDProcsPtr procs) {
  if (port) port->grafProcs = procs;
}

// With every proc pointer null, the dispatchers, which test each pointer before calling it, fall
// back to the Std routines.
void SetStdCProcs(CQDProcs* procs) {
  if (procs) *procs = CQDProcs{};
}
