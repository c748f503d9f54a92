#pragma once
// SupportLib's rectangle toolkit: rectangles from two points, centring and
// aligning, moving to the origin or relative to another rectangle, numbered
// rectangles from 'RCT#' lists, point plotting, bounds tests, placing a
// control by a rectangle, and marking part of a window for redrawing.
//
// Arithmetic is the toolbox's: 16-bit signed sums that wrap, halving that
// truncates toward zero. Rectangles are changed in place; nothing reports an
// error.
//
// 'RCT#' list (big-endian): a signed 16-bit count, then `count` rectangles
// of four signed 16-bit values each (top, left, bottom, right).

#include <cstddef>

#include "toolbox/Controls.h"
#include "toolbox/QuickDraw.h"
#include "toolbox/Regions.h"
#include "toolbox/Windows.h"

// The rectangle spanned by two points in any order, never empty: equal
// coordinates give a one-pixel-thick side.
void MakeRect(Point aPoint, Point bPoint, Rect* putRect);

// Centres the rectangle on the point, keeping its size.
void CenterRectOnPoint(Rect* theRect, Point thePoint);

// Centres the rectangle on the centre of theCenterer, keeping its size.
void CenterRectOnRect(Rect* theRect, const Rect* theCenterer);

// Aligns movingRect with targetRect without resizing it: theDest 1 top,
// 2 left, 3 bottom, 4 right, 5 centred; any other value leaves it alone.
void MoveRectToXOfRect(Rect* movingRect, const Rect* targetRect, UInt16 theDest);

// Makes `norm` relative to the top-left corner of `base`.
void NormalizeRect(const Rect* base, Rect* norm);

// Moves the rectangle so that its top-left corner is (0, 0).
void RectToZeroZero(Rect* theRect);

// Rectangle `number` (from 1) of the 'RCT#' resource `ID`; (0, 0, 0, 0)
// when the resource is missing, `number` is out of 1..count, or the resource
// is too short for the rectangle its count promises.
void GetIndRect(Rect* back, SInt16 ID, SInt16 number);

// Rectangle `number` of an 'RCT#' list held in `size` bytes at `bytes`, as
// GetIndRect reads it: false (and `back` zeroed) when the list does not
// hold it.
bool slibRectFromList(const UInt8* bytes, size_t size, SInt16 number, Rect* back);

// Paints the point's pixel with the current pen.
void PlotPoint(Point thePoint);

// True when theRect lies within the bounding rectangle of theRgn (only the
// bounds are consulted, not the region's shape). False for a null region.
Boolean RectFullyInRgn(const Rect* theRect, RgnHandle theRgn);

// Moves the control's top-left corner to theRect's and sizes it to it.
void SetControlRectangle(ControlRef theControl, const Rect* theRect);

// Centres theRect on the deepest screen; always false.
Boolean CenterRectOnDeepScreen(Rect* theRect);

// The top-left corner of the current port's bounds.
void GetOrigin(Point* thePoint);

// Marks theRect (window-local) of a visible window as needing to be redrawn;
// a hidden window is left alone. The current port is kept.
void ZapRect(WindowRef theWindow, const Rect* theRect);
