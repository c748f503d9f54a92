/*
 * Builds off-screen worlds and window ports on port records whose pixel map is filled from a pixel
 * store. AttachPixels is the one path that installs a store: it releases the previous owned one
 * and resets portRect, visRgn and the device's rectangle and type. NewGWorld makes the store, the
 * port and the device in that order, undoing earlier steps on failure. UpdateGWorld rebuilds the
 * store only when depth, bounds or table differ, and can copy the old pixels across first. Pixel
 * locking does nothing here, and any non-null pixel map reports as locked.
 */
#include <cstring>

#include "quickdraw/Blit.h"
#include "quickdraw/Device.h"
#include "quickdraw/DrawnArea.h"
#include "quickdraw/Port.h"
#include "quickdraw/Surface.h"
#include "toolbox/QDOffscreen.h"

// Off-screen worlds and the ports the window layer puts over window pixels.
// Both own their pixels; an off-screen world also owns a device, which shares
// its pixel map.

namespace {

bool IsGWorld(CGrafPtr port) {
  return port && port->internals && port->internals->isGWorld;
}

// Puts a pixel store (made by NewPixelStore) into the port, replacing and
// releasing the one it had.
void AttachPixels(CGrafPtr port, const PixMap& store) {
  PixMap& pm = **port->portPixMap;
  // Frees the replaced store only when the port owns it, because the assignment below overwrites
  // it.
  if (port->internals->ownsPixels) qd::DisposePixelStore(&pm);
  pm = store;
  port->internals->ownsPixels = true;
  port->portRect = store.bounds;
  // visRgn follows the new bounds, so drawing is clipped to the new pixels.
  RectRgn(port->visRgn, &store.bounds);
  if (GDHandle device = port->internals->device) {
    (**device).gdRect = store.bounds;
    (**device).gdType = store.pixelSize == 32 ? directType : clutType;
  }
}

// Equal only when the entry counts match and the ColorSpec arrays are byte-identical in order.
bool SameTables(const ColorTable* a, const ColorTable* b) {
  return qd::EntryCount(a) == qd::EntryCount(b) &&
         std::memcmp(qd::Entries(a), qd::Entries(b),
                     sizeof(ColorSpec) * size_t(qd::EntryCount(a))) == 0;
}

}  // namespace

QDErr NewGWorld(GWorldPtr* offscreenGWorld, short pixelDepth, const Rect* boundsRect,
                CTabHandle cTable, GDHandle /*aGDevice*/, GWorldFlags /*flags*/) {
  if (!offscreenGWorld) return paramErr;
  *offscreenGWorld = nullptr;
  if (!boundsRect) return paramErr;
  // Depth 0 takes the main device's pixel size.
  if (pixelDepth == 0) pixelDepth = (*(*GetMainDevice())->gdPMap)->pixelSize;
  PixMap store{};
  // A table handle whose master pointer is null counts as no table.
  const ColorTable* table = cTable && *cTable ? *cTable : nullptr;
  if (const OSErr err = qd::NewPixelStore(pixelDepth, *boundsRect, table, &store); err != noErr)
    return err;
  CGrafPtr port = qd::NewPortRecord();
  if (!port) {
    qd::DisposePixelStore(&store);
    return memFullErr;
  }
  AttachPixels(port, store);
  // Made after AttachPixels so the device wraps the pixel map that is already filled.
  GDHandle device = qd::NewOffscreenDevice(port->portPixMap);
  if (!device) {
    qd::DisposePortRecord(port);
    return memFullErr;
  }
  port->internals->isGWorld = true;
  port->internals->device = device;
  *offscreenGWorld = port;
  return noErr;
}

