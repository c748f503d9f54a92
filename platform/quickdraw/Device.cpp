/*
 * Keeps the process's screen devices, the current device, each device's colour search procedures,
 * colour-table and index conversions, and offscreen devices. QDSetScreens builds or reshapes the
 * screen list, and a single 1024×768 screen is made on first use if none was set. LinkScreens
 * chains screens through gdNextGD and marks the first as main. Screens stay allocated for the
 * whole process so earlier handles stay valid, and the current device falls back to the main
 * screen when unset.
 */
#include "quickdraw/Device.h"

#include <vector>

#include "quickdraw/ColorMatch.h"
#include "quickdraw/Surface.h"
#include "system/ProcessState.h"
#include "toolbox/Memory.h"

namespace {

constexpr SInt16 kScreenFlags =
    SInt16((1 << screenDevice) | (1 << screenActive) | (1 << noDriver) | (1 << allInit));

// Screens in list order; devices no longer listed stay allocated so that
// handles given out earlier remain valid. They are the machine's, kept for
// the whole process.
struct ScreenDevices {
  std::vector<GDHandle> screens;
  // Screens dropped by QDSetScreens, kept here until the process state ends.
  std::vector<GDHandle> retired;

  ScreenDevices() = default;
  ScreenDevices(const ScreenDevices&) = delete;
  ScreenDevices& operator=(const ScreenDevices&) = delete;
  // Frees the pixel maps and devices of both lists. Copying is deleted, so this runs once per
  // state.
  ~ScreenDevices() {
    for (auto* list : {&screens, &retired})
      for (GDHandle gd : *list) {
        DisposeHandle(reinterpret_cast<Handle>((**gd).gdPMap));
        DisposeHandle(reinterpret_cast<Handle>(gd));
      }
  }
};

struct CurrentDeviceState {
  GDHandle device = nullptr;
};

ScreenDevices& Devices() {
  return toolbox::ManagerState<ScreenDevices, toolbox::StateLifetime::process>();
}
GDHandle& CurrentDevice() {
  return toolbox::ManagerState<CurrentDeviceState>().device;
}

PixMapHandle NewScreenPixMap(const Rect& r) {
  auto pm = reinterpret_cast<PixMapHandle>(NewHandleClear(sizeof(PixMap)));
  if (!pm) return nullptr;
  HLock(reinterpret_cast<Handle>(pm));
  PixMap& p = **pm;
  // Only the top flag bit is set, so the row width is zero. NewHandleClear leaves the base address
  // zero, so a screen holds no pixels, which Color2Index allows for.
  p.rowBytes = SInt16(0x8000);
  p.bounds = r;
  p.pixelType = RGBDirect;
  p.pixelSize = 32;
  p.cmpCount = 3;
  p.cmpSize = 8;
  // 72 in 16.16 fixed point.
  p.hRes = p.vRes = 72 << 16;
  return pm;
}

GDHandle NewScreen(const Rect& r) {
  auto gd = reinterpret_cast<GDHandle>(NewHandleClear(sizeof(GDevice)));
  if (!gd) return nullptr;
  HLock(reinterpret_cast<Handle>(gd));
  PixMapHandle pm = NewScreenPixMap(r);
  if (!pm) {
    DisposeHandle(reinterpret_cast<Handle>(gd));
    return nullptr;
  }
  GDevice& d = **gd;
  d.gdType = directType;
  d.gdFlags = kScreenFlags;
  d.gdPMap = pm;
  d.gdRect = r;
  return gd;
}

void LinkScreens() {
  for (size_t i = 0; i < Devices().screens.size(); ++i) {
    GDevice& d = **Devices().screens[i];
    d.gdNextGD = i + 1 < Devices().screens.size() ? Devices().screens[i + 1] : nullptr;
    // Only the first screen carries mainScreen; the rest get the plain screen flags.
    d.gdFlags = SInt16(i == 0 ? (kScreenFlags | (1 << mainScreen)) : kScreenFlags);
  }
}

void EnsureScreens() {
  if (!Devices().screens.empty()) return;
  // A Rect is top, left, bottom, right, so this screen is 1024 wide and 768 tall.
  const Rect headless{0, 0, 768, 1024};
  QDSetScreens(&headless, 1);
}

bool Intersects(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void QDSetScreens(const Rect* screenRects, short count) {
  if (!screenRects || count < 1) return;
  std::vector<GDHandle> screens;
  for (short i = 0; i < count; ++i) {
    GDHandle gd = nullptr;
    // Existing handles are reused by position, so callers holding them see the new rects.
    if (size_t(i) < Devices().screens.size()) {
      gd = Devices().screens[size_t(i)];
      (**gd).gdRect = screenRects[i];
      (**(**gd).gdPMap).bounds = screenRects[i];
    } else {
      gd = NewScreen(screenRects[i]);
      // An allocation failure cuts the list short at the screens made so far.
      if (!gd) break;
    }
    screens.push_back(gd);
  }
  if (screens.empty()) return;
  // Screens beyond the new count lose their flags and link and move to retired rather than being
  // freed.
  for (size_t i = screens.size(); i < Devices().screens.size(); ++i) {
    (**Devices().screens[i]).gdFlags = 0;
    (**Devices().screens[i]).gdNextGD = nullptr;
    Devices().retired.push_back(Devices().screens[i]);
  }
  Devices().screens = std::move(screens);
  LinkScreens();
}

GDHandle GetMainDevice() {
  EnsureScreens();
  return Devices().screens.empty() ? nullptr : Devices().screens.front();
}

GDHandle GetDeviceList() {
  return GetMainDevice();
}

GDHandle GetNextDevice(GDHandle curDevice) {
  return curDevice && *curDevice ? (*curDevice)->gdNextGD : nullptr;
}

GDHandle GetGDevice() {
  if (!CurrentDevice()) CurrentDevice() = GetMainDevice();
  return CurrentDevice();
}

void SetGDevice(GDHandle gdh) {
  CurrentDevice() = gdh ? gdh : GetMainDevice();
}

Boolean TestDeviceAttribute(GDHandle gdh, short attribute) {
  if (!gdh || !*gdh || attribute < 0 || attribute > 15) return false;
  // The UInt16 cast keeps bit 15 from sign-extending when shifted.
  return ((UInt16((*gdh)->gdFlags) >> attribute) & 1) != 0;
}

GDHandle GetMaxDevice(const Rect* globalRect) {
  if (!globalRect) return nullptr;
  GDHandle best = nullptr;
  for (GDHandle gd = GetDeviceList(); gd; gd = GetNextDevice(gd)) {
    if (!Intersects((*gd)->gdRect, *globalRect)) continue;
    // The deepest intersecting device wins; on equal depth the earlier one in the list stays.
    if (!best || (*(*gd)->gdPMap)->pixelSize > (*(*best)->gdPMap)->pixelSize) best = gd;
  }
  return best;
}

// --- Search procedures -------------------------------------------------------

ColorSearchUPP NewColorSearchUPP(ColorSearchProcPtr proc) {
  // A UPP here is the procedure pointer itself.
  return proc;
}
void DisposeColorSearchUPP(ColorSearchUPP) {}
Boolean InvokeColorSearchUPP(RGBColor* rgb, long* position, ColorSearchUPP upp) {
  return upp ? upp(rgb, position) : false;
}

void AddSearch(ColorSearchUPP searchProc) {
  GDHandle gd = GetGDevice();
  if (!searchProc || !gd) return;
  // New procedures go at the head of the list, so the newest is consulted first.
  auto* node = new SProcRec{(*gd)->gdSearchProc, searchProc};
  (*gd)->gdSearchProc = node;
}

void DelSearch(ColorSearchUPP searchProc) {
  GDHandle gd = GetGDevice();
  if (!gd) return;
  // Walks the links by address so that the first matching node can be unlinked wherever it sits.
  for (SProcPtr* link = &(*gd)->gdSearchProc; *link; link = &(*link)->nxtSrch) {
    if ((*link)->srchProc == searchProc) {
      SProcPtr gone = *link;
      *link = gone->nxtSrch;
      delete gone;
      return;
    }
  }
}

// --- Colour tables and matching ------------------------------------------------

CTabHandle GetCTable(short ctID) {
  // Only the standard 1- and 8-bit tables exist; any other ID gives null.
  if (ctID != 1 && ctID != 8) return nullptr;
  return qd::CopyTable(qd::StandardTable(ctID));
}

void DisposeCTable(CTabHandle cTable) {
  DisposeHandle(reinterpret_cast<Handle>(cTable));
}

long Color2Index(const RGBColor* rgb) {
  GDHandle gd = GetGDevice();
  if (!rgb || !gd) return 0;
  qd::Surface surface = qd::SurfaceOf((*gd)->gdPMap);
  if (!surface.IsUsable()) {  // a screen: no pixels, but a depth to match for
    surface.depth = (*(*gd)->gdPMap)->pixelSize;
    // A screen has no pixels, so its depth and the standard table for that depth stand in for
    // matching.
    surface.table = surface.depth == 32 ? nullptr : qd::StandardTable(surface.depth);
  }
  return long(qd::MatchThroughDevice(surface, gd, *rgb));
}

void Index2Color(long index, RGBColor* rgb) {
  GDHandle gd = GetGDevice();
  if (!rgb || !gd) return;
  const PixMap& pm = **(*gd)->gdPMap;
  qd::Surface surface;
  surface.depth = pm.pixelSize;
  // Uses the device's own table when it has one, else the standard table for its depth.
  surface.table = pm.pmTable && *pm.pmTable ? *pm.pmTable : qd::StandardTable(pm.pixelSize);
  *rgb = qd::PixelColor(surface, UInt32(index));
}

namespace qd {

// The device points at pixMap itself, and its type follows the depth: direct for 32-bit, clut
// otherwise.
GDHandle NewOffscreenDevice(PixMapHandle pixMap) {
  auto gd = reinterpret_cast<GDHandle>(NewHandleClear(sizeof(GDevice)));
  if (!gd) return nullptr;
  HLock(reinterpret_cast<Handle>(gd));
  (**gd).gdType = (*pixMap)->pixelSize == 32 ? directType : clutType;
  (**gd).gdFlags = SInt16((1 << noDriver) | (1 << allInit));
  (**gd).gdPMap = pixMap;
  (**gd).gdRect = (*pixMap)->bounds;
  return gd;
}

void DisposeOffscreenDevice(GDHandle device) {
  if (!device) return;
  // A disposed current device is replaced by the main screen.
  if (CurrentDevice() == device) CurrentDevice() = GetMainDevice();
  for (SProcPtr node = (*device)->gdSearchProc; node;) {
    SProcPtr next = node->nxtSrch;
    delete node;
    node = next;
  }
  // Only the device handle and its search nodes are freed; gdPMap is left alone.
  DisposeHandle(reinterpret_cast<Handle>(device));
}

}  // namespace qd
