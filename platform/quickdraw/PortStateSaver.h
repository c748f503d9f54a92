#pragma once
// The one way the platform saves and restores drawing state: a scoped saver
// that makes a port current and, when it goes, puts back the port's pen,
// colours, patterns, text settings and clip region, and the port and device
// that were current before. Whoever changes drawing state "and restores it"
// holds one of these; nobody writes the save and restore pair by hand.

#include "toolbox/QDOffscreen.h"
#include "toolbox/QuickDraw.h"

namespace qd {

class PortStateSaver {
 public:
  // Saves the current port and device and the state of `port` (null: the
  // current port), then makes `port` current; an off-screen world's own
  // device comes with it.
  explicit PortStateSaver(CGrafPtr port);
  ~PortStateSaver();
  PortStateSaver(const PortStateSaver&) = delete;
  PortStateSaver& operator=(const PortStateSaver&) = delete;

  // Limits drawing to `r` (local) within the clip region the port had.
  void ClipTo(const Rect& r);

 private:
  CGrafPtr mPort = nullptr;
  CGrafPtr mSavedPort = nullptr;
  GDHandle mSavedDevice = nullptr;
  PenState mPen{};
  RGBColor mFore{};
  RGBColor mBack{};
  SInt32 mForeIndex = 0;
  SInt32 mBackIndex = 0;
  Pattern mBackPattern{};
  Pattern mFillPattern{};
  short mFont = 0;
  Style mFace = 0;
  short mMode = 0;
  short mSize = 0;
  RgnHandle mClip = nullptr;
};

}  // namespace qd
