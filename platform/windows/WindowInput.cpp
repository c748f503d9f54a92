// Host input turned into toolbox events: clicks, keys and command keys,
// resizes, moves, close requests and focus changes of host windows.

#include <algorithm>

#include "events/EventLoopHooks.h"
#include "menus/MenuInternals.h"
#include "toolbox/Menus.h"
#include "toolbox/QDCursors.h"
#include "toolbox/Text.h"
#include "windows/WindowInternals.h"

namespace {

// How deep we are inside handling host input: modal loops of handlers run
// at a depth above 0, where presenting must not send draw-content events.

void PresentHook() {
  // The event loop calls this when drawing should reach the screen. At depth 0 it runs the full
  // update cycle: UpdateWindows sends draw-content and then presents. Inside a handler's modal
  // loop it only presents pixels that are already drawn, so no draw-content event re-enters a
  // handler that is still running.
  if (windows::State().dispatchDepth == 0)
    UpdateWindows();
  else
    windows::PresentAll();
}

// Converts a mouse position to the local coordinates of `port`, or of the current port when `port`
// is null. It falls back to the global point when there is no port at all.
Point MouseToPortLocal(GrafPtr port, const MousePosition& mouse) {
  if (!port) GetPort(&port);
  if (!port) return mouse.global;
  // In the window it came in: straight from the window's own coordinates.
  const WindowRef window = windows::FindByHostWindow(mouse.window);
  // Host coordinates put the bar strip on top. With portRect's top-left at 0,0, a host y of bar
  // height plus 5 gives v 5.
  if (window && window->port == port)
    return {SInt16(mouse.local.y - menus::kMenuBarHeight + port->portRect.top),
            SInt16(mouse.local.x + port->portRect.left)};
  // For any other port, the point comes from the global position minus the port's global origin,
  // shifted by portRect's top-left.
  return {SInt16(mouse.global.v - port->portGlobalOrigin.v + port->portRect.top),
          SInt16(mouse.global.h - port->portGlobalOrigin.h + port->portRect.left)};
}

// Carries the content-click values through SendWindowEvent's void* context to AddClickParameters.
struct ClickParameters {
  Point local;
  UInt32 clickCount;
  UInt32 modifiers;
  EventMouseButton button;
};

// Passed to SendWindowEvent as its `extra` callback. `context` must point to a ClickParameters
// that outlives the send.
void AddClickParameters(EventRef event, void* context) {
  auto* click = static_cast<ClickParameters*>(context);
  SetEventParameter(event, kEventParamMouseLocation, typeQDPoint, sizeof click->local,
                    &click->local);
  SetEventParameter(event, kEventParamClickCount, typeUInt32, sizeof click->clickCount,
                    &click->clickCount);
  SetEventParameter(event, kEventParamKeyModifiers, typeUInt32, sizeof click->modifiers,
                    &click->modifiers);
  SetEventParameter(event, kEventParamMouseButton, typeMouseButton, sizeof click->button,
                    &click->button);
}

// Builds a raw key-down with the character in Mac Roman, the host key code and Carbon modifiers.
// The event goes straight to the window's target and is then released. If creating the event
// fails, the key is dropped.
void SendKeyDown(WindowRef window, const HostEvent& event) {
  EventRef keyEvent = nullptr;
  if (CreateEvent(nullptr, kEventClassKeyboard, kEventRawKeyDown, GetCurrentEventTime(), 0,
                  &keyEvent) != noErr)
    return;
  // Stays 0 when the host event carries no character.
  UInt8 macChar = 0;
  if (event.character) UnicodeToMacRoman(event.character, macChar);
  UInt32 keyCode = event.keyCode;
  UInt32 modifiers = CarbonModifiers(event.modifiers);
  SetEventParameter(keyEvent, kEventParamKeyMacCharCodes, typeChar, 1, &macChar);
  SetEventParameter(keyEvent, kEventParamKeyCode, typeUInt32, sizeof keyCode, &keyCode);
  SetEventParameter(keyEvent, kEventParamKeyModifiers, typeUInt32, sizeof modifiers, &modifiers);
  SendEventToEventTarget(keyEvent, window->target);
  ReleaseEvent(keyEvent);
}

void MouseDown(WindowRef window, const HostEvent& event) {
  const Point framePoint = {SInt16(event.local.y), SInt16(event.local.x)};
  // A frame point above kMenuBarHeight lies on the window's bar strip, so it starts the menu loop
  // instead of a content click.
  if (framePoint.v < menus::kMenuBarHeight) {
    // Selecting first makes this window front before tracking. The validity check covers
    // activation handlers that dispose of it.
    if (FrontWindow() != window) SelectWindow(window);
    if (IsValidWindowPtr(window)) windows::TrackMenuBar(window, framePoint);
    return;
  }
  if (FrontWindow() != window) SelectWindow(window);
  // An activation handler may have hidden or disposed of the window.
  if (!IsValidWindowPtr(window) || !window->visible) return;
  const Rect& portRect = window->port->portRect;
  // Frame to port-local: subtract the bar height, then add portRect's top-left.
  ClickParameters click = {{SInt16(framePoint.v - menus::kMenuBarHeight + portRect.top),
                            SInt16(framePoint.h + portRect.left)},
                           event.clickCount,
                           CarbonModifiers(event.modifiers),
                           event.button};
  // Controls get the click first. When one takes it, no content-click event is sent.
  if (const windows::ControlHooks* hooks = windows::GetControlHooks())
    if (hooks->contentClick(window, click.local, click.modifiers)) return;
  windows::SendWindowEvent(window, kEventWindowHandleContentClick, AddClickParameters, &click);
}

void KeyDown(WindowRef window, const HostEvent& event) {
  // Ctrl marks a command key. It goes only to the menus, never to controls or to the window as a
  // typed key.
  if (event.modifiers & kHostModCtrl) {
    windows::SendCommandKey(event);
    return;
  }
  if (const windows::ControlHooks* hooks = windows::GetControlHooks())
    if (hooks->keyDown(window, event)) return;
  SendKeyDown(window, event);
}

void Resized(WindowRef window, const HostEvent& event) {
  // The host size includes the bar strip. Width is clamped to 1..4095, and height minus the bar to
  // 1..32767. For example, a host height equal to the bar height gives content height 1.
  const short width = SInt16(std::clamp(event.size.x, 1, 4095));
  const short height = SInt16(std::clamp(event.size.y - menus::kMenuBarHeight, 1, 32767));
  const Rect previous = window->contentBounds;
  // An unchanged size sends nothing. If ResizeContent fails for lack of memory, the old size stays
  // and nothing is sent either.
  if (previous.right - previous.left == width && previous.bottom - previous.top == height) return;
  if (!windows::ResizeContent(window, width, height)) return;
  windows::SendBoundsChanged(window, kWindowBoundsChangeUserResize | kWindowBoundsChangeSizeChanged,
                             previous);
  // A bounds-changed handler may dispose of the window. Otherwise the whole port is invalidated,
  // so the next UpdateWindows redraws it.
  if (IsValidWindowPtr(window)) {
    Rect everything = window->port->portRect;
    InvalWindowRect(window, &everything);
  }
}

void Moved(WindowRef window, const HostEvent& event) {
  const short h = SInt16(event.position.x);
  // The host position is the frame's top, so the content's global top lies one bar height lower.
  const short v = SInt16(event.position.y + menus::kMenuBarHeight);
  const Rect previous = window->contentBounds;
  if (previous.left == h && previous.top == v) return;
  windows::SetContentOrigin(window, h, v);
  windows::SendBoundsChanged(window, kWindowBoundsChangeUserDrag | kWindowBoundsChangeOriginChanged,
                             previous);
}

// Hidden windows ignore focus. A window that is not front is selected, which activates it through
// UpdateActivation. A front window that lost host focus earlier is just marked active again.
void FocusGained(WindowRef window) {
  if (!window->visible) return;
  if (FrontWindow() != window)
    SelectWindow(window);
  else
    windows::SetWindowActive(window, true);
}

// Shows QuickDraw's current cursor on the host: the host's own arrow for the
// arrow (and, since hosts cannot hide the pointer, for a hidden cursor too).
void ShowCurrentCursor() {
  Host* host = GetHost();
  if (!host) return;
  const Cursor* cursor = QDCurrentCursor();
  if (!cursor || QDCursorIsArrow()) {
    host->SetCursor(nullptr);
    return;
  }
  HostCursor shown;
  // Both cursors are 16 rows of 16 bits: image and mask are copied row by row.
  for (int row = 0; row < 16; ++row) {
    shown.data[row] = UInt16(cursor->data[row]);
    shown.mask[row] = UInt16(cursor->mask[row]);
  }
  shown.hotSpot = {cursor->hotSpot.h, cursor->hotSpot.v};
  host->SetCursor(&shown);
}

}  // namespace

