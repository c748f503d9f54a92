#pragma once
// The busy cursor shown while the library moves many bytes.

#include "toolbox/QDCursors.h"

// Makes the wristwatch (cursor resource 4) the current cursor; does nothing
// when that cursor cannot be had. Putting another cursor back is the caller's.
void WaitCursor();

// Shows the watch for its lifetime and puts back the cursor shown before.
class slibWatchCursor {
 public:
  slibWatchCursor();
  ~slibWatchCursor();
  slibWatchCursor(const slibWatchCursor&) = delete;
  slibWatchCursor& operator=(const slibWatchCursor&) = delete;

 private:
  Cursor mSaved{};
  bool mHadCursor = false;
};
