#pragma once
// Sliding the pixels of a rectangle of the current port, and following the
// mouse over a rectangle or a drawn button while its button is held,
// highlighting it while the pointer is inside.

#include "toolbox/QuickDraw.h"

// Copies theRect's pixels onto the same-sized rectangle dH to the right and
// dV down, as if the whole source were read first. Uncovered pixels keep
// their contents; the copy may reach outside theRect.
void MyScrollRect(const Rect* theRect, SInt16 dH, SInt16 dV);

// MyScrollRect by one pixel in the direction named.
void MyScrollRectUp(const Rect* theRect);
void MyScrollRectDown(const Rect* theRect);
void MyScrollRectRight(const Rect* theRect);
void MyScrollRectLeft(const Rect* theRect);

// Follows the mouse until its button is released, inverting theRect while
// the pointer is inside it; the rectangle ends as it was found. True when
// the button was released inside.
Boolean TrackRect(const Rect* theRect);

// TrackRect for a drawn button with rounded corners: the area is theRect
// less its outermost pixel ring, highlighted by inverting the rounded
// rectangle over it (corner ellipses 16 by 16).
Boolean TrackFakeButton(const Rect* theRect);
