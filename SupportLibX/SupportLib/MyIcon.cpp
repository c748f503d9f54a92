/*
 * Keeps an 'ICON' resource together with the region of its set bits and the corner where it
 * stands. MyGetIcon builds the region at (0, 0) through IconToRgn. StandAt and OffsetMyIcon move
 * the region and currentOffset by the same amount, so the region always equals the origin shape
 * moved by currentOffset. MyPlotIcon re-stands the icon before drawing it. ptrPlotIcon draws raw
 * icon bits without a record.
 */
#include "SupportLib/MyIcon.h"

#include "SupportLib/ImageRegions.h"
#include "toolbox/Memory.h"
#include "toolbox/Resources.h"

namespace {

// Moves the region and the record to stand at (h, v).
void StandAt(MyIcon& icon, SInt16 h, SInt16 v) {
  // The region is first moved back to the origin, then out to the new corner. From (10, 20) to
  // (30, 5) it moves by (-10, -20) and then by (30, 5). Point's fields are {v, h}.
  OffsetRgn(icon.theRgn, SInt16(-icon.currentOffset.h), SInt16(-icon.currentOffset.v));
  icon.currentOffset = Point{v, h};
  OffsetRgn(icon.theRgn, h, v);
}

}  // namespace

MyIconHandle MyGetIcon(SInt16 theID) {
  Handle icon = GetIcon(theID);
  if (!icon) return nullptr;
  auto record = reinterpret_cast<MyIconHandle>(NewHandleClear(sizeof(MyIcon)));
  if (!record) return nullptr;
  RgnHandle region = IconToRgn(icon);
  if (!region) {
    DisposeHandle(reinterpret_cast<Handle>(record));
    return nullptr;
  }
  (*record)->theIcon = icon;
  (*record)->theRgn = region;
  (*record)->currentOffset = Point{0, 0};
  return record;
}

void MyPlotIcon(const Rect* theRect, MyIconHandle theIcon) {
  if (!theIcon || !*theIcon) return;
  MyIcon& icon = **theIcon;
  Rect plot;
  if (theRect) {
    // The region is moved only when the rectangle's corner differs; the rectangle's size only
    // scales the drawing.
    if (theRect->top != icon.currentOffset.v || theRect->left != icon.currentOffset.h)
      StandAt(icon, theRect->left, theRect->top);
    plot = *theRect;
  } else {
    plot = Rect{icon.currentOffset.v, icon.currentOffset.h, SInt16(icon.currentOffset.v + 32),
                SInt16(icon.currentOffset.h + 32)};
  }
  // This brings the icon's data back into memory if it was purged since it was loaded.
  LoadResource(icon.theIcon);
  PlotIcon(&plot, icon.theIcon);
}

void OffsetMyIcon(MyIconHandle theIcon, SInt16 hDiff, SInt16 vDiff, Boolean absolute) {
  if (!theIcon || !*theIcon) return;
  MyIcon& icon = **theIcon;
  if (absolute) {
    StandAt(icon, hDiff, vDiff);
    return;
  }
  // A relative move adds to each coordinate, wrapping within SInt16, and moves the region by the
  // same deltas.
  icon.currentOffset.v = SInt16(icon.currentOffset.v + vDiff);
  icon.currentOffset.h = SInt16(icon.currentOffset.h + hDiff);
  OffsetRgn(icon.theRgn, hDiff, vDiff);
}

void DisposeMyIcon(MyIconHandle theIcon) {
  if (!theIcon || !*theIcon) return;
  ReleaseResource((*theIcon)->theIcon);
  DisposeRgn((*theIcon)->theRgn);
  DisposeHandle(reinterpret_cast<Handle>(theIcon));
}

void ptrPlotIcon(const Rect* theRect, const void* theIcon, SInt16 myMode) {
  if (!theRect || !theIcon) return;
  GrafPtr port = nullptr;
  GetPort(&port);
  if (!port) return;
  // Reads 128 bytes as 32 rows of 4, with the pixels at the origin; the current port must be set,
  // or nothing is drawn.
  BitMap bits{static_cast<Ptr>(const_cast<void*>(theIcon)), 4, Rect{0, 0, 32, 32}};
  const Rect source{0, 0, 32, 32};
  CopyBits(&bits, GetPortBitMapForCopyBits(port), &source, theRect, myMode, nullptr);
}

// Returns false without looking at its arguments.
Boolean TrackMyIcon(MyIconHandle, RgnDragProcPtr, void*) {
  return false;
}

// Returns false without looking at its arguments.
Boolean DragRgn(RgnHandle, const Rect*, SInt16, RgnDragProcPtr, SInt32) {
  return false;
}
