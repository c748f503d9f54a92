// Alerts: a dialog made from an alert template, centred on the main screen,
// run modally and closed again.
#include "dialogs/DialogInternals.h"
#include "toolbox/QDOffscreen.h"

namespace dialogs {

DialogItemIndex RunAlert(const AlertTemplate& alert, const std::vector<ItemTemplate>& items,
                         SInt16 iconID) {
  Rect bounds = alert.bounds;
  if (GDHandle screen = GetMainDevice()) {
    const Rect& s = (*screen)->gdRect;
    const SInt16 width = SInt16(bounds.right - bounds.left);
    const SInt16 height = SInt16(bounds.bottom - bounds.top);
    bounds.left = SInt16(s.left + (s.right - s.left - width) / 2);
    bounds.top = SInt16(s.top + (s.bottom - s.top - height) / 3);
    bounds.right = SInt16(bounds.left + width);
    bounds.bottom = SInt16(bounds.top + height);
  }
  DialogRef dialog = MakeDialog(bounds, nullptr, /*visible=*/true, /*procID=*/1,
                                /*goAway=*/false, 0, items);
  if (!dialog) return -1;
  dialog->iconID = iconID;
  // The first stage names the default button; the other of items 1 and 2,
  // when it is a button, cancels.
  const DialogItemIndex defaultItem = (alert.stages & 0x8) ? 2 : 1;
  const DialogItemIndex otherItem = defaultItem == 1 ? 2 : 1;
  if (size_t(defaultItem) <= items.size()) SetDialogDefaultItem(dialog, defaultItem);
  if (size_t(otherItem) <= items.size() && items[size_t(otherItem) - 1].type == ctrlItem + btnCtrl)
    SetDialogCancelItem(dialog, otherItem);
  SelectWindow(dialog->window);
  DialogItemIndex chosen = 0;
  ModalDialog(nullptr, &chosen);
  DisposeDialog(dialog);
  return chosen;
}

}  // namespace dialogs
