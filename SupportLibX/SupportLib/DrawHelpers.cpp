#include "SupportLib/DrawHelpers.h"

#include "toolbox/QDText.h"

void StringInBox(ConstStr255Param thestring, const Rect* theRect) {
  FontInfo info;
  GetFontInfo(&info);
  // Halves truncate toward zero, and the sums wrap at 16 bits.
  const short width = StringWidth(thestring);
  const short h = short(theRect->left + ((theRect->right - theRect->left) / 2 - width / 2));
  const short v = short(theRect->top + ((theRect->bottom - theRect->top) / 2 + info.ascent / 2));
  MoveTo(h, v);
  DrawString(thestring);
}

void DrawGrayFrame(Rect* theRect, Boolean changeIt, short mode) {
  // Dark outer edge, lighter middle, a darker inner line: a sunken bevel.
  static constexpr UInt16 kGreys[4] = {6500, 26000, 39000, 13000};
  RGBColor savedFore;
  GetForeColor(&savedFore);

  Rect copy = *theRect;
  Rect* frame = changeIt ? theRect : &copy;
  short step = 1;
  if (mode == 1) {
    InsetRect(frame, -1, -1);
    step = -1;
  }
  for (int i = 0; i < 4; ++i) {
    if (i > 0) InsetRect(frame, step, step);
    const RGBColor grey{kGreys[i], kGreys[i], kGreys[i]};
    RGBForeColor(&grey);
    FrameRect(frame);
  }
  RGBForeColor(&savedFore);
}
