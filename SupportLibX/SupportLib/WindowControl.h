#pragma once
// SupportLib's window framework: the per-window handler record
// (windowControl) with its undo record, the library's settings record, the
// do-nothing routines that fill the slots a window kind has no use for, and
// the window registry: registry numbers, lookup by kind and by title,
// bringing a window to the front, control lookup, invalidation and the
// brushed-metal switch.
//
// Where the record lives: the library's own routines (AddWindowID, idDuped,
// FocusWindow) take the window's reference constant (GetWRefCon) as a
// Handle to its windowControl. A window kind that keeps the record's address
// there instead must not hand its windows to those routines.
//
// The registry keeps no table of its own: it is the Window Manager's window
// list (front to back, hidden windows included), filtered by IsAppWindow,
// with each record's windowID.
//
// Not here: the window menu and screen queries, status records, and the
// library's start-up routine that fills slibTheData.

#include "SupportLib/ClassicEvents.h"
#include "toolbox/CarbonEvents.h"
#include "toolbox/QuickDraw.h"
#include "toolbox/Windows.h"

// --- Routine slots ---------------------------------------------------------

using WindowDrawProcPtr = void (*)(WindowRef theWindow, EventRecord* theEvent);
using WindowHitProcPtr = void (*)(WindowRef theWindow, EventRecord* theEvent);
using WindowSaveProcPtr = void (*)(WindowRef theWindow, Boolean as);
using WindowCloseProcPtr = void (*)(WindowRef theWindow, Boolean kill);
using WindowKeyProcPtr = void (*)(WindowRef theWindow, EventRecord* theEvent);
using WindowEditProcPtr = Boolean (*)(WindowRef theWindow, EventRecord* theEvent,
                                      SInt16 editAction);
using WindowActivateProcPtr = void (*)(WindowRef theWindow);
using WindowDeactivateProcPtr = void (*)(WindowRef theWindow, Boolean switchOut);
using WindowSizeProcPtr = void (*)(WindowRef theWindow, EventRecord* theEvent, SInt16 how);
using WindowIdleProcPtr = void (*)(WindowRef theWindow, Boolean front);
using WindowAppleEventProcPtr = OSErr (*)(WindowRef theWindow, AppleEvent* theEvent);
using WindowGeneralProcPtr = void (*)(WindowRef theWindow, UInt16 selector, void* theData);
using WindowCommandProcPtr = void (*)(WindowRef theWindow, EventRef theEvent, void* userData,
                                      HICommand* theCommand);

// --- Records ---------------------------------------------------------------

// Undo state of one window; made zero-filled with every window.
struct UndoControl {
  SInt16 undoWhat;
  Handle undoData;
  SInt16 undoStrList;
  SInt16 undoIndex;
};
using UndoControlPtr = UndoControl*;
using UndoControlHandle = UndoControl**;

// One window's handlers and bookkeeping.
struct windowControl {
  UInt32 windowID;  // registry number, unique among application windows; 0 until given
  WindowDrawProcPtr drawMe;
  WindowHitProcPtr clickMe;
  WindowSaveProcPtr saveMe;
  WindowCloseProcPtr closeMe;
  WindowKeyProcPtr keyMe;
  WindowEditProcPtr editMe;
  WindowActivateProcPtr activateMe;
  WindowDeactivateProcPtr deactMe;
  WindowSizeProcPtr sizeMe;
  WindowIdleProcPtr idleMe;
  WindowAppleEventProcPtr appleEventMe;
  WindowGeneralProcPtr generalMe;
  WindowCommandProcPtr commandMe;
  Handle dataStore;   // the window kind's own data
  Handle dataStore2;  // a second block
  SInt32 helpHint;
  SInt32 lastID;
  Rect selectionRect;
  UInt16 currentAction;
  UndoControlHandle undoAction;
  Rect windowSizeBounds;
  Rect contentInset;
  Point contentOffset;
  SInt16 toolBarWide;
  UInt16 arrowAmount;
  UInt16 pageAmount;
  UInt32 maxContentHi;
  UInt32 maxContentWide;
  Handle auxControls;
  Boolean hasSelection;
  Boolean windowDirty;
  Handle windAlias;  // an alias of the window's file
  SInt16 refNum;
  Str63 windowName;
};
using windowControlPtr = windowControl*;
using windowControlHandle = windowControl**;

// The library's settings: the range of window kinds that count as the
// application's own.
struct SupportLibData {
  SInt16 windowKindRangeStart;
  SInt16 windowKindRangeEnd;
};

// The library's copy of its settings; 0..0 until the library's start-up
// routine fills it.
extern SupportLibData slibTheData;

// --- Default routines (each does nothing) --------------------------------

