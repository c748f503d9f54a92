#pragma once
// The classic event record and the Apple event descriptor, as the window
// framework's routine slots take them. The platform delivers events as
// Carbon events (toolbox/CarbonEvents.h) and sends no Apple events, so these
// records exist only to keep the slots' published signatures; nothing in the
// library fills them. The descriptor is the platform's (toolbox/AEDataModel.h).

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
