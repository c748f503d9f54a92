/*
 * Measures and draws one line through the current port's text calls, capping the line at the short
 * byte count those calls take.
 */
#include "quickdraw/TextLine.h"

#include <algorithm>

#include "toolbox/QDText.h"
#include "toolbox/QuickDraw.h"

namespace qd {
namespace {

short LineLength(std::string_view text) {
  return SInt16(std::min<size_t>(text.size(), 32767));
}

}  // namespace

short TextLineWidth(std::string_view text) {
  return TextWidth(text.data(), 0, LineLength(text));
}

void DrawTextLine(std::string_view text, short h, short baseline, const RGBColor& color) {
  RGBForeColor(&color);
  MoveTo(h, baseline);
  DrawText(text.data(), 0, LineLength(text));
}

short CentredBaseline(short top, short bottom) {
  FontInfo info = {0, 0, 0, 0};
  GetFontInfo(&info);
  // Centres ascent plus descent in the band. For top 0, bottom 20, ascent 12 and descent 4, this
  // gives 0 + 2 + 12 = 14.
  return SInt16(top + (bottom - top - info.ascent - info.descent) / 2 + info.ascent);
}

}  // namespace qd
