#pragma once
// Dotted group-box frames with a title set into the top edge, drawn around a
// dialog item in the current port.
//
// The frame is five pen lines, each followed by a greying step that paints
// a strip in the 50% grey pattern with mode notPatBic: inside the strip
// every pixel under a clear pattern bit turns white, so a solid line there
// becomes dotted. The right edge's own column stays solid while the three
// columns inside it are greyed; the title is drawn 13 pixels in from the
// left edge with its baseline 4 pixels below the top edge. The first line is
// drawn with the entry pen; the routine leaves a solid black pattern and
// mode srcCopy (0). Nothing is erased first.

#include "toolbox/Dialogs.h"
#include "toolbox/QuickDraw.h"

// The frame around `box` with `theWords` (length-prefixed; null or empty for
// none) as its title.
void slibFrameBoxRect(const Rect* box, ConstStr255Param theWords);

// The frame around item `dinum` of the dialog, drawn in the current port.
void FrameBox(DialogRef rDial, SInt16 dinum, ConstStr255Param theWords);
