/*
 * Scrolls by having CopyBits copy a rectangle within the current port's own bitmap. Mouse tracking
 * shares one loop that polls TrackMouseLocation, flips the highlight on entering and on leaving
 * the area, and removes it at the end.
 */
#include "SupportLib/Scrolling.h"

#include "toolbox/CarbonEvents.h"

namespace {

// The tracking loop of TrackRect and TrackFakeButton: `invert` flips the
// highlight, `area` is where the pointer counts as inside.
template <typename Invert>
Boolean TrackArea(const Rect& area, Invert invert) {
  // `on` records whether the pointer is inside, with the highlight shown. `wasOff` keeps the
  // highlight from flipping again on each poll while the pointer stays inside.
  bool on = false;
  bool wasOff = true;
  for (;;) {
    Point where;
    MouseTrackingResult result = 0;
    // A tracking error ends the loop the same way a release does, and the highlight is still
    // removed.
    if (TrackMouseLocation(nullptr, &where, &result) != noErr) break;
    if (PtInRect(where, &area)) {
      on = true;
      if (wasOff) {
        invert();
        wasOff = false;
      }
    } else {
      if (on) invert();
      wasOff = true;
      on = false;
    }
    if (result == kMouseTrackingMouseReleased) break;
  }
  // Removing the highlight leaves the rectangle as it was found; `on` still reports whether the
  // release happened inside.
  if (on) invert();
  return on;
}

}  // namespace

void MyScrollRect(const Rect* theRect, SInt16 dH, SInt16 dV) {
  GrafPtr port = nullptr;
  GetPort(&port);
  if (!port) return;
  Rect destination = *theRect;
  OffsetRect(&destination, dH, dV);
  const BitMap* bits = GetPortBitMapForCopyBits(port);
  CopyBits(bits, bits, theRect, &destination, srcCopy, nullptr);
}

void MyScrollRectUp(const Rect* theRect) {
  MyScrollRect(theRect, 0, -1);
}

void MyScrollRectDown(const Rect* theRect) {
  MyScrollRect(theRect, 0, 1);
}

void MyScrollRectRight(const Rect* theRect) {
  MyScrollRect(theRect, 1, 0);
}

void MyScrollRectLeft(const Rect* theRect) {
  MyScrollRect(theRect, -1, 0);
}

Boolean TrackRect(const Rect* theRect) {
  const Rect area = *theRect;
  return TrackArea(area, [&area] { InvertRect(&area); });
}

Boolean TrackFakeButton(const Rect* theRect) {
  Rect area = *theRect;
  // The inset keeps the button's outline out of both the hit area and the inversion.
  InsetRect(&area, 1, 1);
  return TrackArea(area, [&area] { InvertRoundRect(&area, 16, 16); });
}
