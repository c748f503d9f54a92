#pragma once
// Picking a colour from the colouring window's palette and painting strokes
// straight into its port (the window itself: QuillbyWindow.h).

#include "QuillbyWindow.h"

// With the window's port current: a mouse inside the palette selects the
// colour under it; anywhere else it paints with a 4 by 4 pen until the button
// is released. The foreground is black afterwards. thePoint is not read: the
// mouse is taken as it is now, so it may be null.
void HitQuillbyWIND(WindowRef theWindow, Point* thePoint);

// Selector 7 makes the window's port current and acts as a click at the
// mouse (HitQuillbyWIND); every other selector does nothing.
void GenQuillbyWIND(WindowRef theWindow, UInt16 selector, void* theData);
