#pragma once
// The dialog record and the Dialog Manager's process-wide state, shared by
// the files of the manager and its tests.

#include <string>
#include <vector>

#include "dialogs/DialogTemplates.h"
#include "toolbox/Dialogs.h"

struct DialogItemRecord {
  dialogs::ItemTemplate spec;    // kind, rectangle, text as given (with ^0..^3), resource
  ControlRef control = nullptr;  // the control showing the item (a user pane for user items)
  UserItemUPP proc = nullptr;    // a user item's drawing procedure
};

struct OpaqueDialogPtr {
  WindowRef window = nullptr;
  std::vector<DialogItemRecord> items;
  DialogItemIndex defaultItem = 0;
  DialogItemIndex cancelItem = 0;
  bool tracksCursor = false;
  DialogItemIndex hit = 0;  // set by a click on an enabled item while ModalDialog runs
  SInt16 iconID = -1;       // an alert's icon, drawn at (10, 20, 42, 52); -1 for none
};

namespace dialogs {

// Ended with the toolbox: the records of dialogs still live are freed; their
// windows and controls end with the window list and the controls' registry.
struct DialogState {
  DialogState() = default;
  DialogState(const DialogState&) = delete;
  DialogState& operator=(const DialogState&) = delete;
  ~DialogState();

  std::vector<DialogRef> dialogs;  // every live dialog
  std::string params[4];           // the texts of ^0 to ^3
};

DialogState& State();

// A new dialog made from decoded items; null when no window can be made.
DialogRef MakeDialog(const Rect& bounds, ConstStr255Param title, bool visible, SInt16 procID,
                     bool goAway, SInt32 refCon, const std::vector<ItemTemplate>& items);

// The text with ^0..^3 replaced by the ParamText texts, cut to 255 bytes.
std::string Substitute(const std::string& text);

// Runs an alert made from its template and items with `iconID` (-1: none);
// the item chosen, or -1 when the alert cannot be made.
DialogItemIndex RunAlert(const AlertTemplate& alert, const std::vector<ItemTemplate>& items,
                         SInt16 iconID);

}  // namespace dialogs
