// Update regions, the draw-content cycle, and presenting a window's pixels
// (the menu bar strip above its content) to its host window.

#include <algorithm>
#include <cstring>

#include "menus/MenuInternals.h"
#include "windows/WindowInternals.h"

namespace {

qd::PixRegion LocalRect(const Rect& r) {
  return qd::PixRegion(r);
}

// Draws the bar into the window's bar world when it changed; true when it did.
bool RefreshBar(WindowRef window, short width) {
  if (!window->barDirty && window->barWorld) return false;
  Rect barRect = {0, 0, menus::kMenuBarHeight, width};
  Rect current = {0, 0, 0, 0};
  if (window->barWorld) GetPortBounds(window->barWorld, &current);
  if (!window->barWorld || !EqualRect(&current, &barRect)) {
    if (window->barWorld) DisposeGWorld(window->barWorld);
    window->barWorld = nullptr;
    if (NewGWorld(&window->barWorld, 32, &barRect, nullptr, nullptr, 0) != noErr) return false;
  }
  CGrafPtr savedPort = nullptr;
  GDHandle savedDevice = nullptr;
  GetGWorld(&savedPort, &savedDevice);
  SetGWorld(window->barWorld, nullptr);
  menus::DrawBar(window->barWorld, width, window->highlightedTitle);
  SetGWorld(savedPort, savedDevice);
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
  for (WindowRef window : WindowList()) window->barDirty = true;
  InvalidateMenuBarWindow();
}

void PresentWindow(WindowRef window, bool everything, const Overlay* overlay) {
  Host* host = GetHost();
  if (!host || !window->visible || window->hostWindow == kNoHostWindow) return;
  CGrafPtr port = window->port;
  const int width = port->portRect.right - port->portRect.left;
  const int contentHeight = port->portRect.bottom - port->portRect.top;
  const int height = contentHeight + menus::kMenuBarHeight;
  if (window->frameWidth != width || window->frameHeight != height) {
    window->frame.assign(size_t(width) * size_t(height), 0xFFFFFF);
    window->frameWidth = width;
    window->frameHeight = height;
    everything = true;
  }
  if (!window->framePresented) everything = true;

  int firstDirty = height;
  int lastDirty = -1;
  auto markRows = [&](int first, int last) {
    firstDirty = std::min(firstDirty, first);
    lastDirty = std::max(lastDirty, last);
  };

  if (RefreshBar(window, SInt16(width)) || everything) {
    if (window->barWorld) {
      PixMapHandle bar = GetGWorldPixMap(window->barWorld);
      for (int y = 0; y < menus::kMenuBarHeight; ++y)
        std::memcpy(&window->frame[size_t(y) * size_t(width)],
                    GetPixBaseAddr(bar) + y * GetPixRowBytes(bar), size_t(width) * 4);
    }
    markRows(0, menus::kMenuBarHeight - 1);
  }

  // Copy the content rows that differ from what the host has.
  PixMapHandle pixMap = GetPortPixMap(port);
  const long rowBytes = GetPixRowBytes(pixMap);
  const size_t rowSize = size_t(width) * 4;
  for (int y = 0; y < contentHeight; ++y) {
    const auto* source = reinterpret_cast<const UInt32*>(GetPixBaseAddr(pixMap) + y * rowBytes);
    UInt32* dest = &window->frame[size_t(y + menus::kMenuBarHeight) * size_t(width)];
    if (!everything && std::memcmp(source, dest, rowSize) == 0) continue;
    std::memcpy(dest, source, rowSize);
    markRows(y + menus::kMenuBarHeight, y + menus::kMenuBarHeight);
  }

  if (overlay) {
    // The drop-down goes over a copy, so the frame keeps the real content.
    std::vector<UInt32> composed(window->frame);
    for (int y = 0; y < overlay->height; ++y) {
      int destY = overlay->topLeft.v + y;
      if (destY < 0 || destY >= height) continue;
      const auto* row = reinterpret_cast<const UInt32*>(
          reinterpret_cast<const char*>(overlay->pixels) + size_t(y) * size_t(overlay->rowBytes));
      for (int x = 0; x < overlay->width; ++x) {
        int destX = overlay->topLeft.h + x;
        if (destX >= 0 && destX < width) composed[size_t(destY) * size_t(width) + destX] = row[x];
      }
    }
    host->Present(window->hostWindow, composed.data(), width, height, width * 4, nullptr);
    // The host now shows the drop-down: present everything once it is gone.
    window->framePresented = false;
    return;
  }
  if (lastDirty < firstDirty) return;
  HostRect dirty = {0, firstDirty, width, lastDirty - firstDirty + 1};
  host->Present(window->hostWindow, window->frame.data(), width, height, width * 4,
                everything ? nullptr : &dirty);
  window->framePresented = true;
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
  if (!IsValidWindowPtr(window) || window->savedVisRgn) return;
  window->savedVisRgn = NewRgn();
  if (!window->savedVisRgn) return;
  GetPortVisibleRegion(window->port, window->savedVisRgn);
  RgnHandle limited = NewRgn();
  if (limited) {
    qd::PixRegion visible = qd::LoadRegion(window->savedVisRgn);
    visible.Intersect(window->updateRegion);
    qd::StoreRegion(limited, visible);
    SetPortVisibleRegion(window->port, limited);
    DisposeRgn(limited);
  }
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
    if (!IsValidWindowPtr(window) || !window->visible || window->updateRegion.IsEmpty()) continue;
    GrafPtr savedPort = nullptr;
    GetPort(&savedPort);
    const CGrafPtr windowPort = window->port;
    SetPort(windowPort);
    BeginUpdate(window);
    // The update area starts out in the content's background colour.
    Rect everything = window->port->portRect;
    EraseRect(&everything);
    windows::SendWindowEvent(window, kEventWindowDrawContent);
    if (IsValidWindowPtr(window)) {
      SetPort(window->port);
      if (windows::State().controlHooks) windows::State().controlHooks->drawControls(window);
      EndUpdate(window);
    }
    // A handler may have disposed of the window and with it its port.
    SetPort(savedPort == windowPort && !IsValidWindowPtr(window) ? nullptr : savedPort);
  }
  windows::PresentAll();
}
