#pragma once
// The Window Manager: the window list, each window's port, title, kind,
// reference constant, attributes and bounds, update regions that become
// draw-content events, and the event target of each window.
//
// The list runs front to back and keeps hidden windows; FrontWindow is the
// front-most visible one and is the active window. A new window is hidden and
// goes to the front of the list. Each window owns a host window (a real
// window on the desktop, or a headless one in tests) and a 32-bit colour port
// for its content. Above the content the host window shows the menu bar (see
// toolbox/Menus.h); the content port excludes it, so a window's local (0, 0)
// is the top-left of the content, below the bar.
//
// Events a window's target receives (class 'wind'): draw content (2) once per
// update cycle while its update region is not empty and it is visible;
// activated (5) and deactivated (6) when it becomes or stops being the front
// window; bounds changed (27) with kEventParamAttributes (user drag/resize,
// size/origin changed) and the current and previous bounds; close (72) when
// the user asks to close it; content click (85) with the mouse location in
// local coordinates ('mloc'), the click count and the modifiers. A window's
// target contains nothing and is contained by the application's target. With
// the standard handler (InstallStandardEventHandler or
// kWindowStandardHandlerAttribute), close disposes of the window, the close
// command (kHICommandClose) asks the window to close, and the other window
// events are handled by doing nothing.
//
// Presenting: what handlers draw into a window's port reaches the screen
// after each input event is handled, and during mouse tracking.
//
// Not covered: window definition procedures, floating and modal window
// layers, zooming, collapsing, sheets and drawers, window groups, custom
// window regions, dragging or growing windows from the toolbox (the desktop
// moves and resizes host windows and the toolbox follows).

#include "toolbox/CarbonEvents.h"
#include "toolbox/QuickDraw.h"
#include "toolbox/Types.h"

using WindowClass = UInt32;
using WindowAttributes = UInt32;
using WindowRegionCode = UInt16;
using SRefCon = long;

enum : WindowClass {
  kAlertWindowClass = 1,
  kMovableAlertWindowClass = 2,
  kModalWindowClass = 3,
  kMovableModalWindowClass = 4,
  kFloatingWindowClass = 5,
  kDocumentWindowClass = 6,
  kUtilityWindowClass = 8,
  kPlainWindowClass = 13,
};

enum : WindowAttributes {
  kWindowNoAttributes = 0,
  kWindowCloseBoxAttribute = 1u << 0,
  kWindowHorizontalZoomAttribute = 1u << 1,
  kWindowVerticalZoomAttribute = 1u << 2,
  kWindowFullZoomAttribute = kWindowHorizontalZoomAttribute | kWindowVerticalZoomAttribute,
  kWindowCollapseBoxAttribute = 1u << 3,
  kWindowResizableAttribute = 1u << 4,
  kWindowMetalAttribute = 1u << 8,  // kept as an attribute; looks like any other
  kWindowStandardHandlerAttribute = 1u << 25,
  kWindowStandardDocumentAttributes = kWindowCloseBoxAttribute | kWindowFullZoomAttribute |
                                      kWindowCollapseBoxAttribute | kWindowResizableAttribute,
};

enum : WindowRegionCode {
  kWindowStructureRgn = 32,  // the content and the menu bar strip above it
  kWindowContentRgn = 33,
};

enum : OSStatus {
  errInvalidWindowPtr = -5600,
  errUnsupportedWindowAttributesForClass = -5601,
  errWindowRegionCodeInvalid = -5604,
};

// The kind a new window has until SetWindowKind changes it.
enum : short { kApplicationWindowKind = 8, dialogKind = 2, userKind = 8 };

// --- Creation --------------------------------------------------------------

// Makes a hidden window at the front of the list whose content has the
// global bounds `contentBounds`. noErr; paramErr for null arguments or empty
// bounds; memFullErr when no port or host window can be made.
OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes,
                         const Rect* contentBounds, WindowRef* outWindow);
// The classic call: a document window with a close box when goAwayFlag,
// placed behind `behind` ((WindowRef)-1: in front of all; null: behind all),
// shown when `visible`. `wStorage` must be null. Null on failure.
WindowRef NewCWindow(void* wStorage, const Rect* boundsRect, ConstStr255Param title,
                     Boolean visible, short procID, WindowRef behind, Boolean goAwayFlag,
                     long refCon);
// Disposes of the window with its port, controls, target and host window.
// The next visible window becomes active. Null does nothing.
void DisposeWindow(WindowRef window);

// --- The list and visibility ---------------------------------------------

