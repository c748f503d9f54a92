#include "SupportLib/FramedBox.h"

#include "SupportLib/Geometry.h"
#include "toolbox/QDText.h"

namespace {

// Greys the strip spanned by the two corners (made a rectangle the way
// MakeRect makes one) and leaves the pen solid black in copy mode.
void GreyStrip(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right) {
  Pattern grey, black;
  GetQDGlobalsGray(&grey);
  GetQDGlobalsBlack(&black);
  Rect strip;
  MakeRect(Point{top, left}, Point{bottom, right}, &strip);
  PenPat(&grey);
  PenMode(notPatBic);
  PaintRect(&strip);
  PenMode(srcCopy);
  PenPat(&black);
}

}  // namespace

void slibFrameBoxRect(const Rect* box, ConstStr255Param theWords) {
  const SInt16 t = box->top, l = box->left, b = box->bottom, r = box->right;
  auto line = [](SInt16 h1, SInt16 v1, SInt16 h2, SInt16 v2) {
    MoveTo(h1, v1);
    LineTo(h2, v2);
  };

  line(l, t, l, b);  // left edge
  GreyStrip(t, l, b, SInt16(l + 1));
  line(l, b, r, b);  // bottom edge
  GreyStrip(b, l, SInt16(b + 1), r);
  line(r, b, r, t);  // right edge, upward
  GreyStrip(t, SInt16(r - 3), b, r);
  line(l, t, SInt16(l + 10), t);  // top edge, left of the title
  GreyStrip(t, SInt16(l - 3), SInt16(t + 1), SInt16(l + 10));

  MoveTo(SInt16(l + 13), SInt16(t + 4));
  if (theWords) DrawString(theWords);
  Point end;
  GetPen(&end);

  line(SInt16(end.h + 4), t, r, t);  // top edge, right of the title
  GreyStrip(t, SInt16(end.h + 1), SInt16(t + 1), r);
}

void FrameBox(DialogRef rDial, SInt16 dinum, ConstStr255Param theWords) {
  Rect box;
  GetDialogItem(rDial, dinum, nullptr, nullptr, &box);
  slibFrameBoxRect(&box, theWords);
}
