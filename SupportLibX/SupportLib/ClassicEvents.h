#pragma once
// The classic event record and the Apple event, as the window framework's
// routine slots take them. The platform delivers events as Carbon events
// (toolbox/CarbonEvents.h) and keeps only the Apple Event Manager's data
// model (toolbox/AEDataModel.h), whose descriptor an Apple event is; the
// event record exists only to keep the slots' published signatures, and
// nothing in the library fills it.

#include "toolbox/AEDataModel.h"
#include "toolbox/Types.h"

// One event of the classic event queue.
struct EventRecord {
  UInt16 what;       // the event kind (mouseDown 1, keyDown 3, updateEvt 6, ...)
  UInt32 message;    // kind-specific: character and key code, window, ...
  UInt32 when;       // ticks since start-up
  Point where;       // the mouse in global coordinates
  UInt16 modifiers;  // modifier keys and button state
};

// An Apple event is a descriptor of the platform's data model.
using AppleEvent = AEDesc;