// Shows a hidden window (its whole content is then redrawn); a window that is
// front-most when shown becomes active.
void ShowWindow(WindowRef window);
// Hides the window, keeping its place in the list; the next visible window
// becomes active.
void HideWindow(WindowRef window);
// ShowWindow when `showFlag` is true, else HideWindow.
void ShowHide(WindowRef window, Boolean showFlag);
// Whether `window` is a live window that is shown.
Boolean IsWindowVisible(WindowRef window);
// Brings the window to the front and makes it active (a hidden window goes
// to the front of the list and stays hidden).
void SelectWindow(WindowRef window);
// Brings the window to the front without changing which window is active
// unless it is the front-most visible one afterwards.
void BringToFront(WindowRef window);
// The front-most visible window, or null.
WindowRef FrontWindow();
WindowRef FrontNonFloatingWindow();
WindowRef ActiveNonFloatingWindow();
// Whether the window is the active one.
Boolean IsWindowActive(WindowRef window);
Boolean IsWindowHilited(WindowRef window);
// All windows front to back, hidden ones included: the first, then the one
// after `window` (null at the end).
WindowRef GetWindowList();
// The window after `window` in the list; null at the end or for a window not
// in the list.
WindowRef GetNextWindow(WindowRef window);
// Whether `window` is a live window of the list.
Boolean IsValidWindowPtr(WindowRef window);

// --- Port and geometry ------------------------------------------------------

// The content port: 32 bits, portRect (0, 0, height, width), portGlobalOrigin
// the content's global top-left. Null for null.
CGrafPtr GetWindowPort(WindowRef window);
// The window whose content port is `port`, or null.
WindowRef GetWindowFromPort(CGrafPtr port);
// The port's portRect; returns `bounds`.
Rect* GetWindowPortBounds(WindowRef window, Rect* bounds);
// Makes the window's port current.
void SetPortWindowPort(WindowRef window);

// The global bounds of the content (kWindowContentRgn) or of the content and
// the menu bar strip (kWindowStructureRgn). errWindowRegionCodeInvalid for
// other codes; errInvalidWindowPtr for a bad window.
OSStatus GetWindowBounds(WindowRef window, WindowRegionCode regionCode, Rect* globalBounds);
// Moves and sizes the window so that the region has those global bounds, as
// MoveWindow and SizeWindow do.
OSStatus SetWindowBounds(WindowRef window, WindowRegionCode regionCode, const Rect* globalBounds);
// Sizes the content to w by h (each at least 1), keeping its top-left. The
// port keeps its image where old and new overlap, the rest is white, and the
// whole content is redrawn. The window gets bounds changed (size changed).
void SizeWindow(WindowRef window, short w, short h, Boolean fUpdate);
// Moves the content's top-left to (hGlobal, vGlobal); with `front` also
// selects it. The window gets bounds changed (origin changed), no redraw.
void MoveWindow(WindowRef window, short hGlobal, short vGlobal, Boolean front);

// --- Title, kind, reference constant, attributes ---------------------------

// The title as Mac OS Roman; the host shows it as UTF-8.
void SetWTitle(WindowRef window, ConstStr255Param title);
void GetWTitle(WindowRef window, Str255 title);  // empty for null
// The window's kind (a bad window is left alone).
void SetWindowKind(WindowRef window, short kind);
short GetWindowKind(WindowRef window);  // 0 for null
// The program's own value kept with the window (a bad window is left alone).
void SetWRefCon(WindowRef window, SRefCon data);
SRefCon GetWRefCon(WindowRef window);  // 0 for null
// The class the window was made with; 0 for a bad window.
WindowClass GetWindowClass(WindowRef window);
// Sets and then clears attribute bits; the standard handler bit installs the
// standard handler. The host window keeps the close box and resizing it was
// made with.
OSStatus ChangeWindowAttributes(WindowRef window, WindowAttributes setTheseAttributes,
                                WindowAttributes clearTheseAttributes);
OSStatus GetWindowAttributes(WindowRef window, WindowAttributes* outAttributes);

// --- Updates ------------------------------------------------------------------

// Adds to (Inval) or takes from (Valid) the window's update region, in its
// local coordinates. errInvalidWindowPtr for a bad window; paramErr for a
// null rectangle or region.
OSStatus InvalWindowRect(WindowRef window, const Rect* bounds);
OSStatus InvalWindowRgn(WindowRef window, RgnHandle region);
// Takes the rectangle or region from the update region; errors as
// InvalWindowRect.
OSStatus ValidWindowRect(WindowRef window, const Rect* bounds);
OSStatus ValidWindowRgn(WindowRef window, RgnHandle region);
// Between BeginUpdate and EndUpdate drawing into the window is limited to
// its update region, which BeginUpdate empties. Calls nest no deeper than one.
void BeginUpdate(WindowRef window);
void EndUpdate(WindowRef window);
// Sends the draw-content events that are due now (each visible window with a
// non-empty update region gets one) and presents every visible window. The
// event loop does this after each input event and before waiting.
void UpdateWindows();

// The window's event target (null for a bad window).
EventTargetRef GetWindowEventTarget(WindowRef inWindow);
