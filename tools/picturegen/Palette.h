#pragma once
// The colouring window's nine colours, and the small pictures made of them:
// the palette image (3 by 3 boxes with grey bevels, as the window draws its
// palette) and the application's icon.

#include "Canvas.h"

namespace picturegen {

// The colouring window's table, row by row: red, orange, yellow, green, blue,
// purple, pink, brown, black.
inline constexpr RGBColor kPaletteColors[9] = {
    {0xFFFF, 0x0000, 0x0000}, {0xF5F5, 0x9F9F, 0x0808}, {0xFDFD, 0xFCFC, 0x0000},
    {0x6464, 0xCDCD, 0x0000}, {0x2525, 0x0404, 0xF5F5}, {0x3636, 0x0000, 0x6D6D},
    {0xFAFA, 0x0202, 0x9E9E}, {0x9B9B, 0x3131, 0x0E0E}, {0x0000, 0x0000, 0x0000}};

// The side of one palette box and of the whole palette, in pixels.
inline constexpr short kPaletteBox = 33;
inline constexpr short kPaletteSide = 3 * kPaletteBox;

// Draws the nine boxes into the current port with their top-left corner at
// (left, top): each filled with its colour, then bevelled by four one-pixel
// frames in greys 6500, 26000, 39000 and 13000, each inside the last.
void DrawPalette(short left, short top);

}  // namespace picturegen
