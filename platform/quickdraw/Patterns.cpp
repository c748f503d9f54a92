/*
 * Keeps the current port's foreground and background colours and background pattern, and hands out
 * fixed patterns and patterns read from resources. Every setter and getter goes through
 * qd::CurrentPort and does nothing when there is no port or the pointer argument is null, except
 * that the colour getters then report black foreground and white background. ForeColor and
 * BackColor accept only the classic colour constants, storing both the RGB value and the constant.
 * Pattern resources come either whole ('PAT ') or from a list ('PAT#') holding a 2-byte big-endian
 * count followed by the patterns.
 */
#include <cstring>

#include "quickdraw/Port.h"
#include "toolbox/Memory.h"
#include "toolbox/QuickDraw.h"
#include "toolbox/Resources.h"

// Colours and patterns of the current port.

namespace {

constexpr Pattern kBlack{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
constexpr Pattern kWhite{{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
constexpr Pattern kGray{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
constexpr Pattern kLightGray{{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
constexpr Pattern kDarkGray{{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}};

// Copies only into a non-null destination and returns that destination, so a null argument gives a
// null result.
Pattern* CopyPattern(const Pattern& from, Pattern* to) {
  if (to) *to = from;
  return to;
}

// The classic colour constants as colours; false for any other value.
bool ClassicColor(long color, RGBColor* rgb) {
  switch (color) {
    case whiteColor:
      *rgb = {0xFFFF, 0xFFFF, 0xFFFF};
      return true;
    case blackColor:
      *rgb = {0, 0, 0};
      return true;
    case yellowColor:
      *rgb = {0xFC00, 0xF37D, 0x052F};
      return true;
    case magentaColor:
      *rgb = {0xF2D7, 0x0856, 0x84EC};
      return true;
    case redColor:
      *rgb = {0xDD6B, 0x08C2, 0x06A2};
      return true;
    case cyanColor:
      *rgb = {0x0241, 0xAB54, 0xEAFF};
      return true;
    case greenColor:
      *rgb = {0x0000, 0x8000, 0x11B0};
      return true;
    case blueColor:
      *rgb = {0x0000, 0x0000, 0xD400};
      return true;
    default:
      return false;
  }
}

}  // namespace

void RGBForeColor(const RGBColor* color) {
  if (CGrafPtr port = qd::CurrentPort(); port && color) port->rgbFgColor = *color;
}

void RGBBackColor(const RGBColor* color) {
  if (CGrafPtr port = qd::CurrentPort(); port && color) port->rgbBkColor = *color;
}

void GetForeColor(RGBColor* color) {
  if (!color) return;
  CGrafPtr port = qd::CurrentPort();
  *color = port ? port->rgbFgColor : RGBColor{0, 0, 0};
}

void GetBackColor(RGBColor* color) {
  if (!color) return;
  CGrafPtr port = qd::CurrentPort();
  *color = port ? port->rgbBkColor : RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
}

void ForeColor(long color) {
  CGrafPtr port = qd::CurrentPort();
  RGBColor rgb;
  // For an unknown constant or no port, neither the RGB field nor the constant field changes, so
  // the two stay in step.
  if (!port || !ClassicColor(color, &rgb)) return;
  port->rgbFgColor = rgb;
  port->fgColor = SInt32(color);
}

void BackColor(long color) {
  CGrafPtr port = qd::CurrentPort();
  RGBColor rgb;
  if (!port || !ClassicColor(color, &rgb)) return;
  port->rgbBkColor = rgb;
  port->bkColor = SInt32(color);
}

void BackPat(const Pattern* pat) {
  if (CGrafPtr port = qd::CurrentPort(); port && pat) port->bkPat = *pat;
}

Pattern* GetQDGlobalsBlack(Pattern* pat) {
  return CopyPattern(kBlack, pat);
}
Pattern* GetQDGlobalsWhite(Pattern* pat) {
  return CopyPattern(kWhite, pat);
}
Pattern* GetQDGlobalsGray(Pattern* pat) {
  return CopyPattern(kGray, pat);
}
Pattern* GetQDGlobalsLightGray(Pattern* pat) {
  return CopyPattern(kLightGray, pat);
}
Pattern* GetQDGlobalsDarkGray(Pattern* pat) {
  return CopyPattern(kDarkGray, pat);
}

PatHandle GetPattern(short patID) {
  Handle pattern = GetResource('PAT ', patID);
  // A handle shorter than one Pattern yields null; otherwise the resource handle itself is
  // returned as a PatHandle.
  if (!pattern || GetHandleSize(pattern) < Size(sizeof(Pattern))) return nullptr;
  return reinterpret_cast<PatHandle>(pattern);
}

void GetIndPattern(Pattern* thePattern, short patternListID, short index) {
  Handle list = GetResource('PAT#', patternListID);
  // Indexes are 1-based; an index of 0 or below leaves thePattern untouched.
  if (!thePattern || !list || index < 1) return;
  const UInt8* bytes = reinterpret_cast<const UInt8*>(*list);
  const Size size = GetHandleSize(list);
  // The first two bytes are the big-endian count; for example bytes 00 03 allow indexes 1 to 3,
  // and index 4 is ignored.
  if (size < 2 || ((bytes[0] << 8) | bytes[1]) < index) return;
  // Index 3 starts at 2 + 2 * 8 = 18 and ends at 26.
  const Size offset = 2 + Size(index - 1) * Size(sizeof(Pattern));
  // Also catches a count that claims more patterns than the handle holds.
  if (offset + Size(sizeof(Pattern)) > size) return;
  std::memcpy(thePattern->pat, bytes + offset, sizeof(Pattern));
}
