#pragma once
// Quillby's start-up and its one application-level command handler. Start-up
// switches text to the anti-aliased renderer, opens the interface file
// "Quillby", installs its menu bar "MenuBar" and the command handler, opens
// the first colouring window, notes where the application lives and runs the
// event loop until the user quits; then the text flags go back as they were.
//
// The host (a real display, or the headless host in tests) must be installed
// before QuillbyMain runs: main.cpp does that for the program.
//
// Not here: the windows themselves (QuillbyWindow.h, about.h).

#include "toolbox/CarbonEvents.h"
#include "toolbox/Files.h"
#include "toolbox/Nib.h"

// The interface file "Quillby", open for the whole run (closed by QuillbyEnd).
extern IBNibRef gNibRef;
// The application bundle's place, noted just before the event loop starts.
extern FSSpec gAppFSSpec;

// Runs the program on the installed host: start-up, the event loop, and
// shut-down. 0 after a normal run; the interface file's status when it cannot
// be opened (no menu bar, no handler, no window); the menu bar's status when
// it cannot be installed (the handler is installed, no window is opened);
// kIBCarbonRuntimeCantFindObject when the first window cannot be made. The
// loop is not entered after a failure.
OSStatus QuillbyMain();

// The program's orderly end after QuillbyMain: disposes of every window with
// its record, data and pictures, empties the menu bar and closes the
// interface file.
void QuillbyEnd();

// Installs CommandEventHandler on the application's target for process-command
// events; the installation's status.
OSStatus InstallCommandHandler();

// "abou" shows the About window and returns noErr. "new " and "open" open a
// further colouring window and pass the command on. Every other command is
// passed on. What the next handler gives back is returned as a 16-bit status
// (so eventNotHandledErr comes back unchanged).
OSStatus CommandEventHandler(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                             void* inUserData);
