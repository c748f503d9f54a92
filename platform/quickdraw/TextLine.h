#pragma once
// One line of text in the current port, as the platform's own menus and
// controls draw their labels: measured, drawn in a colour at a baseline, and
// centred in a band. Text is Mac OS Roman; a line longer than 32767 bytes is
// cut there.

#include <string_view>

#include "toolbox/Types.h"

namespace qd {

// The width of `text` in the current port's font.
short TextLineWidth(std::string_view text);

// Draws `text` in `color` with its baseline starting at (h, baseline); the
// foreground colour stays `color` and the pen ends after the text.
void DrawTextLine(std::string_view text, short h, short baseline, const RGBColor& color);

// The baseline that centres one line of the current font between rows top
// and bottom.
short CentredBaseline(short top, short bottom);

}  // namespace qd
