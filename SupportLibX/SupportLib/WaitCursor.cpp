/*
 * Shows cursor resource 4. The scoped object first copies the cursor on screen, if there is one,
 * then shows the watch, and puts that copy back when it is destroyed.
 */
#include "SupportLib/WaitCursor.h"

void WaitCursor() {
  CursHandle watch = GetCursor(4);
  if (watch && *watch) SetCursor(*watch);
}

slibWatchCursor::slibWatchCursor() {
  if (const Cursor* shown = QDCurrentCursor()) {
    mSaved = *shown;
    mHadCursor = true;
  }
  WaitCursor();
}

slibWatchCursor::~slibWatchCursor() {
  if (mHadCursor) SetCursor(&mSaved);
}
