#pragma once
// The application's interaction helpers: dragging a rectangle outline within
// limits, tracking toward target rectangles, a pressed button face, a
// question alert from a string list, dialog set-up with standard buttons, a
// spinning busy cursor, bringing windows up by kind or by the title chosen in
// the window menu, and small counting and debugging helpers.
//
// Resources used (the application's resource file): alert 128 (four
// parameter texts ^0-^3, OK item 1 and Cancel item 2) and cursors 134 to 138.

#include "SupportLib/ClassicEvents.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Lists.h"
#include "toolbox/Menus.h"
#include "toolbox/Windows.h"

// The menu BringWindowUp reads titles from and the menu CheckInstalled
// examines; the application keeps them under these numbers when it has them.
inline constexpr MenuID kQuillbyWindowMenuID = 300;
inline constexpr MenuID kQuillbyInstalledMenuID = 301;

// The first and last cursor of the busy spinner.
inline constexpr SInt16 kFirstSpinCursor = 134;
inline constexpr SInt16 kLastSpinCursor = 138;

// Drag constraints of myDragRect.
enum : SInt16 { kDragFree = 0, kDragHorizontal = 1, kDragVertical = 2 };

using DragCallbackProcPtr = void (*)(Rect* plotR);

// Drags the outline of *plotR with the mouse until the button is released,
// in XOR so that it leaves no trace: the outline follows the mouse by both
// coordinates (kDragFree), only horizontally or only vertically, or not at
// all for other codes, and is pushed back inside *inSide (flush with the
// limit it meets). Mouse positions outside the limits are ignored. *plotR
// keeps its final place; the pen ends solid black in copy mode. dragP is
// not called.
void myDragRect(WindowRef theWindow, Rect* plotR, const Rect* inSide, SInt16 constrain,
                DragCallbackProcPtr dragP);

// myDragRect within the window's port bounds, free.
void DragABM(WindowRef theWindow, Rect* tempRect);

// Inverts startRect and follows the mouse until the button is released,
// framing (in XOR, 2 pixels wide) the target rectangle under the pointer;
// startRect is inverted back at the end. The index (from 0) of the target
// under the pointer at release, or -1 when there is none (and always -1 for
// no targets).
SInt16 TrackHighlighted(const Rect* startRect, const Rect* targetRects, SInt16 rectCount);

// Shifts the pixels inside theRect (less its outer ring) one pixel down and
// right when downOr, up and left otherwise: a button face pressed and
// released.
void FPNLnewInvertRect(const Rect* theRect, Boolean downOr);

// Sets ^0 to entry `index` of string list resID and ^1 to ^3 to entries
// index2 to index4 (empty for 0), shows alert 128 and gives the item chosen.
SInt16 Question(SInt16 resID, SInt16 index, SInt16 index2, SInt16 index3, SInt16 index4);

// Dialog DNumber in front with the controls of items set1 and set2 (when not
// 0) set to 1, item 1 the default and item 2 the cancel button; null, with
// nothing else done, when the dialog cannot be made.
DialogRef CommonDStart(SInt16 DNumber, SInt16 set1, SInt16 set2);

// Item 1 default, item 2 cancel, and the dialog tracks the cursor.
void SetStdDialogTracks(DialogRef dialog);

// Shows the next cursor of the spinner, 134, 135 ... 138, then 134 again. A
// missing cursor resource is not shown (the turn still advances).
void MySpinCursor();

// The cursor MySpinCursor shows next (for tests and demonstrations).
SInt16 NextSpinCursor();

// Shows, selects and makes current the first window of `kind` (0: none).
void WindowToFrontByNumber(short which, short kind);

// The first window whose title is item `itemis` of the window menu (case
// and accents aside), shown, selected and made current; null when none is.
WindowRef BringWindowUp(short itemis);

// True when some item of the installed-items menu reads `fred` (case and
// accents aside).
Boolean CheckInstalled(ConstStr255Param fred);

// True for windows of kinds 500, 501 and 502.
Boolean IsEDLWindow(WindowRef theWindow);

// The bytes before the terminating zero (0 for null).
SInt16 CountCStr(const char* theString);

// The number of rows of the list, found by stepping down its first column
// from cell (0, 0); 0 for an empty list or none.
SInt16 CountRowssp(ListHandle theList);

// Draws theNum in decimal at (5, 30) after erasing (0, 0, 50, 100) of the
// current port.
void DrawDBnum(SInt32 theNum);

// Asks for a file to open and opens a further visible colouring window for
// it (the file is not read). The window as a pointer-sized number, or the
// dialog's status when it gives none, or memFullErr (-108) when no tracker
// can be made.
intptr_t QuillbyWindowOpenFile();

// Hooks that do nothing.
void SayAEWaiting();
void ClipWindow(WindowRef theWindow, RgnHandle theRgn);
void NilDItem(DialogRef theDialog, SInt16 itemNo);
