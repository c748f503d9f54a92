// The modal loop: host input is taken from the one queue every loop shares,
// keys that answer the dialog are caught before the window sees them, and
// presses in other windows are refused.
#include <algorithm>

#include "dialogs/DialogInternals.h"
#include "events/EventLoopHooks.h"
#include "toolbox/Text.h"
#include "windows/WindowInternals.h"

namespace {

constexpr int kWaitMs = 100;

bool IsLiveDialog(DialogRef dialog) {
  const auto& live = dialogs::State().dialogs;
  return std::find(live.begin(), live.end(), dialog) != live.end();
}

bool Enabled(DialogRef dialog, DialogItemIndex item) {
  return item >= 1 && size_t(item) <= dialog->items.size() &&
         !dialog->items[size_t(item) - 1].spec.disabled;
}

// What answers the dialog when no more input can come.
DialogItemIndex LastResort(DialogRef dialog) {
  if (dialog->cancelItem) return dialog->cancelItem;
  if (dialog->defaultItem) return dialog->defaultItem;
  return dialog->items.empty() ? 0 : 1;
}

// The item a key answers, or 0 when the key is the dialog's to type.
DialogItemIndex ItemForKey(DialogRef dialog, const HostEvent& key) {
  const bool control = (key.modifiers & kHostModCtrl) != 0;
  if (key.keyCode == kHostKeyReturn || key.keyCode == kHostKeyEnter)
    return Enabled(dialog, dialog->defaultItem) ? dialog->defaultItem : 0;
  if (key.keyCode == kHostKeyEscape || (control && (key.character == U'.' || key.keyCode == '.')))
    return Enabled(dialog, dialog->cancelItem) ? dialog->cancelItem : 0;
  return 0;
}

}  // namespace

void ModalDialog(ModalFilterUPP, DialogItemIndex* itemHit) {
  DialogRef dialog = GetDialogFromWindow(FrontWindow());
  if (itemHit) *itemHit = 0;
  if (!dialog) return;
  dialog->hit = 0;
  while (dialog->hit == 0) {
    // A modal loop is a loop of its own: windows are brought up to date here
    // even when the dialog was opened from inside an event handler.
    UpdateWindows();
    Host* host = GetHost();
    HostEvent event;
    if (!host || !TakeHostEvent(&event, kWaitMs)) {
      if (!host || !host->IsInteractive()) dialog->hit = LastResort(dialog);
      continue;
    }
    WindowRef target = windows::FindByHostWindow(event.window);
    switch (event.kind) {
      case HostEventKind::keyDown: {
        const DialogItemIndex answer = ItemForKey(dialog, event);
        if (answer) {
          dialog->hit = answer;
          continue;
        }
        if (event.modifiers & kHostModCtrl) continue;  // no menu commands while modal
        event.window = dialog->window->hostWindow;     // typing goes to the dialog
        break;
      }
      case HostEventKind::mouseDown:
      case HostEventKind::closeRequested:
      case HostEventKind::quitRequested:
        if (target != dialog->window || event.kind != HostEventKind::mouseDown) continue;
        break;
      default:
        break;
    }
    DispatchHostEvent(event);
    if (!IsLiveDialog(dialog)) return;  // a handler closed it
  }
  if (itemHit) *itemHit = dialog->hit;
  dialog->hit = 0;
}
