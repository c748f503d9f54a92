#pragma once
// Where the window manager plugs into the event loop. The loop and modal
// loops (TrackMouseLocation, alerts) take input from the host through one
// queue; the window manager registers how host input becomes Carbon events,
// how drawn pixels reach the screen, and how a global mouse position becomes
// a port's local one.
//
// Not covered: the translation itself, which is the window manager's.

#include "toolbox/CarbonEvents.h"
#include "toolbox/Host.h"

// Turns one host event into Carbon events and sends them; false when it left
// the event alone. The previous dispatcher is returned.
using HostEventDispatcherProc = bool (*)(const HostEvent& event);
HostEventDispatcherProc SetHostEventDispatcher(HostEventDispatcherProc dispatcher);

// Presents whatever was drawn since the last call; run before any wait for
// input, so that a stroke appears while it is being painted.
using PresentDrawingProc = void (*)();
PresentDrawingProc SetPresentDrawingHook(PresentDrawingProc present);

// A global position in the local coordinates of `port` (null: the current
// port). Without a hook local coordinates are the global ones.
using GlobalToPortLocalProc = Point (*)(GrafPtr port, Point global);
GlobalToPortLocalProc SetGlobalToPortLocalHook(GlobalToPortLocalProc convert);

// The next host event, in order, waiting up to `timeoutMs` (negative: no
// limit); false when none came. The mouse state that GetMouse, Button and
// TrackMouseLocation report follows the events taken.
bool TakeHostEvent(HostEvent* event, int timeoutMs);

// Hands a host event to the registered dispatcher; unhandled quit requests
// become the quit command sent to the application target.
void DispatchHostEvent(const HostEvent& event);

// The toolbox's modifier bits (shiftKey, controlKey, ...) for host modifier bits.
UInt32 CarbonModifiers(UInt32 hostModifiers);
