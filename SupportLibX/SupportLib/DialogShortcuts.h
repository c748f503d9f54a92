#pragma once
// Two dialog-item shortcuts: giving a user item its drawing procedure and
// toggling a check box.

#include "toolbox/Dialogs.h"

// Keeps item itemNum's kind and rectangle and makes theProc its drawing
// procedure. Note the order: item number first, dialog last.
void SetUserItem(SInt16 itemNum, UserItemUPP theProc, DialogRef theDialog);

// Sets the item's control value to 1 when its low 8 bits are 0, else to 0.
// An item without a control is left alone.
void ToggleDlogCheck(DialogRef tdial, SInt16 itemNum);
