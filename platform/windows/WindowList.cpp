// The window list: creating and disposing of windows, their order,
// visibility and activation.

#include <algorithm>
#include <new>

#include "events/EventTargets.h"
#include "menus/MenuInternals.h"
#include "quickdraw/Pictures.h"
#include "system/ProcessState.h"
#include "toolbox/QDOffscreen.h"
#include "toolbox/Text.h"
#include "windows/WindowInternals.h"

namespace {

// Front to back, hidden windows included.
std::vector<WindowRef>& Windows() {
  // The list owned by the per-run WindowState. Every function here reaches it through this
  // accessor.
  return windows::State().list;
}
WindowRef& Active() {
  return windows::State().active;
}

// The fallback handler that every window target gets. A close command becomes a window-close
// event, and window-close disposes of the window. The listed window events return noErr, so
// senders see them as handled even with no application handler. Anything else is left unhandled.
OSStatus StandardWindowHandler(EventHandlerCallRef, EventRef event, void* userData) {
  auto window = static_cast<WindowRef>(userData);
  UInt32 eventClass = GetEventClass(event);
  UInt32 kind = GetEventKind(event);
  if (eventClass == kEventClassCommand && kind == kEventCommandProcess) {
    HICommand command;
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command,
                          nullptr, &command) == noErr &&
        command.commandID == kHICommandClose) {
      // An earlier handler of this command may have disposed of the window.
      if (IsValidWindowPtr(window)) windows::SendWindowEvent(window, kEventWindowClose);
      return noErr;
    }
    return eventNotHandledErr;
  }
  if (eventClass != kEventClassWindow) return eventNotHandledErr;
  switch (kind) {
    case kEventWindowClose:
      DisposeWindow(window);
      return noErr;
    case kEventWindowDrawContent:
    case kEventWindowActivated:
    case kEventWindowDeactivated:
    case kEventWindowBoundsChanged:
    case kEventWindowHandleContentClick:
      return noErr;
    default:
      return eventNotHandledErr;
  }
}

// Removes the window if listed; otherwise it does nothing.
void Unlink(WindowRef window) {
  auto it = std::find(Windows().begin(), Windows().end(), window);
  if (it != Windows().end()) Windows().erase(it);
}

// Unlinking first keeps a window from appearing twice in the list.
void MoveToFront(WindowRef window) {
  Unlink(window);
  Windows().insert(Windows().begin(), window);
}

// The host window frame holds the bar strip above the content. For content top 60, left 10, bottom
// 260, right 310, the spec is width 300, height 200 plus the bar height, at position 10, 60 minus
// the bar height. It is resizable with either the resizable or the full-zoom attribute.
HostWindowSpec SpecFor(WindowRef window) {
  HostWindowSpec spec;
  spec.title = MacRomanToUTF8(window->title);
  spec.width = window->contentBounds.right - window->contentBounds.left;
  spec.height = window->contentBounds.bottom - window->contentBounds.top + menus::kMenuBarHeight;
  spec.resizable =
      (window->attributes & (kWindowResizableAttribute | kWindowFullZoomAttribute)) != 0;
  spec.closeBox = (window->attributes & kWindowCloseBoxAttribute) != 0;
  spec.hasPosition = true;
  spec.position = {window->contentBounds.left, window->contentBounds.top - menus::kMenuBarHeight};
  return spec;
}

// A hidden window keeps only its port: its host window, its bar's image and
// the scaled pictures drawn into it go back until it is shown again.
void GiveBackHostParts(WindowRef window) {
  if (window->hostWindow != kNoHostWindow)
    if (Host* host = GetHost()) host->DisposeWindow(window->hostWindow);
  window->hostWindow = kNoHostWindow;
  if (window->barWorld) DisposeGWorld(window->barWorld);
  window->barWorld = nullptr;
  // Marks the bar dirty so RefreshBar builds a new bar world on the next present after showing.
  window->barDirty = true;
  qd::pict::DropScaledImages();
}

// After the front window hid or went: the host raises the new front window
// and gives it the keyboard focus, which no window manager may do.
void RaiseNewFront(WindowRef previousFront) {
  WindowRef front = FrontWindow();
  // Raises only when the front actually changed and the new front still has a host window.
  if (front && front != previousFront && front->hostWindow != kNoHostWindow)
    if (Host* host = GetHost()) host->RaiseWindow(front->hostWindow);
}

