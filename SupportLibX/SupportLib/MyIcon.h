#pragma once
// One-bit 32 by 32 icons kept with the region of their black pixels and the
// place they stand, so that an application can draw an icon anywhere and
// test or outline its exact shape there.
//
// The record's region always lies where the icon stands: its set bits in
// (0, 0, 32, 32) moved by currentOffset. Plotting into a rectangle of
// another size scales the picture, never the region.

#include "toolbox/QDIcons.h"
#include "toolbox/Regions.h"

struct MyIcon {
  Handle theIcon;       // the 'ICON' resource (the Resource Manager's)
  RgnHandle theRgn;     // the icon's black pixels where it stands (the record's)
  Point currentOffset;  // the icon's top-left corner
};
using MyIconPtr = MyIcon*;
using MyIconHandle = MyIcon**;

// What the tracking entry points would call back; its use is not settled.
using RgnDragProcPtr = Boolean (*)(RgnHandle theRgn, void* userData);

// A new record for 'ICON' `theID` standing at (0, 0); null when the icon
// resource is missing or memory is short. Dispose of it with DisposeMyIcon.
MyIconHandle MyGetIcon(SInt16 theID);

// Plots the icon into theRect (scaled), first moving the region and the
// record to theRect's top-left corner; with no rectangle, where it stands at
// 32 by 32. A null record does nothing.
void MyPlotIcon(const Rect* theRect, MyIconHandle theIcon);

// Moves the icon to (hDiff, vDiff) when `absolute`, else by that much.
void OffsetMyIcon(MyIconHandle theIcon, SInt16 hDiff, SInt16 vDiff, Boolean absolute);

// Releases the icon resource, the region and the record; null does nothing.
void DisposeMyIcon(MyIconHandle theIcon);

// Copies 128 bytes of one-bit icon data into theRect of the current port,
// scaled, with transfer mode myMode (0 copies, 1 ors black onto the port).
void ptrPlotIcon(const Rect* theRect, const void* theIcon, SInt16 myMode);

// Tracking entry points with no behaviour: both answer false at once.
Boolean TrackMyIcon(MyIconHandle theIcon, RgnDragProcPtr theProc, void* userData);
// Drags nothing: answers false at once.
Boolean DragRgn(RgnHandle theRgn, const Rect* bounds, SInt16 constrain, RgnDragProcPtr theProc,
                SInt32 userData);
