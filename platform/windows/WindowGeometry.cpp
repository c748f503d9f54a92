// A window's port, bounds, title, kind, reference constant and attributes.

#include <algorithm>
#include <cstring>
#include <vector>

#include "menus/MenuInternals.h"
#include "toolbox/Text.h"
#include "windows/WindowInternals.h"

namespace {

// Carries the attributes and both rects through SendWindowEvent's void* context into
// AddBoundsParameters.
struct BoundsChange {
  UInt32 attributes;
  Rect previous;
  Rect current;
};

void AddBoundsParameters(EventRef event, void* context) {
  auto* change = static_cast<BoundsChange*>(context);
  SetEventParameter(event, kEventParamAttributes, typeUInt32, sizeof change->attributes,
                    &change->attributes);
  SetEventParameter(event, kEventParamCurrentBounds, typeQDRectangle, sizeof(Rect),
                    &change->current);
  SetEventParameter(event, kEventParamPreviousBounds, typeQDRectangle, sizeof(Rect),
                    &change->previous);
  // The previous bounds are also reported as the original bounds.
  SetEventParameter(event, kEventParamOriginalBounds, typeQDRectangle, sizeof(Rect),
                    &change->previous);
}

void AddDirectObject(EventRef event, WindowRef window) {
  SetEventParameter(event, kEventParamDirectObject, typeWindowRef, sizeof window, &window);
}

}  // namespace

namespace windows {

// Creates a window-class event, adds the window as its direct object, lets `extra` (which may be
// null) add parameters from `context`, sends it to the window's target and releases it; it returns
// the creation or send status.
OSStatus SendWindowEvent(WindowRef window, UInt32 kind, void (*extra)(EventRef, void*),
                         void* context) {
  EventRef event = nullptr;
  OSStatus status = CreateEvent(nullptr, kEventClassWindow, kind, GetCurrentEventTime(), 0, &event);
  if (status != noErr) return status;
  AddDirectObject(event, window);
  if (extra) extra(event, context);
  status = SendEventToEventTarget(event, window->target);
  ReleaseEvent(event);
  return status;
}

void SendBoundsChanged(WindowRef window, UInt32 attributes, const Rect& previous) {
  // The current bounds are read from contentBounds, so this must be called after the change has
  // been applied.
  BoundsChange change = {attributes, previous, window->contentBounds};
  SendWindowEvent(window, kEventWindowBoundsChanged, AddBoundsParameters, &change);
}

// Copies the old 32-bit pixels row by row into a tightly packed buffer, because the port resize
// can change the pixel storage and its row bytes. It then copies back the overlapping top-left
// part: going from 200x100 to 150x120 keeps 150x100. On failure it returns false before the
// window's bounds are touched.
bool ResizeContent(WindowRef window, short width, short height) {
  CGrafPtr port = window->port;
  PixMapHandle pixMap = GetPortPixMap(port);
  const int oldWidth = port->portRect.right - port->portRect.left;
  const int oldHeight = port->portRect.bottom - port->portRect.top;
  const long oldRowBytes = GetPixRowBytes(pixMap);
  std::vector<UInt32> old(size_t(oldWidth) * size_t(oldHeight));
  for (int y = 0; y < oldHeight; ++y)
    std::memcpy(old.data() + size_t(y) * size_t(oldWidth), GetPixBaseAddr(pixMap) + y * oldRowBytes,
                size_t(oldWidth) * 4);

  const Rect oldPortRect = port->portRect;
  if (QDResizeWindowPort(port, width, height) != noErr) return false;
  // The new port starts at (0, 0); keep a shifted origin as it was.
  if (oldPortRect.left != 0 || oldPortRect.top != 0) {
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(port);
    SetOrigin(oldPortRect.left, oldPortRect.top);
    SetPort(saved);
  }
  // Read again, since the resize may have replaced the pixel map and its row stride.
  pixMap = GetPortPixMap(port);
  const long rowBytes = GetPixRowBytes(pixMap);
  const int keepWidth = std::min<int>(oldWidth, width);
  const int keepHeight = std::min<int>(oldHeight, height);
  for (int y = 0; y < keepHeight; ++y)
    std::memcpy(GetPixBaseAddr(pixMap) + y * rowBytes, old.data() + size_t(y) * size_t(oldWidth),
                size_t(keepWidth) * 4);

  // Only the right and bottom edges move; the content's top-left stays where it is.
  window->contentBounds.right = SInt16(window->contentBounds.left + width);
  window->contentBounds.bottom = SInt16(window->contentBounds.top + height);
  // Clips pending updates to the new port rectangle, so no update refers to pixels beyond the
  // window.
  window->updateRegion.IntersectRect(port->portRect.left, port->portRect.top, port->portRect.right,
                                     port->portRect.bottom);
  // Makes the next presentation redraw the frame and the bar strip at the new size.
  window->framePresented = false;
  window->barDirty = true;
  return true;
}

// Moves the content bounds so their top-left becomes (h, v) without changing their size, and
// stores that corner as the port's global origin, in v, h order.
void SetContentOrigin(WindowRef window, short h, short v) {
  Rect& bounds = window->contentBounds;
  OffsetRect(&bounds, SInt16(h - bounds.left), SInt16(v - bounds.top));
  window->port->portGlobalOrigin = {v, h};
}

}  // namespace windows

