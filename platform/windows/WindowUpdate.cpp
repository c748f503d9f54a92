// Update regions, the draw-content cycle, and presenting a window's pixels
// (the menu bar strip above its content) to its host window.

#include <algorithm>
#include <cstring>

#include "menus/MenuInternals.h"
#include "quickdraw/DrawnArea.h"
#include "quickdraw/PortStateSaver.h"
#include "windows/WindowInternals.h"

namespace {

// Past this many rectangles, one around them all travels instead.
constexpr int kMostPresentedRects = 32;

// Wraps the rectangle as a region with no offset, because window rectangles are already
// port-local.
qd::PixRegion LocalRect(const Rect& r) {
  return qd::PixRegion(r);
}

// Draws the bar into the window's bar world when it changed; true when it did.
bool RefreshBar(WindowRef window, short width) {
  // A clean bar with an existing world is not drawn again. The world is rebuilt when the width
  // changes, for example from 640 to 800. If NewGWorld fails, barWorld stays null and barDirty
  // stays true, so the next present tries again.
  if (!window->barDirty && window->barWorld) return false;
  Rect barRect = {0, 0, menus::kMenuBarHeight, width};
  Rect current = {0, 0, 0, 0};
  if (window->barWorld) GetPortBounds(window->barWorld, &current);
  if (!window->barWorld || !EqualRect(&current, &barRect)) {
    if (window->barWorld) DisposeGWorld(window->barWorld);
    window->barWorld = nullptr;
    if (NewGWorld(&window->barWorld, 32, &barRect, nullptr, nullptr, 0) != noErr) return false;
  }
  {
    // The saver puts the previous port back once the bar has been drawn.
    const qd::PortStateSaver saver(window->barWorld);
    menus::DrawBar(window->barWorld, width, window->highlightedTitle);
  }
  window->barDirty = false;
  return true;
}

}  // namespace

namespace windows {

void SetControlHooks(const ControlHooks* hooks) {
  windows::State().controlHooks = hooks;
}
const ControlHooks* GetControlHooks() {
  return windows::State().controlHooks;
}

void InvalidateBars() {
  // Each window redraws its bar on its next present, and the menu-bar window is told as well.
  for (WindowRef window : WindowList()) window->barDirty = true;
  InvalidateMenuBarWindow();
}

void PresentWindow(WindowRef window, bool everything, const Overlay* overlay) {
  Host* host = GetHost();
  if (!host || !window->visible || window->hostWindow == kNoHostWindow) return;
  CGrafPtr port = window->port;
  PixMapHandle pixMap = GetPortPixMap(port);
  const Rect bounds = (**pixMap).bounds;
  const int width = bounds.right - bounds.left;
  const int contentHeight = bounds.bottom - bounds.top;
  // A content size different from the last present, or a frame not yet presented, forces the whole
  // window to be sent.
  if (window->presentedWidth != width || window->presentedHeight != contentHeight) {
    window->presentedWidth = width;
    window->presentedHeight = contentHeight;
    everything = true;
  }
  if (!window->framePresented) everything = true;
  // Taken every time, so that it never piles up.
  qd::PixRegion drawn = qd::TakeDrawnArea(port);
  const HostWindowID hostWindow = window->hostWindow;
  bool presented = false;

  // RefreshBar runs first on every call, so a dirty bar is redrawn and sent even when nothing else
  // changed.
  if ((RefreshBar(window, SInt16(width)) || everything) && window->barWorld) {
    PixMapHandle bar = GetGWorldPixMap(window->barWorld);
    host->Present(hostWindow, {0, 0, width, menus::kMenuBarHeight},
                  reinterpret_cast<const UInt32*>(GetPixBaseAddr(bar)), int(GetPixRowBytes(bar)));
    presented = true;
  }

  const auto* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pixMap));
  const int rowBytes = int(GetPixRowBytes(pixMap));
  // One content rectangle (pixmap coordinates) to the host, below the bar.
  auto presentContent = [&](int left, int top, int right, int bottom) {
    // Pixels are 4 bytes, so rectangle left 10, top 5 with rowBytes 2560 starts at base plus
    // 12840. The host y is shifted down by the bar height.
    host->Present(
        hostWindow, {left, top + menus::kMenuBarHeight, right - left, bottom - top},
        reinterpret_cast<const UInt32*>(base + size_t(top) * size_t(rowBytes) + size_t(left) * 4),
        rowBytes);
    presented = true;
  };
  if (everything) {
    presentContent(0, 0, width, contentHeight);
  } else if (!drawn.IsEmpty()) {
    // The drawn area is in the pixmap's own coordinates: it is shifted to start at 0,0, then
    // clipped to the content.
    drawn.Translate(-bounds.left, -bounds.top);
    drawn.IntersectRect(0, 0, width, contentHeight);
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(drawn.get(), &count);
    // More than kMostPresentedRects boxes are sent as one bounding rectangle instead.
    if (count > kMostPresentedRects) {
      const Rect all = drawn.Bounds();
      presentContent(all.left, all.top, all.right, all.bottom);
    } else {
      for (int i = 0; i < count; ++i)
        presentContent(boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2);
    }
  }

  if (overlay) {
    host->Present(hostWindow,
                  {overlay->topLeft.h, overlay->topLeft.v, overlay->width, overlay->height},
                  overlay->pixels, overlay->rowBytes);
    presented = true;
    // The host now shows the drop-down: present everything once it is gone.
    window->framePresented = false;
  } else {
    window->framePresented = true;
  }
  // The host is flushed only when something was actually sent.
  if (presented) host->FlushWindow(hostWindow);
}

