#pragma once
// Cursors: the 16 by 16 one-bit cursor record, the current cursor, and how
// the host layer learns which cursor to show.
//
// SetCursor copies the record, so the caller's may go away. The arrow is the
// cursor at start and after InitCursor. Hiding nests: each HideCursor needs a
// ShowCursor. Left out: colour cursors (CCrsr), animated cursors, theme
// cursors, ObscureCursor's hiding until the mouse moves (it is ignored).

#include "toolbox/Types.h"

using Bits16 = SInt16[16];

// data 1 mask 1 black, data 0 mask 1 white, data 0 mask 0 transparent,
// data 1 mask 0 inverts what lies under it. Rows are 16-bit words, most
// significant bit leftmost; hotSpot is the pixel that points.
struct Cursor {
  Bits16 data;
  Bits16 mask;
  Point hotSpot;
};
using CursPtr = Cursor*;
using CursHandle = Cursor**;

enum : short { iBeamCursor = 1, crossCursor = 2, plusCursor = 3, watchCursor = 4 };

// Makes a copy of *crsr the current cursor; null does nothing.
void SetCursor(const Cursor* crsr);
// Makes the arrow current and the cursor visible (the hiding count 0).
void InitCursor();
void HideCursor();
void ShowCursor();  // never shows more than visible
void ObscureCursor();
// Copies the standard arrow into *arrow and returns arrow.
Cursor* GetQDGlobalsArrow(Cursor* arrow);
// The 'CURS' resource `cursorID` along the resource chain as a Cursor record
// (a handle the toolbox keeps for the process: do not dispose of it), or
// null when there is no such resource or it is shorter than 68 bytes. The
// system file holds iBeamCursor 1, crossCursor 2, plusCursor 3, watchCursor 4.
CursHandle GetCursor(short cursorID);

// --- For the host layer --------------------------------------------------------

// The cursor the host should show: null when it should show none (hidden),
// otherwise the current cursor (the arrow is GetQDGlobalsArrow's record).
const Cursor* QDCurrentCursor();
// True when the current cursor is the arrow (the host may use its own).
Boolean QDCursorIsArrow();
// Called after every change of the cursor or of its visibility; null removes
// it. The host layer installs one to update the machine's pointer at once.
using QDCursorChangedProcPtr = void (*)();
// Installs `proc` as the one routine told of cursor changes (null: none).
void QDSetCursorChangedProc(QDCursorChangedProcPtr proc);
