/*
 * Two dialog shortcuts: one installs a drawing procedure in place of a user item's handle, and the
 * other flips a control's value between 1 and 0.
 */
#include "SupportLib/DialogShortcuts.h"

#include "SupportLib/LibraryStart.h"

void SetUserItem(SInt16 itemNum, UserItemUPP theProc, DialogRef theDialog) {
  DialogItemType kind = 0;
  Handle item = nullptr;
  Rect box;
  // Kind and box are read first so SetDialogItem can write them back unchanged, replacing only the
  // handle.
  GetDialogItem(theDialog, itemNum, &kind, &item, &box);
  SetDialogItem(theDialog, itemNum, kind, reinterpret_cast<Handle>(theProc), &box);
}

void ToggleDlogCheck(DialogRef tdial, SInt16 itemNum) {
  ControlHandle control = SnatchHandle(tdial, itemNum);
  if (!control) return;
  SetControlValue(control, (GetControlValue(control) & 0xFF) == 0 ? 1 : 0);
}