void PresentAll() {
  SyncMenuBarWindow();
  for (WindowRef window : WindowList())
    if (window->visible && !window->menuDown) PresentWindow(window, false);
}

}  // namespace windows

OSStatus InvalWindowRect(WindowRef window, const Rect* bounds) {
  if (!IsValidWindowPtr(window)) return errInvalidWindowPtr;
  if (!bounds) return paramErr;
  qd::PixRegion area = LocalRect(*bounds);
  // Invalidation is clipped to portRect, so the update region never reaches beyond the content.
  area.IntersectRect(window->port->portRect.left, window->port->portRect.top,
                     window->port->portRect.right, window->port->portRect.bottom);
  window->updateRegion.Unite(area);
  return noErr;
}

OSStatus InvalWindowRgn(WindowRef window, RgnHandle region) {
  if (!IsValidWindowPtr(window)) return errInvalidWindowPtr;
  if (!region) return paramErr;
  qd::PixRegion area = qd::LoadRegion(region);
  area.IntersectRect(window->port->portRect.left, window->port->portRect.top,
                     window->port->portRect.right, window->port->portRect.bottom);
  window->updateRegion.Unite(area);
  return noErr;
}

OSStatus ValidWindowRect(WindowRef window, const Rect* bounds) {
  if (!IsValidWindowPtr(window)) return errInvalidWindowPtr;
  if (!bounds) return paramErr;
  // No clipping is needed here: subtracting area outside the update region changes nothing.
  window->updateRegion.Subtract(LocalRect(*bounds));
  return noErr;
}

OSStatus ValidWindowRgn(WindowRef window, RgnHandle region) {
  if (!IsValidWindowPtr(window)) return errInvalidWindowPtr;
  if (!region) return paramErr;
  window->updateRegion.Subtract(qd::LoadRegion(region));
  return noErr;
}

void BeginUpdate(WindowRef window) {
  // A second BeginUpdate before EndUpdate is ignored, because savedVisRgn is already set.
  if (!IsValidWindowPtr(window) || window->savedVisRgn) return;
  window->savedVisRgn = NewRgn();
  if (!window->savedVisRgn) return;
  GetPortVisibleRegion(window->port, window->savedVisRgn);
  RgnHandle limited = NewRgn();
  if (limited) {
    qd::PixRegion visible = qd::LoadRegion(window->savedVisRgn);
    // Drawing is limited to where the visible region and the update region overlap.
    visible.Intersect(window->updateRegion);
    qd::StoreRegion(limited, visible);
    SetPortVisibleRegion(window->port, limited);
    DisposeRgn(limited);
  }
  // The region is emptied now, so invalidations made while drawing wait for the next round. If
  // `limited` could not be made, drawing is not limited but the region is still cleared.
  window->updateRegion.Clear();
}

void EndUpdate(WindowRef window) {
  if (!IsValidWindowPtr(window) || !window->savedVisRgn) return;
  SetPortVisibleRegion(window->port, window->savedVisRgn);
  DisposeRgn(window->savedVisRgn);
  window->savedVisRgn = nullptr;
}

void UpdateWindows() {
  // A snapshot: handlers may open, close or reorder windows.
  std::vector<WindowRef> due;
  for (WindowRef window : windows::WindowList())
    if (window->visible && !window->updateRegion.IsEmpty()) due.push_back(window);
  for (WindowRef window : due) {
    // Checked again for each window, because handlers for earlier windows may have hidden,
    // disposed of or validated this one.
    if (!IsValidWindowPtr(window) || !window->visible || window->updateRegion.IsEmpty()) continue;
    GrafPtr savedPort = nullptr;
    GetPort(&savedPort);
    const CGrafPtr windowPort = window->port;
    SetPort(windowPort);
    BeginUpdate(window);
    // The update area starts out in the content's background colour.
    Rect everything = window->port->portRect;
    // The whole port is erased, but the limited visible region confines erasing to the update
    // area.
    EraseRect(&everything);
    windows::SendWindowEvent(window, kEventWindowDrawContent);
    if (IsValidWindowPtr(window)) {
      // The draw-content handler may have changed the current port, so controls are drawn with the
      // window's port set again.
      SetPort(window->port);
      if (windows::State().controlHooks) windows::State().controlHooks->drawControls(window);
      EndUpdate(window);
    }
    // A handler may have disposed of the window and with it its port.
    SetPort(savedPort == windowPort && !IsValidWindowPtr(window) ? nullptr : savedPort);
  }
  // Presents what the handlers and controls drew, including windows that had nothing to update.
  windows::PresentAll();
}