CGrafPtr GetWindowPort(WindowRef window) {
  return IsValidWindowPtr(window) ? window->port : nullptr;
}

WindowRef GetWindowFromPort(CGrafPtr port) {
  if (!port) return nullptr;
  // A linear search; the first window with this port wins.
  for (WindowRef window : windows::WindowList())
    if (window->port == port) return window;
  return nullptr;
}

Rect* GetWindowPortBounds(WindowRef window, Rect* bounds) {
  // A null result pointer is returned as is; an invalid window gives an empty rect.
  if (!bounds) return bounds;
  if (IsValidWindowPtr(window))
    *bounds = window->port->portRect;
  else
    *bounds = {0, 0, 0, 0};
  return bounds;
}

void SetPortWindowPort(WindowRef window) {
  if (IsValidWindowPtr(window)) SetPort(window->port);
}

OSStatus GetWindowBounds(WindowRef window, WindowRegionCode regionCode, Rect* globalBounds) {
  if (!IsValidWindowPtr(window)) return errInvalidWindowPtr;
  if (!globalBounds) return paramErr;
  switch (regionCode) {
    case kWindowContentRgn:
      *globalBounds = window->contentBounds;
      return noErr;
    // The structure adds the menu-bar strip above the content, so the structure's top is the
    // content's top minus kMenuBarHeight.
    case kWindowStructureRgn:
      *globalBounds = window->contentBounds;
      globalBounds->top = SInt16(globalBounds->top - menus::kMenuBarHeight);
      return noErr;
    default:
      return errWindowRegionCodeInvalid;
  }
}

OSStatus SetWindowBounds(WindowRef window, WindowRegionCode regionCode, const Rect* globalBounds) {
  if (!IsValidWindowPtr(window)) return errInvalidWindowPtr;
  if (!globalBounds) return paramErr;
  Rect content = *globalBounds;
  // The inverse of GetWindowBounds: a structure rect's top is moved down by the bar height.
  if (regionCode == kWindowStructureRgn)
    content.top = SInt16(content.top + menus::kMenuBarHeight);
  else if (regionCode != kWindowContentRgn)
    return errWindowRegionCodeInvalid;
  // Checked after the conversion, so a structure rect no taller than the bar is rejected.
  if (content.right - content.left < 1 || content.bottom - content.top < 1) return paramErr;
  // Moves without bringing the window to the front, then sizes it; each step sends its own
  // bounds-changed event.
  MoveWindow(window, content.left, content.top, false);
  SizeWindow(window, SInt16(content.right - content.left), SInt16(content.bottom - content.top),
             true);
  return noErr;
}

