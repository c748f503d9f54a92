#pragma once
// QuickDraw text: the port's font, size, style and mode, drawing at the pen
// and measuring, and the process-wide text flags.
//
// Text is Mac OS Roman bytes. Drawing puts each character's baseline origin
// at the pen, in the port's foreground colour and text mode (srcOr: the ink
// only; srcCopy: the glyph's box filled with the background first; srcBic:
// the ink in the background colour; srcXor: inverted), clipped like any
// drawing (nothing while the pen is hidden), and moves the pen right by
// exactly the measured width. Widths are whole pixels and a string's width
// is the sum of its characters' widths.
//
// Fonts: 0 (systemFont) and 1 (applFont) are the machine's sans-serif face;
// see platform/fonts for the others. Size 0 is 12 pixels. Styles: bold,
// italic, underline, condense (each character 1 pixel narrower) and extend
// (1 pixel wider); outline and shadow are drawn plain.
//
// Rendering: with any of the three text flags below set, glyphs and widths
// come from the anti-aliasing renderer; with none (the start-up state), glyphs
// are crisp one-bit shapes. Left out: spExtra, font resources, GetFNum and
// font names, TrueType feature selection, TextEdit.

#include "toolbox/QuickDraw.h"

using CharParameter = short;

enum : short { systemFont = 0, applFont = 1 };

struct FontInfo {
  short ascent;
  short descent;
  short widMax;
  short leading;
};

// The process-wide text flags of SwapQDTextFlags.
enum : UInt32 {
  kQDUseTrueTypeScalerGlyphs = 1u << 0,
  kQDUseCGTextRendering = 1u << 1,
  kQDUseCGTextMetrics = 1u << 2,
};

// Sets the text flags for the whole process and returns the previous ones.
UInt32 SwapQDTextFlags(UInt32 newFlags);

// Readies the Font Manager: the machine's font configuration is read and the
// plain face looked up in the background, after the work begun before it,
// so that a program calling it early (before opening the display) finds them
// done when it first draws text. Text looks the same without it.
void InitFonts();

// The current port's text state (nothing without a current port).
void TextFont(short font);
void TextFace(StyleParameter face);  // bits of Style: bold 1, italic 2, underline 4, ...
// The transfer mode text is drawn with (srcOr, srcCopy, ...).
void TextMode(short mode);
void TextSize(short size);  // pixels; 0 is the default 12

// Draw at the pen and move it by the text's width.
void DrawChar(CharParameter ch);
void DrawString(ConstStr255Param s);  // a length-prefixed string; null draws nothing
// `byteCount` bytes from `firstByte` on; nothing for a null buffer, a count
// below 1 or a negative start.
void DrawText(const void* textBuf, short firstByte, short byteCount);

// Widths in the current port's font; 0 without a port, for null text or a
// count of 0 or less.
short CharWidth(CharParameter ch);
short StringWidth(ConstStr255Param s);
short TextWidth(const void* textBuf, short firstByte, short byteCount);

// The current font's ascent, descent, widest advance and leading, in pixels;
// all 0 without a port or when no font can be found.
void GetFontInfo(FontInfo* info);

// The standard text routine behind DrawText (see CQDProcs): draws byteCount
// characters at the pen, size scaled by numer.v / denom.v, and moves the pen.
void StdText(short byteCount, const void* textBuf, Point numer, Point denom);
