/*
 * Undoes what a run of QuillbyMain left, for tests. Each window is taken from the front of the
 * window list, its record freed according to its kind, and then the window is disposed of, until
 * the list is empty. The Quillby window's record is a nonrelocatable block, while the About
 * window's is a handle. Then the command handler, the menu bar and the interface file go.
 */
#include "QuillbyTesting.h"

#include "QuillbyStartup.h"
#include "QuillbyWindow.h"
#include "about.h"
#include "toolbox/Memory.h"
#include "toolbox/Menus.h"

namespace {

void FreeQuillbyRecord(WindowRef window) {
  windowControl* record = QuillbyRecord(window);
  if (!record) return;
  // The pictures are killed only when the data handle and its block both exist; the handles
  // themselves are disposed of either way.
  if (QuillbyWindData* data = QuillbyData(window)) {
    KillPicture(data->main);
    KillPicture(data->pal);
  }
  DisposeHandle(record->dataStore);
  DisposeHandle(reinterpret_cast<Handle>(record->undoAction));
  DisposePtr(reinterpret_cast<Ptr>(record));
}

void FreeAboutRecord(WindowRef window) {
  auto record = reinterpret_cast<windowControlHandle>(GetWRefCon(window));
  if (!record) return;
  DisposeHandle((*record)->dataStore);
  DisposeHandle(reinterpret_cast<Handle>((*record)->undoAction));
  DisposeHandle(reinterpret_cast<Handle>(record));
}

}  // namespace

void QuillbyTestingEndRun() {
  while (WindowRef window = GetWindowList()) {
    if (GetWindowKind(window) == kQuillbyWindowKind) FreeQuillbyRecord(window);
    if (GetWindowKind(window) == kAboutWindowKind) FreeAboutRecord(window);
    // Cleared before disposal so that the freed record can no longer be reached through the
    // window.
    SetWRefCon(window, 0);
    DisposeWindow(window);
  }
  QuillbyTestingRemoveCommandHandler();
  ClearMenuBar();
  DisposeNibReference(gNibRef);
  gNibRef = nullptr;
}