// Frees everything a window owns but leaves list removal to the caller. Before the ports go, the
// current port is cleared if it is one of them, so later drawing cannot reach freed memory.
void FreeWindow(WindowRef window) {
  if (window->target) DisposeEventTarget(window->target);
  if (window->hostWindow != kNoHostWindow)
    if (Host* host = GetHost()) host->DisposeWindow(window->hostWindow);
  GrafPtr current = nullptr;
  GetPort(&current);
  if (current == window->port || current == window->barWorld) SetPort(nullptr);
  if (window->savedVisRgn) DisposeRgn(window->savedVisRgn);
  if (window->port) QDDisposeWindowPort(window->port);
  if (window->barWorld) DisposeGWorld(window->barWorld);
  delete window;
}

}  // namespace

namespace windows {

// Windows still listed at the end of the run are freed directly, with no close or deactivate
// events.
WindowState::~WindowState() {
  for (WindowRef window : list) FreeWindow(window);
}

WindowState& State() {
  return toolbox::ManagerState<WindowState>();
}

const std::vector<WindowRef>& WindowList() {
  return Windows();
}

WindowRef FindByHostWindow(HostWindowID hostWindow) {
  // Without this check, hidden windows, which hold kNoHostWindow, would match a lookup for it.
  if (hostWindow == kNoHostWindow) return nullptr;
  for (WindowRef window : Windows())
    if (window->hostWindow == hostWindow) return window;
  return nullptr;
}

void SetWindowActive(WindowRef window, bool active) {
  // A repeat of the current state does nothing, so duplicate host focus events send one activated
  // or deactivated event.
  if (!window || window->active == active) return;
  window->active = active;
  if (active) {
    Active() = window;
    SetUserFocusEventTarget(window->target);
    SendWindowEvent(window, kEventWindowActivated);
  } else {
    // The focus target is cleared only when this window was the recorded active one.
    if (Active() == window) {
      Active() = nullptr;
      SetUserFocusEventTarget(nullptr);
    }
    SendWindowEvent(window, kEventWindowDeactivated);
  }
}

void UpdateActivation() {
  WindowRef front = FrontWindow();
  if (Active() && Active() != front) SetWindowActive(Active(), false);
  // A handler of the deactivation may have changed the list again.
  front = FrontWindow();
  if (front && !front->active) SetWindowActive(front, true);
}

}  // namespace windows

OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes,
                         const Rect* contentBounds, WindowRef* outWindow) {
  // The width and height come from the bounds truncated to SInt16 and must be positive. Every
  // failure after allocation frees the unlisted window with FreeWindow.
  if (!contentBounds || !outWindow) return paramErr;
  *outWindow = nullptr;
  short width = SInt16(contentBounds->right - contentBounds->left);
  short height = SInt16(contentBounds->bottom - contentBounds->top);
  if (width <= 0 || height <= 0) return paramErr;
  windows::InstallLoopHooks();

  auto* window = new (std::nothrow) OpaqueWindowPtr;
  if (!window) return memFullErr;
  window->windowClass = windowClass;
  window->attributes = attributes;
  window->contentBounds = *contentBounds;
  window->port = QDNewWindowPort(width, height);
  window->target = NewEventTarget(GetApplicationEventTarget(), window);
  if (!window->port || !window->target) {
    FreeWindow(window);
    return memFullErr;
  }
  // Point is vertical then horizontal, so the port's global origin is the content's top-left.
  window->port->portGlobalOrigin = {contentBounds->top, contentBounds->left};
  SetEventTargetStandardHandler(window->target, StandardWindowHandler, window);
  // The standard window handler is always set. The installed standard event handler comes only
  // with this attribute.
  if (attributes & kWindowStandardHandlerAttribute) InstallStandardEventHandler(window->target);

  // With no host, the window simply has no host window; that is not an error.
  if (Host* host = GetHost()) {
    window->hostWindow = host->NewWindow(SpecFor(window));
    if (window->hostWindow == kNoHostWindow) {
      FreeWindow(window);
      return memFullErr;
    }
  }
  // New windows start hidden at the front of the list.
  Windows().insert(Windows().begin(), window);
  *outWindow = window;
  return noErr;
}

WindowRef NewCWindow(void* wStorage, const Rect* boundsRect, ConstStr255Param title,
                     Boolean visible, short /*procID*/, WindowRef behind, Boolean goAwayFlag,
                     long refCon) {
  // A non-null wStorage gives null; this call only makes windows it allocates itself.
  if (wStorage) return nullptr;
  WindowRef window = nullptr;
  WindowAttributes attributes =
      goAwayFlag ? WindowAttributes(kWindowCloseBoxAttribute) : kWindowNoAttributes;
  if (CreateNewWindow(kDocumentWindowClass, attributes, boundsRect, &window) != noErr)
    return nullptr;
  SetWTitle(window, title);
  SetWRefCon(window, refCon);
  // -1 leaves the window in front. Otherwise it goes right after `behind`, or to the end when
  // `behind` is not listed, as with null.
  if (behind != reinterpret_cast<WindowRef>(-1)) {
    Unlink(window);
    auto it = std::find(Windows().begin(), Windows().end(), behind);
    Windows().insert(it == Windows().end() ? Windows().end() : it + 1, window);
  }
  if (visible) ShowWindow(window);
  return window;
}

