#pragma once
// SupportLib's small drawing helpers: a string centred in a rectangle and a
// four-step grey bevel frame. Both draw into the current port in its local
// coordinates and leave the port's pen and colours as they found them (but
// StringInBox, which moves the pen as text drawing does).
//
// Not here: the framed boxes, rectangle geometry and number drawing of the
// rest of the library.

#include "toolbox/QuickDraw.h"

// Draws `thestring` (length-prefixed) in the port's current font, centred on
// theRect's centre line horizontally, with its baseline half the font's
// ascent below the rectangle's vertical centre. Nothing is clipped to the
// rectangle: a wider string overhangs it equally on both sides. Empty or null
// strings draw nothing but still move the pen to the computed point.
void StringInBox(ConstStr255Param thestring, const Rect* theRect);

// Draws four one-pixel frames in greys 6500, 26000, 39000 and 13000 (red =
// green = blue), each one pixel inside the last, starting on theRect; with
// `mode` 1 the first frame is one pixel outside theRect and each next one a
// pixel further out. With `changeIt` theRect is moved along with the frames
// (it ends 3 pixels smaller on every side, or 4 larger with mode 1);
// otherwise it is left as it was. The frames are drawn with the current pen
// (one pixel wide with the normal pen); the foreground colour is restored.
void DrawGrayFrame(Rect* theRect, Boolean changeIt, short mode);
