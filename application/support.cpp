/*
 * Implements the interaction helpers declared in support.h on top of QuickDraw, the Dialog and
 * Menu managers and the window list. The drag and target-tracking loops draw in XOR with a black
 * pen from BlackPen, so drawing any outline a second time erases it, and each loop polls
 * TrackMouseLocation until the button is released. MySpinCursor advances the spinner state pSpin,
 * which NextSpinCursor only reads. The window helpers find a window by kind or by a title from the
 * window menu, then show it, select it and make its port current.
 */
#include "support.h"

#include <cstring>

#include "QuillbyWindow.h"
#include "SupportFiles/FileTracker.h"
#include "SupportLib/LibraryStart.h"
#include "SupportLib/WindowControl.h"
#include "toolbox/CarbonEvents.h"
#include "toolbox/QDCursors.h"
#include "toolbox/QDText.h"
#include "toolbox/Resources.h"
#include "toolbox/Text.h"

namespace {

// The spinner's only state: the cursor it shows next.
struct SpinState {
  // Starting at the first cursor means the first MySpinCursor call shows 134.
  SInt16 cID = kFirstSpinCursor;
};
SpinState pSpin;

// The library's black pen pattern, or the standard black while the library
// has not set its patterns (this program never starts the library, and an
// all-clear pattern would draw nothing at all).
Pattern BlackPen() {
  static const Pattern kClear = {};
  if (std::memcmp(&gBlackPat, &kClear, sizeof kClear) != 0) return gBlackPat;
  Pattern black;
  GetQDGlobalsBlack(&black);
  return black;
}

// Moves by whole offsets without resizing, vertically first; a rect taller than the limits ends
// flush with the bottom. For example, with limits top 0 and bottom 100, a rect spanning 90 to 120
// is offset by -20 to span 70 to 100.
void PushInside(Rect* r, const Rect& limits) {
  if (r->top < limits.top) OffsetRect(r, 0, SInt16(limits.top - r->top));
  if (r->bottom > limits.bottom) OffsetRect(r, 0, SInt16(limits.bottom - r->bottom));
  if (r->left < limits.left) OffsetRect(r, SInt16(limits.left - r->left), 0);
  if (r->right > limits.right) OffsetRect(r, SInt16(limits.right - r->right), 0);
}

bool SameText(ConstStr255Param a, ConstStr255Param b) {
  return EqualString(a, b, /*caseSensitive=*/false, /*diacSensitive=*/false);
}

}  // namespace

void myDragRect(WindowRef, Rect* plotR, const Rect* inSide, SInt16 constrain, DragCallbackProcPtr) {
  const Rect limits = *inSide;
  const Pattern black = BlackPen();
  PenPat(&black);
  PenMode(patXor);
  Point last;
  GetMouse(&last);
  // Draws the outline once before tracking; every later move erases it with one frame and redraws
  // it with another, and the frame after the loop erases it for good.
  FrameRect(plotR);
  for (;;) {
    Point where;
    MouseTrackingResult result = 0;
    // A tracking error ends the drag with plotR where it was last placed.
    if (TrackMouseLocation(nullptr, &where, &result) != noErr) break;
    // Deltas are taken from the last accepted point, so motion outside the limits is not lost:
    // leaving and coming back 30 pixels to the right moves the outline 30 at once.
    if (PtInRect(where, &limits) && (where.h != last.h || where.v != last.v)) {
      FrameRect(plotR);
      const SInt16 dh = SInt16(where.h - last.h), dv = SInt16(where.v - last.v);
      switch (constrain) {
        case kDragFree:
          OffsetRect(plotR, dh, dv);
          break;
        case kDragHorizontal:
          OffsetRect(plotR, dh, 0);
          break;
        case kDragVertical:
          OffsetRect(plotR, 0, dv);
          break;
        default:
          break;
      }
      PushInside(plotR, limits);
      last = where;
      FrameRect(plotR);
    }
    // The release is tested after moving, so the position at release still counts.
    if (result == kMouseTrackingMouseReleased) break;
  }
  FrameRect(plotR);
  // Leaves a black pattern and copy mode rather than the pen state from before the drag.
  PenPat(&black);
  PenMode(patCopy);
}

void DragABM(WindowRef theWindow, Rect* tempRect) {
  Rect bounds;
  GetPortBounds(GetWindowPort(theWindow), &bounds);
  myDragRect(theWindow, tempRect, &bounds, kDragFree, nullptr);
}

SInt16 TrackHighlighted(const Rect* startRect, const Rect* targetRects, SInt16 rectCount) {
  // A null array is treated as zero targets, so it is never read and frame(-1) draws nothing.
  if (!targetRects) rectCount = 0;
  PenState saved;
  GetPenState(&saved);
  const Pattern black = BlackPen();
  PenPat(&black);
  PenMode(patXor);
  PenSize(2, 2);
  InvertRect(startRect);
  SInt16 framed = -1;
  auto frame = [&](SInt16 index) {
    if (index >= 0) FrameRect(&targetRects[index]);
  };
  for (;;) {
    Point where;
    MouseTrackingResult result = 0;
    if (TrackMouseLocation(nullptr, &where, &result) != noErr) break;
    SInt16 under = -1;
    // When targets overlap, the lowest index under the pointer wins.
    for (SInt16 i = 0; i < rectCount && under < 0; ++i)
      if (PtInRect(where, &targetRects[i])) under = i;
    // Only a change of target redraws: the old frame is erased in XOR, the new one drawn, and -1
    // on either side draws nothing.
    if (under != framed) {
      frame(framed);
      frame(under);
      framed = under;
    }
    if (result == kMouseTrackingMouseReleased) break;
  }
  frame(framed);
  InvertRect(startRect);
  SetPenState(&saved);
  return framed;
}