GWorldFlags UpdateGWorld(GWorldPtr* offscreenGWorld, short pixelDepth, const Rect* boundsRect,
                         CTabHandle cTable, GDHandle /*aGDevice*/, GWorldFlags flags) {
  if (!offscreenGWorld || !IsGWorld(*offscreenGWorld)) return gwFlagErr;
  CGrafPtr port = *offscreenGWorld;
  PixMap& old = **port->portPixMap;
  const int depth = pixelDepth == 0 ? old.pixelSize : pixelDepth;
  const Rect bounds = boundsRect ? *boundsRect : old.bounds;
  const ColorTable* oldTable = old.pmTable ? *old.pmTable : nullptr;
  const ColorTable* table = cTable && *cTable ? *cTable : nullptr;
  // With no new table at the same depth, the old table is kept, so the comparison below finds no
  // change.
  if (!table && depth == old.pixelSize) table = oldTable;
  // Tables are ignored at 32 bits, and a null table never counts as a change. For example, depth 8
  // with a table of a different entry count makes this true.
  const bool tableChanged = depth != 32 && table && (!oldTable || !SameTables(table, oldTable));
  // Nothing differs: returns 0 and leaves the pixels untouched.
  if (depth == old.pixelSize && EqualRect(&bounds, &old.bounds) && !tableChanged) return 0;

  PixMap fresh{};
  // On failure the world keeps its old pixels.
  if (qd::NewPixelStore(depth, bounds, table, &fresh) != noErr) return gwFlagErr;
  // clipPix copies the old bounds to the same rectangle, and stretchPix scales them into the new
  // bounds. With neither flag, the new store keeps whatever NewPixelStore put in it.
  if (flags & (clipPix | stretchPix)) {
    qd::BlitRequest request;
    request.src = qd::SurfaceOf(reinterpret_cast<const BitMap*>(&old));
    request.dst = qd::SurfaceOf(reinterpret_cast<const BitMap*>(&fresh));
    request.srcRect = old.bounds;
    request.dstRect = (flags & stretchPix) ? bounds : old.bounds;
    request.useSearch = false;
    qd::Blit(request, nullptr);
  }
  // Read before AttachPixels, because `old` refers to the port's pixel map, which AttachPixels
  // overwrites.
  const bool depthChanged = depth != old.pixelSize;
  AttachPixels(port, fresh);
  // For example, updating an 8-bit world to 32 bits with clipPix returns reallocPix | newDepth |
  // clipPix.
  return GWorldFlags(reallocPix) | (depthChanged ? GWorldFlags(newDepth) : 0u) |
         (flags & (clipPix | stretchPix));
}

void DisposeGWorld(GWorldPtr offscreenGWorld) {
  if (!offscreenGWorld) return;
  // Only a GWorld owns a device, so a plain port goes straight to DisposePortRecord.
  if (IsGWorld(offscreenGWorld)) qd::DisposeOffscreenDevice(offscreenGWorld->internals->device);
  qd::DisposePortRecord(offscreenGWorld);
}

void GetGWorld(CGrafPtr* port, GDHandle* gdh) {
  if (port) *port = qd::CurrentPort();
  if (gdh) *gdh = GetGDevice();
}

// A GWorld's own device always wins over gdh; for other ports, a null gdh leaves the current
// device as it was.
void SetGWorld(CGrafPtr port, GDHandle gdh) {
  SetPort(port);
  if (IsGWorld(port))
    SetGDevice(port->internals->device);
  else if (gdh)
    SetGDevice(gdh);
}

GDHandle GetGWorldDevice(GWorldPtr offscreenGWorld) {
  return IsGWorld(offscreenGWorld) ? offscreenGWorld->internals->device : nullptr;
}

PixMapHandle GetGWorldPixMap(GWorldPtr offscreenGWorld) {
  return offscreenGWorld ? offscreenGWorld->portPixMap : nullptr;
}

Boolean LockPixels(PixMapHandle pm) {
  return pm != nullptr;
}
void UnlockPixels(PixMapHandle) {}
GWorldFlags GetPixelsState(PixMapHandle pm) {
  return pm ? GWorldFlags(pixelsLocked) : 0u;
}
void SetPixelsState(PixMapHandle, GWorldFlags) {}

Ptr GetPixBaseAddr(PixMapHandle pm) {
  return pm && *pm ? (*pm)->baseAddr : nullptr;
}

long GetPixRowBytes(PixMapHandle pm) {
  // The top two bits of rowBytes are flags; for example, 0x8000 | 1280 gives 1280.
  return pm && *pm ? long(UInt16((*pm)->rowBytes) & 0x3FFF) : 0;
}

CGrafPtr QDNewWindowPort(short width, short height) {
  PixMap store{};
  // A 32-bit store whose bounds start at the origin, so port coordinates start at 0,0.
  if (qd::NewPixelStore(32, Rect{0, 0, height, width}, nullptr, &store) != noErr) return nullptr;
  CGrafPtr port = qd::NewPortRecord();
  if (!port) {
    qd::DisposePixelStore(&store);
    return nullptr;
  }
  AttachPixels(port, store);
  qd::TrackDrawing(port);
  return port;
}

OSErr QDResizeWindowPort(CGrafPtr port, short width, short height) {
  if (!port || !port->internals || IsGWorld(port)) return paramErr;
  // Keeps the top-left corner: top 10, left 20, width 100 and height 50 give bottom 60 and right
  // 120.
  const Rect bounds{port->portRect.top, port->portRect.left, SInt16(port->portRect.top + height),
                    SInt16(port->portRect.left + width)};
  PixMap store{};
  if (const OSErr err = qd::NewPixelStore(32, bounds, nullptr, &store); err != noErr) return err;
  // Old pixels are not copied. Tracking carries over because NoteDrawn compares against the pixel
  // map's current base address.
  AttachPixels(port, store);
  return noErr;
}

void QDDisposeWindowPort(CGrafPtr port) {
  // GWorlds are left to DisposeGWorld, which also disposes of their device.
  if (port && !IsGWorld(port)) qd::DisposePortRecord(port);
}
