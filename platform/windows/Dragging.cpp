/*
 * Drags a grey XOR outline of a region after the mouse, confined to limitRect and, when asked, to
 * one axis, and reports how far it moved. Under patXor each FrameRgn toggles the outline, so
 * `shown` records whether it is on screen. Outside slopRect the outline is hidden and left where
 * it was; a release there returns kDragOutsideSlop.
 */
#include "toolbox/Dragging.h"

#include <algorithm>

#include "toolbox/CarbonEvents.h"

SInt32 DragGrayRgn(RgnHandle theRgn, Point startPt, const Rect* limitRect, const Rect* slopRect,
                   SInt16 axis, DragGrayRgnUPP) {
  if (!theRgn || !limitRect || !slopRect) return 0;
  PenState saved;
  GetPenState(&saved);
  PenNormal();
  Pattern grey;
  PenPat(GetQDGlobalsGray(&grey));
  PenMode(patXor);

  RgnHandle outline = NewRgn();
  if (!outline) return 0;
  CopyRgn(theRgn, outline);
  Point at = startPt;  // where the outline's start point now is
  bool shown = true;
  bool inSlop = true;
  FrameRgn(outline);
  for (;;) {
    Point where;
    MouseTrackingResult result = 0;
    if (TrackMouseLocation(nullptr, &where, &result) != noErr) break;
    inSlop = PtInRect(where, slopRect);
    // Pinned inside limitRect with the right and bottom edges excluded: a right edge of 100 allows
    // h up to 99.
    Point pinned{SInt16(std::clamp<int>(where.v, limitRect->top, limitRect->bottom - 1)),
                 SInt16(std::clamp<int>(where.h, limitRect->left, limitRect->right - 1))};
    if (axis == hAxisOnly) pinned.v = startPt.v;
    if (axis == vAxisOnly) pinned.h = startPt.h;
    if (shown) FrameRgn(outline);  // off
    shown = inSlop;
    if (inSlop) {
      OffsetRgn(outline, SInt16(pinned.h - at.h), SInt16(pinned.v - at.v));
      at = pinned;
      FrameRgn(outline);
    }
    if (result == kMouseTrackingMouseReleased) break;
  }
  if (shown) FrameRgn(outline);
  DisposeRgn(outline);
  SetPenState(&saved);
  if (!inSlop) return kDragOutsideSlop;
  // Vertical offset in the high word, horizontal in the low: up 3 and right 5 gives 0xFFFD0005.
  const UInt16 dv = UInt16(at.v - startPt.v), dh = UInt16(at.h - startPt.h);
  return SInt32(UInt32(dv) << 16 | dh);
}
