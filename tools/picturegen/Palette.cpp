/*
 * Paints the nine palette boxes into whatever port is current, so a Canvas must exist first, and
 * leaves the foreground black when done.
 */
#include "Palette.h"

namespace picturegen {

void DrawPalette(short left, short top) {
  static constexpr UInt16 kBevelGreys[4] = {6500, 26000, 39000, 13000};
  for (short row = 0; row < 3; ++row) {
    for (short column = 0; column < 3; ++column) {
      Rect box;
      SetRect(&box, short(left + kPaletteBox * column), short(top + kPaletteBox * row),
              short(left + kPaletteBox * (column + 1)), short(top + kPaletteBox * (row + 1)));
      RGBForeColor(&kPaletteColors[row * 3 + column]);
      PaintRect(&box);
      // Each grey frames the box and then shrinks it by one pixel, so the greys form nested rings
      // and 33 - 8 = 25 pixels of colour remain.
      for (UInt16 grey : kBevelGreys) {
        const RGBColor bevel{grey, grey, grey};
        RGBForeColor(&bevel);
        FrameRect(&box);
        InsetRect(&box, 1, 1);
      }
    }
  }
  RGBForeColor(&kBlack);
}

}  // namespace picturegen
