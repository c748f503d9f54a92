#pragma once
// The About window (window kind 501): the interface file's "About" layout,
// with a dismiss button ("ABOU" 1000) that hides the window and a web-site
// button ("ABOU" 4689) that opens the maker's site in the default browser.
// There is never more than one: the first About command makes it and later
// ones show it again. The window draws nothing of its own; its controls do.
//
// Its windowControl record lives in a zero-filled Handle held by the
// window's reference constant, the way the library's own routines expect.
//
// Not here: the menu command that asks for it (QuillbyStartup.h).

#include "SupportLib/ClassicEvents.h"
#include "SupportLib/WindowControl.h"
#include "toolbox/CarbonEvents.h"
#include "toolbox/Files.h"
#include "toolbox/Windows.h"

inline constexpr short kAboutWindowKind = 501;
inline constexpr OSType kAboutControlSignature = 'ABOU';
inline constexpr SInt32 kAboutOKButton = 1000;
inline constexpr SInt32 kAboutWebButton = 4689;

// The About command: shows the About window, making it the first time.
void DoAbout();

// Shows and returns the existing About window (whatever visi says), or makes
// it from the interface file with its record, handlers and button actions,
// showing it when visi. theFile is not used. Null when it cannot be made.
WindowRef CreateOrShowAboutWWIND(FSSpec* theFile, Boolean visi);

// Installs the five window handlers and the standard window handler, the
// window as their user data; the status of the last step.
OSStatus InstallAboutWWindowHandlers(WindowRef theWindow, long refCon, long flags);

// --- Window event handlers (user data: the window); each returns noErr -------

OSStatus AboutWWindowDrawingCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                 void* inUserData);
OSStatus AboutWWindowClickCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                               void* inUserData);
// Activated or deactivated: the whole content is redrawn in its new state.
OSStatus AboutWWindowStateChangeCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                     void* inUserData);
OSStatus AboutWWindowSizeCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                              void* inUserData);
// Close request: hides the window, which is kept for the next About command.
OSStatus AboutWWindowCloseCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                               void* inUserData);

// --- Button handlers (control hit; user data: the window); noErr, not passed on

// The dismiss button: hides the window.
OSStatus AboutOKiEventHandlerProc(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                  void* inUserData);
// The web-site button: GoToTallowick.
OSStatus AboutTTWEventHandlerProc(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                  void* inUserData);

// Opens the maker's web site in the default browser; the outcome is not
// reported.
void GoToTallowick();

// Reads the window's bounds with its data block locked; draws nothing.
void RealAboutDrawLoop(FSSpec* theFile, WindowRef theWindow);

// Disposes of the About window with its record; nothing for another window.
void DisposeAboutWWIND(WindowRef theWindow);

// Marks the whole content of the About window as needing redrawing when it
// is visible; nothing when there is none.
void invalAboutWWIND();

// --- The record's routines ---------------------------------------------------

void DrawAboutWWIND(WindowRef theWindow, EventRecord* theEvent);  // does nothing
// Reads the mouse location and does nothing else; thePoint may be null.
void HitAboutWWIND(WindowRef theWindow, Point* thePoint);
void SaveAboutWWIND(WindowRef theWindow, Boolean as);            // does nothing
void CloseAboutWWIND(WindowRef theWindow, Boolean kill);         // hides the window
void KeyAboutWWIND(WindowRef theWindow, EventRecord* theEvent);  // does nothing
// Returns false: there is nothing to edit.
Boolean EditAboutWWINDWindow(WindowRef theWindow, EventRecord* theEvent, SInt16 editAction);
// Lays out the controls (nothing to do) with the window's port current.
void SizeAboutWWIND(WindowRef theWindow, EventRecord* theEvent, SInt16 how);
void IdleAboutWWIND(WindowRef theWindow, Boolean front);        // does nothing
OSErr AEAboutWWIND(WindowRef theWindow, AppleEvent* theEvent);  // returns noErr
// Selector 7 makes the window's port current and calls HitAboutWWIND; other
// selectors do nothing.
void GenAboutWWIND(WindowRef theWindow, UInt16 selector, void* theData);
void CommandAboutWWIND(WindowRef theWindow, EventRef theEvent, void* userData,
                       HICommand* theCommand);  // does nothing

// Hooks of the window-kind pattern; each does nothing for this window.
void SizeAboutWWINDControls(WindowRef theWindow);
void ReArrangeAboutWWControls(WindowRef theWindow);
void DoAboutWWindMenu(short which);
void PrepEditAboutWWIND(WindowRef theWindow);
void SendAboutWWINDBoard(WindowRef theWindow);