void DisposeWindow(WindowRef window) {
  if (!IsValidWindowPtr(window)) return;
  // Controls are freed first, while the window is still listed and its port still exists.
  if (const windows::ControlHooks* hooks = windows::GetControlHooks())
    hooks->disposeControls(window);
  const WindowRef previousFront = FrontWindow();
  Unlink(window);
  // The host moves focus to the new front before this window's host window is destroyed.
  if (window == previousFront) RaiseNewFront(previousFront);  // before its host window goes
  bool wasActive = window->active;
  if (Active() == window) {
    Active() = nullptr;
    SetUserFocusEventTarget(nullptr);
  }
  FreeWindow(window);
  // Activation is recomputed only when the disposed window was active.
  if (wasActive) windows::UpdateActivation();
}

void ShowWindow(WindowRef window) {
  if (!IsValidWindowPtr(window) || window->visible) return;
  window->visible = true;
  // Invalidating the whole port and clearing framePresented makes the next UpdateWindows draw and
  // present everything. A host window given back while hidden is created again.
  window->framePresented = false;
  window->updateRegion.SetRect(window->port->portRect.left, window->port->portRect.top,
                               window->port->portRect.right, window->port->portRect.bottom);
  if (Host* host = GetHost()) {
    if (window->hostWindow == kNoHostWindow) window->hostWindow = host->NewWindow(SpecFor(window));
    host->ShowWindow(window->hostWindow);
  }
  windows::UpdateActivation();
}

void HideWindow(WindowRef window) {
  if (!IsValidWindowPtr(window) || !window->visible) return;
  const WindowRef previousFront = FrontWindow();
  window->visible = false;
  // The next window takes the keyboard before this one's host window goes,
  // so that no key typed in between is lost.
  RaiseNewFront(previousFront);
  // Once hidden, the window keeps its list position, its port and its update region.
  GiveBackHostParts(window);
  windows::UpdateActivation();
}

void ShowHide(WindowRef window, Boolean showFlag) {
  if (showFlag)
    ShowWindow(window);
  else
    HideWindow(window);
}

Boolean IsWindowVisible(WindowRef window) {
  return IsValidWindowPtr(window) && window->visible;
}

void SelectWindow(WindowRef window) {
  if (!IsValidWindowPtr(window)) return;
  // Moves the window to the front even when hidden. The host is asked to raise it only when it is
  // visible.
  MoveToFront(window);
  if (window->visible)
    if (Host* host = GetHost()) host->RaiseWindow(window->hostWindow);
  windows::UpdateActivation();
}

void BringToFront(WindowRef window) {
  if (!IsValidWindowPtr(window)) return;
  MoveToFront(window);
  if (window->visible)
    if (Host* host = GetHost()) host->RaiseWindow(window->hostWindow);
  windows::UpdateActivation();
}

WindowRef FrontWindow() {
  // The first visible window in the list, skipping hidden ones ahead of it.
  for (WindowRef window : Windows())
    if (window->visible) return window;
  return nullptr;
}

WindowRef FrontNonFloatingWindow() {
  return FrontWindow();
}
WindowRef ActiveNonFloatingWindow() {
  return Active();
}
Boolean IsWindowActive(WindowRef window) {
  return IsValidWindowPtr(window) && window->active;
}
Boolean IsWindowHilited(WindowRef window) {
  return IsWindowActive(window);
}

WindowRef GetWindowList() {
  return Windows().empty() ? nullptr : Windows().front();
}

WindowRef GetNextWindow(WindowRef window) {
  auto it = std::find(Windows().begin(), Windows().end(), window);
  // Null for the last window or for a window not in the list.
  if (it == Windows().end() || ++it == Windows().end()) return nullptr;
  return *it;
}

Boolean IsValidWindowPtr(WindowRef window) {
  // A linear search of the list. Disposed windows are unlinked, so callers use this to check that
  // a window survived a handler.
  return window && std::find(Windows().begin(), Windows().end(), window) != Windows().end();
}

EventTargetRef GetWindowEventTarget(WindowRef inWindow) {
  return IsValidWindowPtr(inWindow) ? inWindow->target : nullptr;
}
