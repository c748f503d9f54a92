#pragma once
// Dragging a region's grey outline with the mouse, as the Window Manager
// drags windows and applications drag shapes.
//
// The outline is drawn in the 50% grey pattern in XOR mode in the current
// port, so that it leaves no trace. The mouse is pinned inside the limit
// rectangle; while it is outside the slop rectangle the outline is hidden,
// and a release there answers kDragOutsideSlop. Positions are the current
// port's local coordinates.
//
// Not covered: the action procedure is accepted and not called.

#include "toolbox/Regions.h"

enum : SInt16 { noConstraint = 0, hAxisOnly = 1, vAxisOnly = 2 };

// The answer of a drag released outside the slop rectangle.
inline constexpr SInt32 kDragOutsideSlop = SInt32(0x80008000u);

using DragGrayRgnProcPtr = void (*)();
using DragGrayRgnUPP = DragGrayRgnProcPtr;

// Follows the mouse from startPt until the button is released and gives how
// far the outline moved: the vertical distance in the high 16 bits and the
// horizontal distance in the low 16 bits, or kDragOutsideSlop. `axis`
// limits the movement to one direction. 0 for a null region or rectangle.
SInt32 DragGrayRgn(RgnHandle theRgn, Point startPt, const Rect* limitRect, const Rect* slopRect,
                   SInt16 axis, DragGrayRgnUPP actionProc);