namespace windows {

void InstallLoopHooks() {
  bool& installed = State().loopHooksInstalled;
  // CreateNewWindow calls this for every window; the state flag keeps registration to the first
  // call.
  if (installed) return;
  installed = true;
  SetHostEventDispatcher(DispatchHostInput);
  SetPresentDrawingHook(PresentHook);
  SetMouseToPortLocalHook(MouseToPortLocal);
  menus::SetBarChangedHook(InvalidateBars);
  QDSetCursorChangedProc(ShowCurrentCursor);
}

void SendCommandKey(const HostEvent& event) {
  UInt8 key = 0;
  // A key code from 1 to 0x7F is used as the key unchanged. Otherwise the character is converted
  // to Mac Roman, and the key stays 0 when neither applies.
  if (event.keyCode > 0 && event.keyCode < 0x80)
    key = UInt8(event.keyCode);
  else if (event.character)
    UnicodeToMacRoman(event.character, key);
  MenuRef menu = nullptr;
  MenuItemIndex item = 0;
  if (menus::FindCommandKey(key, &menu, &item)) SendMenuItemCommand(menu, item);
}

bool DispatchHostInput(const HostEvent& event) {
  // Only a quit request returns false, leaving it to the event loop. Every other event counts as
  // consumed.
  if (event.kind == HostEventKind::quitRequested) return false;
  WindowRef window = FindByHostWindow(event.window);
  if (!window) {
    // The depth is raised here too, so presents during the menu-bar window's tracking count as
    // nested.
    ++windows::State().dispatchDepth;
    // Otherwise input for a window that is gone: a command key typed as it
    // went still reaches the menus, which belong to the whole application.
    if (!DispatchMenuBarWindowInput(event) && event.kind == HostEventKind::keyDown &&
        (event.modifiers & kHostModCtrl))
      SendCommandKey(event);
    --windows::State().dispatchDepth;
    // Only the outermost dispatch runs the update cycle, once, after its handlers return.
    if (windows::State().dispatchDepth == 0) UpdateWindows();
    return true;
  }
  ++windows::State().dispatchDepth;
  switch (event.kind) {
    case HostEventKind::mouseDown:
      MouseDown(window, event);
      break;
    case HostEventKind::keyDown:
      KeyDown(window, event);
      break;
    case HostEventKind::windowResized:
      Resized(window, event);
      break;
    case HostEventKind::windowMoved:
      Moved(window, event);
      break;
    case HostEventKind::closeRequested:
      SendWindowEvent(window, kEventWindowClose);
      break;
    case HostEventKind::focusGained:
      FocusGained(window);
      break;
    case HostEventKind::focusLost:
      SetWindowActive(window, false);
      break;
    case HostEventKind::exposed:
      // The host lost the window's image, so the next PresentWindow sends the whole frame.
      window->framePresented = false;
      break;
    default:
      break;
  }
  --windows::State().dispatchDepth;
  if (windows::State().dispatchDepth == 0) UpdateWindows();
  return true;
}

}  // namespace windows
