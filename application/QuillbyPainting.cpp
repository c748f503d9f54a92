// Picking a colour from the colouring window's palette and painting strokes
// straight into its port.

#include "QuillbyPainting.h"

#include <cassert>

namespace {

constexpr UInt16 kBoxSide = 33;
constexpr short kPenSide = 4;
// The general request that stands for a click at the mouse.
constexpr UInt16 kGeneralClickSelector = 7;

}  // namespace

OSStatus QuillbyWindowClickCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                void* inUserData) {
  auto window = static_cast<WindowRef>(inUserData);
  GrafPtr savedPort = nullptr;
  GetPort(&savedPort);
  SetPortWindowPort(window);
  Point where = {0, 0};
  GetEventParameter(inEvent, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof where, nullptr,
                    &where);
  HitQuillbyWIND(window, &where);
  SetPort(savedPort);
  return CallNextEventHandler(inHandlerCallRef, inEvent);
}

void HitQuillbyWIND(WindowRef theWindow, Point* /*thePoint*/) {
  QuillbyWindData* data = QuillbyData(theWindow);
  if (!data) return;
  Point mouse;
  GetMouse(&mouse);
  // Every intermediate position of a drag is wanted, or the stroke would cut
  // corners.
  SetMouseCoalescingEnabled(false, nullptr);

  if (PtInRect(mouse, &data->colorBox)) {
    const UInt16 row = UInt16(UInt16(mouse.v - data->colorBox.top) / kBoxSide);
    const UInt16 column = UInt16(UInt16(mouse.h - data->colorBox.left) / kBoxSide);
    data->colorNow = UInt16(row * 3 + column);
  } else {
    assert(data->colorNow < kQuillbyColorCount && "the selected colour is a palette index");
    RGBForeColor(&theColors[data->colorNow]);
    PenSize(kPenSide, kPenSide);
    MoveTo(mouse.h, mouse.v);
    // The first step may be the release itself: a click paints one pen square.
    MouseTrackingResult result = kMouseTrackingMouseDragged;
    do {
      Point next = mouse;
      if (TrackMouseLocation(nullptr, &next, &result) != noErr) break;
      LineTo(next.h, next.v);
      MoveTo(next.h, next.v);
    } while (result != kMouseTrackingMouseReleased);
    PenSize(1, 1);
  }

  SetMouseCoalescingEnabled(true, nullptr);
  RGBForeColor(&theColors[kQuillbyBlack]);
}

void GenQuillbyWIND(WindowRef theWindow, UInt16 selector, void* /*theData*/) {
  if (selector != kGeneralClickSelector) return;
  SetPortWindowPort(theWindow);
  HitQuillbyWIND(theWindow, nullptr);
}