void FPNLnewInvertRect(const Rect* theRect, Boolean downOr) {
  Rect face = *theRect;
  // The one-pixel inset keeps the button's border still while its face shifts.
  InsetRect(&face, 1, 1);
  const SInt16 step = downOr ? 1 : -1;
  ScrollRect(&face, step, step, nullptr);
}

SInt16 Question(SInt16 resID, SInt16 index, SInt16 index2, SInt16 index3, SInt16 index4) {
  Str255 texts[4];
  const SInt16 indices[4] = {index, index2, index3, index4};
  for (int i = 0; i < 4; ++i) {
    // Each text starts empty; the first entry is always fetched, the others only when their index
    // is not 0.
    texts[i][0] = 0;
    if (i == 0 || indices[i] != 0) GetIndString(texts[i], resID, indices[i]);
  }
  ParamText(texts[0], texts[1], texts[2], texts[3]);
  return Alert(128, nullptr);
}

DialogRef CommonDStart(SInt16 DNumber, SInt16 set1, SInt16 set2) {
  DialogRef dialog = GetNewDialog(DNumber, nullptr, reinterpret_cast<WindowRef>(-1));
  if (!dialog) return nullptr;
  // Items given as 0, or items without a control, are skipped.
  for (SInt16 item : {set1, set2})
    if (item != 0)
      if (ControlHandle control = SnatchHandle(dialog, item)) SetControlValue(control, 1);
  SetDialogDefaultItem(dialog, 1);
  SetDialogCancelItem(dialog, 2);
  return dialog;
}

void SetStdDialogTracks(DialogRef dialog) {
  SetDialogDefaultItem(dialog, 1);
  SetDialogCancelItem(dialog, 2);
  SetDialogTracksCursor(dialog, true);
}

void MySpinCursor() {
  if (CursHandle cursor = GetCursor(pSpin.cID)) SetCursor(*cursor);
  // Advances even when GetCursor finds nothing, so the sequence wraps from 138 back to 134.
  pSpin.cID = pSpin.cID >= kLastSpinCursor ? kFirstSpinCursor : SInt16(pSpin.cID + 1);
}

SInt16 NextSpinCursor() {
  return pSpin.cID;
}

void WindowToFrontByNumber(short, short kind) {
  if (kind == 0) return;
  WindowRef window = FindWindowByKind(kind);
  if (!window) return;
  if (!IsWindowVisible(window)) ShowWindow(window);
  SelectWindow(window);
  SetPortWindowPort(window);
}

WindowRef BringWindowUp(short itemis) {
  MenuRef menu = GetMenuHandle(kQuillbyWindowMenuID);
  Str255 wanted;
  wanted[0] = 0;
  // Without the menu, the condition in the loop never matches and the result is null.
  if (menu) GetMenuItemText(menu, MenuItemIndex(itemis), wanted);
  // Walks the window list from the front, so the first matching window wins.
  for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
    Str255 title;
    GetWTitle(window, title);
    if (menu && SameText(title, wanted)) {
      if (!IsWindowVisible(window)) ShowWindow(window);
      SelectWindow(window);
      SetPortWindowPort(window);
      return window;
    }
  }
  return nullptr;
}

Boolean CheckInstalled(ConstStr255Param fred) {
  MenuRef menu = GetMenuHandle(kQuillbyInstalledMenuID);
  if (!menu || !fred) return false;
  for (UInt16 item = 1; item <= CountMenuItems(menu); ++item) {
    Str255 text;
    GetMenuItemText(menu, item, text);
    if (SameText(text, fred)) return true;
  }
  return false;
}

Boolean IsEDLWindow(WindowRef theWindow) {
  if (!theWindow) return false;
  const short kind = GetWindowKind(theWindow);
  return kind >= 500 && kind <= 502;
}

SInt16 CountCStr(const char* theString) {
  if (!theString) return 0;
  SInt16 count = 0;
  while (theString[count] != 0) ++count;
  return count;
}

SInt16 CountRowssp(ListHandle theList) {
  // Returns 0 before stepping when the list has no rows or no columns.
  if (!theList || (*theList)->dataBounds.bottom <= 0 || (*theList)->dataBounds.right <= 0) return 0;
  Cell cell{0, 0};
  SInt16 rows = 1;
  while (LNextCell(false, true, &cell, theList)) ++rows;
  return rows;
}

void DrawDBnum(SInt32 theNum) {
  Str255 text;
  NumToString(theNum, text);
  const Rect area{0, 0, 50, 100};
  EraseRect(&area);
  MoveTo(5, 30);
  DrawString(text);
}

intptr_t QuillbyWindowOpenFile() {
  FileTrackerPtr tracker = NewClearFileTracker();
  if (!tracker) return memFullErr;
  const OSErr status = SimpleGetFile(tracker);
  if (status != noErr) {
    DisposeFileTracker(tracker);
    return status;
  }
  // The colouring window neither reads the file nor keeps the tracker.
  WindowRef window = CreateOrShowQuillbyWIND(tracker, true, true);
  // The tracker is disposed of whether or not a window was made; a null window is returned as 0.
  DisposeFileTracker(tracker);
  return reinterpret_cast<intptr_t>(window);
}

void SayAEWaiting() {}

void ClipWindow(WindowRef, RgnHandle) {}

void NilDItem(DialogRef, SInt16) {}