// The drawing, click and key routines of a window kind that gives none:
// each does nothing.
void supportGenericDrawProc(WindowRef theWindow, EventRecord* theEvent);
void supportGenericHitProc(WindowRef theWindow, EventRecord* theEvent);
void supportGenericKeyProc(WindowRef theWindow, EventRecord* theEvent);
// Returns false: no edit action is carried out.
Boolean supportGenericEditProc(WindowRef theWindow, EventRecord* theEvent, SInt16 editAction);
void supportGenericActProc(WindowRef theWindow);
void supportGenericDeActProc(WindowRef theWindow, Boolean switchOut);
void supportGenericSizeProc(WindowRef theWindow, EventRecord* theEvent, SInt16 how);
void supportGenericSaveProc(WindowRef theWindow, Boolean as);
void supportGenericCloseProc(WindowRef theWindow, Boolean kill);
void supportGenericIdleProc(WindowRef theWindow, Boolean front);
// Returns noErr.
OSErr supportGenericAppleEventProc(WindowRef theWindow, AppleEvent* theEvent);
void supportGenericGeneralProc(WindowRef theWindow, UInt16 selector, void* theData);
// Returns null: no module answers.
Handle supportGenericXModCall(SInt16 Action, WindowRef theWindow, Handle data);

// --- Record and registry ---------------------------------------------------

// Replaces the twelve handler slots of the window's record (reached through
// its reference constant as a Handle) with the routines given, in this
// parameter order; commandMe keeps its routine. Nothing for a window without
// a record.
void FocusWindow(WindowRef theWindow, WindowDrawProcPtr newDraw, WindowHitProcPtr newHit,
                 WindowKeyProcPtr newKey, WindowEditProcPtr newEdit, WindowActivateProcPtr newActiv,
                 WindowDeactivateProcPtr newDeact, WindowSizeProcPtr newSize,
                 WindowSaveProcPtr newSave, WindowCloseProcPtr newClose, WindowIdleProcPtr newIdle,
                 WindowAppleEventProcPtr newAE, WindowGeneralProcPtr newGeneral);

// Gives the window (whose record is reached as a Handle) a registry number:
// the tick count's low 15 bits plus 1, counted up past every number an
// application window already carries, stored in windowID. Nothing for a
// window without a record.
void AddWindowID(WindowRef theWindow);

// True when some application window (IsAppWindow) carries `theID`.
Boolean idDuped(UInt32 theID);

// False for null; otherwise whether the window's kind lies within
// slibTheData's range, both ends included.
Boolean IsAppWindow(WindowRef theW);

// The five event handlers every window kind installs on its window.
struct slibWindowKindHandlers {
  EventHandlerProcPtr drawContent;    // 'wind' draw content
  EventHandlerProcPtr contentClick;   // 'wind' handle content click
  EventHandlerProcPtr stateChange;    // 'wind' activated and deactivated
  EventHandlerProcPtr boundsChanged;  // 'wind' bounds changed
  EventHandlerProcPtr closeRequest;   // 'wind' close
};

// Installs a window kind's handlers on the window's event target in the
// order above, each with the window as its user data, then the standard
// window handler. Returns the status of that last step.
OSStatus slibInstallWindowKindHandlers(WindowRef theWindow, const slibWindowKindHandlers& handlers);

// --- Lookup and bringing to the front ---------------------------------------

// The first window in list order (front to back, hidden ones included) of
// kind `wKind`; null when there is none.
WindowRef FindWindowByKind(short wKind);

// The first window in list order whose title equals `theName`, ignoring
// letter case and accents; null when there is none.
WindowRef FindWindowByName(ConstStr255Param theName);

// Find the window as above; when there is one, show it if hidden, select it
// and make its port current (the previous port is not restored).
void WindowToFrontByKind(short kind);
void WindowToFrontByName(ConstStr255Param name);

// The window's control whose identifier is (theSig, theNum); null when it
// has none.
ControlRef SnatchCRef(WindowRef theWindow, OSType theSig, SInt32 theNum);

// When the window is visible, marks its whole content as needing to be
// redrawn, which brings it a draw-content event; a hidden window is left
// alone.
void ZapPort(WindowRef thePort);

// --- Appearance and settings ------------------------------------------------

// Adds (toMetal) or removes the brushed-metal attribute.
void MakeWindowMetal(WindowRef theWindow, Boolean toMetal);

// For every window of kind WindowKind, in list order: toMetal removes the
// metal attribute and false adds it, the reverse of MakeWindowMetal.
void MakeAllWindowsMetal(short WindowKind, Boolean toMetal);

// Hooks for keeping a window's settings; they save and restore nothing and
// their results mean nothing.
OSErr slibSaveWindowPrefs(WindowRef theWindow, Handle putItHere, long* sizeOfPrefs);
OSErr slibRestoreWindowPrefs(WindowRef theWindow, Ptr thePrefs, long theSize);
