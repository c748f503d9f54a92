#pragma once
// The Dialog Manager: dialogs and alerts built from item lists, on the
// Window Manager and the controls.
//
// A dialog is a window whose items are made from an item list ('DITL', the
// layout in dialogs/DialogTemplates.h): buttons and check boxes become push
// button and check box controls, static and edit text become text controls,
// user items become user panes drawn by the procedure set for them, icon
// items plot their 'ICON'. An item's handle (GetDialogItem) is its control
// for control and text items and its drawing procedure for user items.
//
// ModalDialog takes input from the same host as every other loop, so a
// dialog is a real window on the desktop: clicks in other windows are
// refused, Return and Enter choose the default item, Escape and Ctrl+. the
// cancel item. When no more input can come (a scripted host at the end of
// its script) it answers the cancel item, or the default item when there is
// no cancel item, so that it never waits forever.
//
// Static text shows ^0 to ^3 replaced by the texts of ParamText, as they are
// when the dialog is made.
//
// Not covered: modal filter procedures (they are accepted and not called),
// radio buttons (drawn as check boxes), resource controls and picture items
// (left blank), alert sounds, the I-beam cursor of SetDialogTracksCursor
// (the setting is kept), modeless dialog events (IsDialogEvent,
// DialogSelect).

#include "toolbox/Controls.h"
#include "toolbox/Windows.h"

struct OpaqueDialogPtr;
using DialogRef = OpaqueDialogPtr*;
using DialogPtr = DialogRef;
using DialogItemIndex = SInt16;
using DialogItemType = SInt16;

// Item kinds; add itemDisable for an item that does not answer clicks.
enum : DialogItemType {
  userItem = 0,
  ctrlItem = 4,
  btnCtrl = 0,
  chkCtrl = 1,
  radCtrl = 2,
  resCtrl = 3,
  statText = 8,
  editText = 16,
  iconItem = 32,
  picItem = 64,
  itemDisable = 128,
};

// Standard alert icons (the 'ICON' numbers of StopAlert, NoteAlert,
// CautionAlert).
enum : SInt16 { kStopIcon = 0, kNoteIcon = 1, kCautionIcon = 2 };

struct EventRecord;
using ModalFilterProcPtr = Boolean (*)(DialogRef theDialog, EventRecord* theEvent,
                                       DialogItemIndex* itemHit);
using ModalFilterUPP = ModalFilterProcPtr;
using UserItemProcPtr = void (*)(DialogRef theDialog, DialogItemIndex itemNo);
using UserItemUPP = UserItemProcPtr;

// A new dialog with the items of `items` (a handle holding a 'DITL'; the
// dialog keeps its own copy) at the global `boundsRect`. procID 1-3 gives a
// modal window, 5 a movable modal one, others a document window. Null for
// a bad item list or when no window can be made.
DialogRef NewDialog(void* dStorage, const Rect* boundsRect, ConstStr255Param title, Boolean visible,
                    SInt16 procID, WindowRef behind, Boolean goAwayFlag, SInt32 refCon,
                    Handle items);
// The dialog of 'DLOG' `dialogID` with its 'DITL'; null when either is
// missing or malformed.
DialogRef GetNewDialog(SInt16 dialogID, void* dStorage, WindowRef behind);
// Closes the dialog's window and frees the dialog; null does nothing.
void DisposeDialog(DialogRef theDialog);

// The dialog's window; null for anything but a live dialog.
WindowRef GetDialogWindow(DialogRef dialog);
// The content port of the dialog's window; null for anything but a live dialog.
CGrafPtr GetDialogPort(DialogRef dialog);
// The dialog whose window this is, or null.
DialogRef GetDialogFromWindow(WindowRef window);
// The number of the dialog's items; 0 for anything but a live dialog.
DialogItemIndex CountDITL(DialogRef theDialog);

// The item's kind, handle and rectangle; any output may be null. Zeros for
// an item the dialog does not have.
void GetDialogItem(DialogRef theDialog, DialogItemIndex itemNo, DialogItemType* itemType,
                   Handle* item, Rect* box);
// Sets the item's kind (only the disabled bit can change) and rectangle; for
// a user item `item` is its drawing procedure (null: none).
void SetDialogItem(DialogRef theDialog, DialogItemIndex itemNo, DialogItemType itemType,
                   Handle item, const Rect* box);
// The text of a text item or the title of a button, by the item's handle;
// empty for anything else.
void GetDialogItemText(Handle item, Str255 text);
void SetDialogItemText(Handle item, ConstStr255Param text);

// Return and Enter answer the default item, which is drawn with a ring;
// Escape and Ctrl+. the cancel item. 0 clears. paramErr for a null dialog,
// or an item it does not have.
OSErr SetDialogDefaultItem(DialogRef theDialog, DialogItemIndex newItem);
OSErr SetDialogCancelItem(DialogRef theDialog, DialogItemIndex newItem);
// Keeps the flag (the dialog sets no cursor either way); paramErr for a null
// dialog.
OSErr SetDialogTracksCursor(DialogRef theDialog, Boolean tracks);
// The default and the cancel item; 0 when none is set, and for anything but
// a live dialog.
DialogItemIndex GetDialogDefaultItem(DialogRef theDialog);
DialogItemIndex GetDialogCancelItem(DialogRef theDialog);

// Runs the front dialog until an enabled item is chosen and gives its
// number; 0 when there is no dialog in front.
void ModalDialog(ModalFilterUPP modalFilter, DialogItemIndex* itemHit);

// The texts that replace ^0 to ^3 in static text; null leaves one empty.
void ParamText(ConstStr255Param param0, ConstStr255Param param1, ConstStr255Param param2,
               ConstStr255Param param3);

// Shows alert `alertID` ('ALRT' and its 'DITL') in front, centred on the
// main screen, until an item is chosen; the item's number, or -1 when the
// alert cannot be made. Item 1 is the default button (item 2 when the
// first stage says so) and the other of the two, if a button, the cancel
// button. The three variants add the stop, note or caution icon.
DialogItemIndex Alert(SInt16 alertID, ModalFilterUPP modalFilter);
DialogItemIndex StopAlert(SInt16 alertID, ModalFilterUPP modalFilter);
DialogItemIndex NoteAlert(SInt16 alertID, ModalFilterUPP modalFilter);
DialogItemIndex CautionAlert(SInt16 alertID, ModalFilterUPP modalFilter);