// fUpdate is ignored. An unchanged size returns without an event, and the host window is made
// taller by the bar height.
void SizeWindow(WindowRef window, short w, short h, Boolean /*fUpdate*/) {
  if (!IsValidWindowPtr(window) || w < 1 || h < 1) return;
  const Rect previous = window->contentBounds;
  if (previous.right - previous.left == w && previous.bottom - previous.top == h) return;
  if (!windows::ResizeContent(window, w, h)) return;
  if (Host* host = GetHost()) host->SetWindowSize(window->hostWindow, w, h + menus::kMenuBarHeight);
  // Sent after the port and the host window are resized, so handlers see the new contentBounds.
  windows::SendBoundsChanged(window, kWindowBoundsChangeSizeChanged, previous);
  // Validating here is not the caller's business: the toolbox always redraws
  // a window whose size changed.
  window->updateRegion.SetRect(window->port->portRect.left, window->port->portRect.top,
                               window->port->portRect.right, window->port->portRect.bottom);
}

// The host is told the structure's top-left, one bar height above the content. The event is sent
// only when the origin changes, but `front` selects the window even when it has not moved.
void MoveWindow(WindowRef window, short hGlobal, short vGlobal, Boolean front) {
  if (!IsValidWindowPtr(window)) return;
  const Rect previous = window->contentBounds;
  if (previous.left != hGlobal || previous.top != vGlobal) {
    windows::SetContentOrigin(window, hGlobal, vGlobal);
    if (Host* host = GetHost())
      host->SetWindowPosition(window->hostWindow, {hGlobal, vGlobal - menus::kMenuBarHeight});
    windows::SendBoundsChanged(window, kWindowBoundsChangeOriginChanged, previous);
  }
  if (front) SelectWindow(window);
}

void SetWTitle(WindowRef window, ConstStr255Param title) {
  if (!IsValidWindowPtr(window)) return;
  // The title is kept in MacRoman bytes; only the host receives it as UTF-8.
  window->title = std::string(PascalView(title));
  if (Host* host = GetHost())
    host->SetWindowTitle(window->hostWindow, MacRomanToUTF8(window->title));
}

void GetWTitle(WindowRef window, Str255 title) {
  if (!title) return;
  // An invalid window yields an empty title.
  PStrFromView(IsValidWindowPtr(window) ? std::string_view(window->title) : std::string_view(),
               title);
}

void SetWindowKind(WindowRef window, short kind) {
  if (IsValidWindowPtr(window)) window->kind = kind;
}

short GetWindowKind(WindowRef window) {
  // These getters return 0 for an invalid window.
  return IsValidWindowPtr(window) ? window->kind : 0;
}

void SetWRefCon(WindowRef window, SRefCon data) {
  if (IsValidWindowPtr(window)) window->refCon = data;
}

SRefCon GetWRefCon(WindowRef window) {
  return IsValidWindowPtr(window) ? window->refCon : 0;
}

WindowClass GetWindowClass(WindowRef window) {
  return IsValidWindowPtr(window) ? window->windowClass : 0;
}

OSStatus ChangeWindowAttributes(WindowRef window, WindowAttributes setTheseAttributes,
                                WindowAttributes clearTheseAttributes) {
  if (!IsValidWindowPtr(window)) return errInvalidWindowPtr;
  // Bits are set before clearing, so a bit in both masks ends up cleared.
  window->attributes = (window->attributes | setTheseAttributes) & ~clearTheseAttributes;
  // Installs the standard handler whenever the bit is requested, whether or not it was already
  // set.
  if (setTheseAttributes & kWindowStandardHandlerAttribute)
    InstallStandardEventHandler(window->target);
  return noErr;
}

OSStatus GetWindowAttributes(WindowRef window, WindowAttributes* outAttributes) {
  if (!IsValidWindowPtr(window)) return errInvalidWindowPtr;
  if (!outAttributes) return paramErr;
  *outAttributes = window->attributes;
  return noErr;
}
