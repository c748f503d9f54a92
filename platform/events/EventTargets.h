#pragma once
// Event targets as the window, control and menu managers make them: each
// object of theirs gets a target whose containing target is its container
// (control -> window -> application), and may give it a standard behaviour
// that runs after the target's own handlers once InstallStandardEventHandler
// has been called for it.
//
// Not covered: the application target, which always exists and always has
// its standard behaviour (the quit command ends the event loop).

#include "toolbox/CarbonEvents.h"

// Makes a target inside `parent` (null: a target with no container; the
// application target is then not reached either). `owner` is the manager's
// object, given back by GetEventTargetOwner.
EventTargetRef NewEventTarget(EventTargetRef parent, void* owner);

// Removes every handler of the target and frees it. Targets it contained now
// belong to its own container. Null and unknown targets are ignored.
void DisposeEventTarget(EventTargetRef target);

// The container and the owner given at NewEventTarget (null for bad targets).
EventTargetRef GetEventTargetParent(EventTargetRef target);
void* GetEventTargetOwner(EventTargetRef target);

// Moves the target into another container; false for a bad target or a
// container inside the target itself.
bool SetEventTargetParent(EventTargetRef target, EventTargetRef parent);

// The procedure that gives the target its standard behaviour; it is called
// like a handler (and may call CallNextEventHandler) and answers
// eventNotHandledErr for events it leaves alone. Takes effect once
// InstallStandardEventHandler is called for the target.
void SetEventTargetStandardHandler(EventTargetRef target, EventHandlerUPP standard, void* userData);

// True when the target is one of the live targets.
bool IsValidEventTarget(EventTargetRef target);

// Sets the target that GetUserFocusEventTarget gives (null: the
// application's). A disposed target stops being the focus.
void SetUserFocusEventTarget(EventTargetRef target);
