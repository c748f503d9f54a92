#pragma once
// Where the window manager plugs into the event loop. The loop and modal
// loops (TrackMouseLocation, alerts) take input from the host through one
// queue; the window manager registers how host input becomes Carbon events,
// how drawn pixels reach the screen, and how the mouse position becomes a
// port's local one.
//
// Not covered: the translation itself, which is the window manager's.

#include "toolbox/CarbonEvents.h"
#include "toolbox/Host.h"

// Turns one host event into Carbon events and sends them; false when it left
// the event alone. The previous dispatcher is returned.
using HostEventDispatcherProc = bool (*)(const HostEvent& event);
HostEventDispatcherProc SetHostEventDispatcher(HostEventDispatcherProc dispatcher);

// Presents whatever was drawn since the last call; run once in each pass of
// a loop, before it waits for input, so that a stroke appears while it is
// being painted.
using PresentDrawingProc = void (*)();
PresentDrawingProc SetPresentDrawingHook(PresentDrawingProc present);

// Where the mouse is, as the last input event gave it: in the host window's
// own coordinates (kNoHostWindow: none), and on the screen.
struct MousePosition {
  HostWindowID window = kNoHostWindow;
  HostPoint local;
  Point global = {0, 0};
};
// The mouse position in the local coordinates of `port` (null: the current
// port). Without a hook local coordinates are the global ones.
using MouseToPortLocalProc = Point (*)(GrafPtr port, const MousePosition& mouse);
MouseToPortLocalProc SetMouseToPortLocalHook(MouseToPortLocalProc convert);

// The next host event, in order, waiting up to `timeoutMs` (negative: no
// limit); false when none came. The mouse state that GetMouse, Button and
// TrackMouseLocation report follows the events taken.
bool TakeHostEvent(HostEvent* event, int timeoutMs);

// Hands a host event to the registered dispatcher; unhandled quit requests
// become the quit command sent to the application target.
void DispatchHostEvent(const HostEvent& event);

// The toolbox's modifier bits (shiftKey, controlKey, ...) for host modifier bits.
UInt32 CarbonModifiers(UInt32 hostModifiers);
