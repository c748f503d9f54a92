// Alerts: a dialog made from an alert template, centred on the main screen,
// run modally and closed again.
#include <algorithm>
#include <cstring>
#include <optional>

#include "dialogs/DialogInternals.h"
#include "toolbox/Memory.h"
#include "toolbox/QDOffscreen.h"
#include "toolbox/Resources.h"

namespace dialogs {

// Centres the alert across the main screen with a third of the spare height above it: a 300-by-150
// alert on a 1024-by-768 screen lands at left 362, top 206. Without a main device the template's
// own bounds are used.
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
  // -1 reports that no dialog could be made.
  if (!dialog) return -1;
  dialog->iconID = iconID;
  // The first stage names the default button; the other of items 1 and 2,
  // when it is a button, cancels.
  const DialogItemIndex defaultItem = (alert.stages & 0x8) ? 2 : 1;
  const DialogItemIndex otherItem = defaultItem == 1 ? 2 : 1;
  // Item numbers past the list are skipped, so an alert with a single item gets no cancel item.
  if (size_t(defaultItem) <= items.size()) SetDialogDefaultItem(dialog, defaultItem);
  // Item numbers start at 1, hence the index otherItem - 1.
  if (size_t(otherItem) <= items.size() && items[size_t(otherItem) - 1].type == ctrlItem + btnCtrl)
    SetDialogCancelItem(dialog, otherItem);
  SelectWindow(dialog->window);
  DialogItemIndex chosen = 0;
  // Waits until ModalDialog sets chosen; the dialog is disposed before that number is returned.
  ModalDialog(nullptr, &chosen);
  DisposeDialog(dialog);
  return chosen;
}

}  // namespace dialogs

namespace {

// The decoded items of 'DITL' `itemsID`, or nothing.
std::optional<std::vector<dialogs::ItemTemplate>> LoadItems(SInt16 itemsID) {
  Handle list = GetResource('DITL', itemsID);
  // A missing resource, or one with no data, gives nothing, as does a list that ParseItemList
  // rejects.
  if (!list || !*list) return std::nullopt;
  return dialogs::ParseItemList(reinterpret_cast<const UInt8*>(*list), size_t(GetHandleSize(list)));
}

// Loads the alert template and its item list and runs them; any missing or unreadable resource
// gives -1.
DialogItemIndex AlertWithIcon(SInt16 alertID, SInt16 iconID) {
  Handle alert = GetResource('ALRT', alertID);
  if (!alert || !*alert) return -1;
  auto parsed = dialogs::ParseAlertTemplate(reinterpret_cast<const UInt8*>(*alert),
                                            size_t(GetHandleSize(alert)));
  if (!parsed) return -1;
  auto items = LoadItems(parsed->itemsID);
  if (!items) return -1;
  return dialogs::RunAlert(*parsed, *items, iconID);
}

}  // namespace

DialogRef GetNewDialog(SInt16 dialogID, void*, WindowRef) {
  Handle resource = GetResource('DLOG', dialogID);
  if (!resource || !*resource) return nullptr;
  auto parsed = dialogs::ParseDialogTemplate(reinterpret_cast<const UInt8*>(*resource),
                                             size_t(GetHandleSize(resource)));
  if (!parsed) return nullptr;
  auto items = LoadItems(parsed->itemsID);
  if (!items) return nullptr;
  Str255 title;
  // The template title is cut to 255 bytes to fit a Pascal string.
  title[0] = UInt8(std::min<size_t>(parsed->title.size(), 255));
  std::memcpy(title + 1, parsed->title.data(), title[0]);
  DialogRef dialog = dialogs::MakeDialog(parsed->bounds, title, parsed->visible, parsed->procID,
                                         parsed->goAway, parsed->refCon, *items);
  // A visible dialog is brought to the front.
  if (dialog && parsed->visible) SelectWindow(dialog->window);
  return dialog;
}

DialogItemIndex Alert(SInt16 alertID, ModalFilterUPP) {
  // An icon ID of -1 makes DrawContent draw no icon.
  return AlertWithIcon(alertID, -1);
}

DialogItemIndex StopAlert(SInt16 alertID, ModalFilterUPP) {
  return AlertWithIcon(alertID, kStopIcon);
}

DialogItemIndex NoteAlert(SInt16 alertID, ModalFilterUPP) {
  return AlertWithIcon(alertID, kNoteIcon);
}

DialogItemIndex CautionAlert(SInt16 alertID, ModalFilterUPP) {
  return AlertWithIcon(alertID, kCautionIcon);
}
