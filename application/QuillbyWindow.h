#pragma once
// The colouring window (window kind 900): a picture of a person stretched over
// the whole content, a palette of nine colour boxes 20 pixels in from the
// lower-right corner, and four lines of instructions above the palette. A
// click on the palette picks a colour; a press anywhere else paints a
// 4-pixel-wide stroke straight into the window's port until the button is
// released. Nothing painted is kept: every full redraw (every resize) draws
// the unpainted picture again. Closing the window only hides it.
//
// The window's windowControl record lives in plain memory and its reference
// constant holds the record's address, not a handle, so the library's
// routines that read the record as a handle (AddWindowID, idDuped,
// FocusWindow) are never given these windows.
//
// Not here: the menu commands that open these windows (QuillbyStartup.h),
// picking and painting (QuillbyPainting.h).

#include "SupportLib/DrawHelpers.h"
#include "SupportLib/WindowControl.h"
#include "toolbox/CarbonEvents.h"
#include "toolbox/QDPictures.h"
#include "toolbox/QuickDraw.h"
#include "toolbox/Windows.h"

// The library's record of one file's place and open forks; the colouring
// window accepts one and does not use it.
struct FileTracker;

inline constexpr short kQuillbyWindowKind = 900;

// One colouring window's data, kept in its record's dataStore (a Handle).
struct QuillbyWindData {
  PicHandle main;  // the picture of the person ("qbmain.jpg"); null when it failed to load
  PicHandle pal;   // the palette image ("qbpallete.jpg"); loaded, never drawn
  Boolean fileDirty;
  Rect colorBox;  // the palette, 99 by 99, in the window's local coordinates
  WindowRef us;
  UInt16 colorNow;  // the selected colour: an index into theColors, 0 to 8
};
using QuillbyWDataP = QuillbyWindData*;
using QuillbyWDataH = QuillbyWindData**;

// The nine palette colours in row order (3 by 3); index 8 is black, the
// window's resting foreground colour.
inline constexpr int kQuillbyColorCount = 9;
inline constexpr UInt16 kQuillbyBlack = 8;
extern const RGBColor theColors[kQuillbyColorCount];

// --- Creation ---------------------------------------------------------------

// Unless `newWindow`, shows and returns the first existing colouring window.
// Otherwise makes one from the interface file's "MainWindow" with its record,
// data, handlers, pictures and palette place, shows it when `vis`, and returns
// it. theFile is not used. Null when the window cannot be made.
WindowRef CreateOrShowQuillbyWIND(FileTracker* theFile, Boolean vis, Boolean newWindow);

// Begins, in the background, what the first colouring window needs of
// its pictures: both decoded, and the person scaled to the window's size in
// the interface file. Called before the display opens, so that the work
// overlaps it; the window looks the same without it.
void PrepareQuillbyWINDPictures();

// Installs the five window handlers and the standard window handler on the
// window, the window as their user data; the status of the last step.
// refCon and flags are not used.
OSStatus InstallQuillbyWindowHandlers(WindowRef theWindow, long refCon, long flags);

// --- Window event handlers (user data: the window) -------------------------

// Draw content: draws picture, palette and text, then passes the event on.
OSStatus QuillbyWindowDrawingCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                  void* inUserData);
// Content click: picks a colour or paints a stroke (HitQuillbyWIND).
OSStatus QuillbyWindowClickCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                void* inUserData);
// Activated and deactivated: passes the event on and returns noErr.
OSStatus QuillbyWindowStateChangeCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                      void* inUserData);
// Bounds changed: a size change or a zoom moves the palette and redraws; a
// move alone draws nothing. Returns the status of reading the attributes.
OSStatus QuillbyWindowSizeCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                               void* inUserData);
// Close request: hides the window and returns noErr; the window is kept.
OSStatus QuillbyWindowCloseCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                void* inUserData);

// --- Drawing and sizing --------------------------------------------------------

// Draws the picture over the whole port, then palette and text, in the
// window's port; the current port is restored. A null nowCD takes the
// window's own data; without a picture only palette and text are drawn.
void DrawQuillbyWindow(WindowRef theWindow, QuillbyWindData* nowCD);

// Draws the nine boxes with their bevels and the four lines of text into the
// current port, leaving the foreground black.
void DrawColorBox(QuillbyWindData* nowCD);

// Moves the palette to 20 pixels in from the new lower-right corner, keeping
// its size, and redraws the whole window. A null nowCD takes the window's own
// data; theEvent and how are not used.
void SizeQuillbyWIND(WindowRef theWindow, QuillbyWindData* nowCD, EventRecord* theEvent,
                     SInt16 how);

// Disposes of the colouring window with its record, data and pictures;
// nothing for another window.
void DisposeQuillbyWIND(WindowRef theWindow);

// Marks the whole content of the first colouring window as needing redrawing
// when it is visible; nothing when there is none.
void invalQuillbyWIND();

// --- The record's other routines ----------------------------------------------------

void SaveQuillbyWIND(WindowRef theWindow, Boolean as);            // does nothing
void CloseQuillbyWIND(WindowRef theWindow, Boolean kill);         // hides the window
void KeyQuillbyWIND(WindowRef theWindow, EventRecord* theEvent);  // does nothing
// Returns false: there is nothing to edit.
Boolean EditQuillbyWINDWindow(WindowRef theWindow, EventRecord* theEvent, SInt16 editAction);
void IdleQuillbyWIND(WindowRef theWindow, Boolean front);  // does nothing
// Returns noErr.
OSErr AEQuillbyWIND(WindowRef theWindow, AppleEvent* theEvent);
void CommandQuillbyWIND(WindowRef theWindow, EventRef theEvent, void* userData,
                        HICommand* theCommand);  // does nothing

// Hooks of the window-kind pattern; the colouring window has no controls,
// menu or board, so each does nothing.
void SizeQuillbyWINDControls(WindowRef theWindow);
void ReArrangeQuillbyWControls(WindowRef theWindow);
void DoQuillbyWindMenu(short which);
void SendQuillbyWINDBoard(WindowRef theWindow);

// The window's record (its reference constant) and data; null for a window
// that is not a colouring window or has none.
windowControl* QuillbyRecord(WindowRef theWindow);
QuillbyWindData* QuillbyData(WindowRef theWindow);
