// QuickDraw text on the fonts module: the port's text state picks a font,
// each character is drawn as a coverage mask at the pen, and the pen moves by
// the character's whole-pixel advance.

#include <algorithm>
#include <atomic>

#include "fonts/Fonts.h"
#include "quickdraw/Port.h"
#include "quickdraw/PortPixels.h"
#include "system/ProcessState.h"
#include "toolbox/QDText.h"

namespace {

struct TextState {
  // Rendering flags, read and exchanged atomically.
  std::atomic<UInt32> flags{0};
};

std::atomic<UInt32>& TextFlags() {
  return toolbox::ManagerState<TextState>().flags;
}

constexpr UInt32 kSmoothTextFlags =
    kQDUseTrueTypeScalerGlyphs | kQDUseCGTextRendering | kQDUseCGTextMetrics;

fonts::Font* PortFont(CGrafPtr port, SInt16 size) {
  if (!port) return nullptr;
  // Any one of the three flags selects smooth rendering.
  const bool smooth = (TextFlags().load() & kSmoothTextFlags) != 0;
  // Only bold and italic reach the font lookup; condense, extend and underline are applied here
  // when drawing and measuring.
  return fonts::FindFont({port->txFont, size, UInt8(port->txFace & (bold | italic)),
                          smooth ? fonts::Rendering::smooth : fonts::Rendering::crisp});
}

fonts::Font* PortFont(CGrafPtr port) {
  return port ? PortFont(port, port->txSize) : nullptr;
}

// The advance of one character with the port's condense and extend styles.
int Advance(fonts::Font& font, Style face, UInt8 character) {
  int advance = font.Advance(character);
  if (face & condense) advance -= 1;
  if (face & extend) advance += 1;
  // Never negative: a 0-pixel advance with condense would give -1 and becomes 0.
  return std::max(advance, 0);
}

// Measures at the port's raw txSize, without StdText's size scaling. Returns zero when there is no
// font, no text or a non-positive count.
int Width(CGrafPtr port, const UInt8* text, int count) {
  fonts::Font* font = PortFont(port);
  if (!font || !text || count <= 0) return 0;
  int width = 0;
  for (int i = 0; i < count; ++i) width += Advance(*font, port->txFace, text[i]);
  return width;
}

short ClampShort(int value) {
  // Narrows to short by saturating, so a very long run gives 32767 instead of wrapping.
  return short(std::clamp(value, -32768, 32767));
}

}  // namespace

UInt32 SwapQDTextFlags(UInt32 newFlags) {
  // Returns the flags that were in force before the swap, so a caller can restore them.
  return TextFlags().exchange(newFlags);
}

void InitFonts() {
  fonts::PrepareFontLookup();
}

void TextFont(short font) {
  if (CGrafPtr port = qd::CurrentPort()) port->txFont = font;
}

void TextFace(StyleParameter face) {
  if (CGrafPtr port = qd::CurrentPort()) port->txFace = Style(face);
}

void TextMode(short mode) {
  if (CGrafPtr port = qd::CurrentPort()) port->txMode = mode;
}

void TextSize(short size) {
  if (CGrafPtr port = qd::CurrentPort()) port->txSize = size;
}

void StdText(short byteCount, const void* textBuf, Point numer, Point denom) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !textBuf || byteCount <= 0) return;
  SInt16 size = fonts::EffectiveSize(port->txSize);
  // Only the vertical ratio scales the size, using integer division. Size 12 with 2/1 gives 24,
  // and with 1/3 gives 4; the result is kept in 1..512.
  if (numer.v > 0 && denom.v > 0 && numer.v != denom.v)
    size = SInt16(std::clamp(size * numer.v / denom.v, 1, 512));
  fonts::Font* font = PortFont(port, size);
  if (!font) return;
  const auto* text = static_cast<const UInt8*>(textBuf);
  const Point start = port->pnLoc;
  // A hidden pen draws no text, but the pen still moves past it.
  const bool visible = port->pnVis >= 0;
  int h = start.h;
  for (int i = 0; i < byteCount; ++i) {
    const fonts::Glyph& glyph = font->GlyphFor(text[i]);
    if (visible && !glyph.coverage.empty()) {
      const qd::CoverageMask mask{glyph.coverage.data(), glyph.width, glyph.height, glyph.width};
      // The glyph's top is measured upward from the baseline and its left from the pen, which
      // gives the mask's top-left corner in the port.
      qd::DrawCoverage(port, mask,
                       Point{ClampShort(start.v - glyph.top), ClampShort(h + glyph.left)},
                       port->txMode);
    }
    // The pen moves even for glyphs with no coverage and for a hidden pen, so spaces still advance
    // it.
    h += Advance(*font, port->txFace, text[i]);
  }
  if (visible && (port->txFace & underline)) {
    // One pixel below the baseline, thicker for large sizes, as wide as the
    // text; in the text's colour whatever the mode.
    const int thickness = std::max(1, size / 12);
    qd::FillAreaWithColor(port, qd::PixRegion(start.h, start.v + 1, h, start.v + 1 + thickness),
                          port->rgbFgColor);
  }
  // Only the horizontal pen moves, and a run past 32767 pins it there.
  port->pnLoc.h = ClampShort(h);
}

void DrawText(const void* textBuf, short firstByte, short byteCount) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !textBuf || byteCount <= 0 || firstByte < 0) return;
  const void* first = static_cast<const UInt8*>(textBuf) + firstByte;
  const Point unity{1, 1};
  // If the port has its own text procedure, it replaces StdText. Either one gets unity scaling and
  // the text already offset by firstByte.
  if (port->grafProcs && port->grafProcs->textProc)
    port->grafProcs->textProc(byteCount, first, unity, unity);
  else
    StdText(byteCount, first, unity, unity);
}

void DrawChar(CharParameter ch) {
  const UInt8 character = UInt8(ch);
  DrawText(&character, 0, 1);
}

void DrawString(ConstStr255Param s) {
  // A Pascal string: the first byte is the length and the text follows it.
  if (s) DrawText(s + 1, 0, s[0]);
}

short CharWidth(CharParameter ch) {
  const UInt8 character = UInt8(ch);
  return ClampShort(Width(qd::CurrentPort(), &character, 1));
}

short StringWidth(ConstStr255Param s) {
  return s ? ClampShort(Width(qd::CurrentPort(), s + 1, s[0])) : 0;
}

short TextWidth(const void* textBuf, short firstByte, short byteCount) {
  if (!textBuf || firstByte < 0) return 0;
  return ClampShort(
      Width(qd::CurrentPort(), static_cast<const UInt8*>(textBuf) + firstByte, byteCount));
}

void GetFontInfo(FontInfo* info) {
  if (!info) return;
  *info = FontInfo{0, 0, 0, 0};
  fonts::Font* font = PortFont(qd::CurrentPort());
  if (!font) return;
  const fonts::FontMetrics& m = font->Metrics();
  *info = FontInfo{m.ascent, m.descent, m.widMax, m.leading};
}
