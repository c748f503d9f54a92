// Drawing each kind of control with QuickDraw into its window's port.

#include <algorithm>
#include <string_view>
#include <vector>

#include "controls/ControlInternals.h"
#include "quickdraw/PortStateSaver.h"
#include "quickdraw/TextLine.h"
#include "toolbox/QDText.h"

namespace {

constexpr RGBColor kBlack = {0, 0, 0};
constexpr RGBColor kWhite = {0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kFace = {0xF4F4, 0xF4F4, 0xF4F4};
constexpr RGBColor kEdge = {0x8080, 0x8080, 0x8080};
constexpr RGBColor kDimText = {0x9999, 0x9999, 0x9999};
constexpr RGBColor kPressed = {0x2F2F, 0x5C5C, 0xB8B8};
constexpr RGBColor kFocusRing = {0x5E5E, 0x8F8F, 0xD9D9};
// Used when neither the control's style nor the port gives a positive text size.
constexpr short kDefaultTextSize = 12;
constexpr UInt8 kBullet = 0xA5;  // Mac OS Roman bullet, for passwords

// Sets the font, face and size from the control's style where its flags ask for them, else the
// system font, plain face and the port's own size. A size of 0 or less from either source falls
// back to kDefaultTextSize. The srcOr mode keeps what lies under the glyphs.
void UseControlFont(ControlRef control, short portTextSize) {
  const ControlFontStyleRec& style = control->style;
  TextFont((style.flags & kControlUseFontMask) ? style.font : short(systemFont));
  TextFace((style.flags & kControlUseFaceMask) ? style.style : StyleParameter(normal));
  short size = (style.flags & kControlUseSizeMask) ? style.size : portTextSize;
  TextSize(size > 0 ? size : kDefaultTextSize);
  TextMode(srcOr);
}

// An inactive control is always dimmed, even when its style names a colour of its own.
const RGBColor& TextColor(ControlRef control) {
  if (control->hilite == kControlInactivePart) return kDimText;
  if (control->style.flags & kControlUseForeColorMask) return control->style.foreColor;
  return kBlack;
}

void DrawPushButton(ControlRef control) {
  const Rect& r = control->bounds;
  const bool pressed = control->hilite == kControlButtonPart;
  RGBForeColor(pressed ? &kPressed : &kFace);
  PaintRoundRect(&r, 8, 8);
  RGBForeColor(&kEdge);
  FrameRoundRect(&r, 8, 8);
  // Centres the title across the bounds: for a 100-pixel button and a 40-pixel title, left is
  // r.left + 30.
  const short left = SInt16(r.left + (r.right - r.left - qd::TextLineWidth(control->text)) / 2);
  // On the pressed fill the title turns white.
  qd::DrawTextLine(control->text, left, qd::CentredBaseline(r.top, r.bottom),
                   pressed ? kWhite : TextColor(control));
}

void DrawCheckBox(ControlRef control) {
  const Rect& r = control->bounds;
  const short middle = SInt16((r.top + r.bottom) / 2);
  // A 12-by-12 box at the left edge, centred on the bounds' middle: bounds from 10 to 30 give
  // middle 20 and a box from 14 to 26.
  Rect box = {SInt16(middle - 6), r.left, SInt16(middle + 6), SInt16(r.left + 12)};
  const bool pressed = control->hilite == kControlCheckBoxPart;
  RGBForeColor(pressed ? &kFocusRing : &kWhite);
  PaintRect(&box);
  RGBForeColor(&kEdge);
  FrameRect(&box);
  RGBForeColor(&TextColor(control));
  // Checked draws a two-segment tick with a 2-pixel pen, reset to 1 afterwards; mixed draws a
  // short bar; any other value leaves the box empty.
  if (control->value == kControlCheckBoxCheckedValue) {
    PenSize(2, 2);
    MoveTo(SInt16(box.left + 2), SInt16(box.top + 5));
    LineTo(SInt16(box.left + 4), SInt16(box.top + 7));
    LineTo(SInt16(box.left + 8), SInt16(box.top + 2));
    PenSize(1, 1);
  } else if (control->value == kControlCheckBoxMixedValue) {
    Rect bar = {SInt16(box.top + 5), SInt16(box.left + 3), SInt16(box.top + 7),
                SInt16(box.right - 3)};
    PaintRect(&bar);
  }
  qd::DrawTextLine(control->text, SInt16(box.right + 6), qd::CentredBaseline(r.top, r.bottom),
                   TextColor(control));
}

// Breaks `text` into lines no wider than `width`, at line breaks and blanks.
std::vector<std::string_view> WrapLines(std::string_view text, short width) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // Each pass handles one paragraph ending at CR, LF or the text's end. The loop runs while start
  // <= size, so empty text, or text ending in a line break, still yields a final empty line.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    while (qd::TextLineWidth(paragraph) > width) {
      // The longest run of whole words that fits; a word alone too wide
      // stays whole.
      size_t cut = paragraph.size();
      // Walks the blanks from the right, keeping the last one tried, and stops at the first whose
      // prefix fits. A blank at index 0 is never a cut, so no empty line is made. For "aa bb cc"
      // where only "aa bb" fits, cut ends at 5.
      for (size_t blank = paragraph.rfind(' '); blank != std::string_view::npos && blank > 0;
           blank = paragraph.rfind(' ', blank - 1)) {
        cut = blank;
        if (qd::TextLineWidth(paragraph.substr(0, blank)) <= width) break;
      }
      // No usable blank: the rest of the paragraph goes out as one line, even though it is too
      // wide.
      if (cut == paragraph.size()) break;
      lines.push_back(paragraph.substr(0, cut));
      // Drops the line and the single blank it was cut at: "aa bb cc" cut at 5 leaves "cc".
      paragraph.remove_prefix(cut + 1);
    }
    lines.push_back(paragraph);
    if (end == text.size()) break;
    // A CR followed by LF counts as one break.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

void DrawStaticText(ControlRef control) {
  const Rect& r = control->bounds;
  FontInfo info = {0, 0, 0, 0};
  GetFontInfo(&info);
  // Ascent plus descent plus leading, at least 1 so each line moves down.
  const short lineHeight = SInt16(std::max(1, info.ascent + info.descent + info.leading));
  const short width = SInt16(r.right - r.left);
  const SInt16 just = (control->style.flags & kControlUseJustMask) ? control->style.just : 0;
  short baseline = SInt16(r.top + info.ascent);
  for (std::string_view line : WrapLines(control->text, width)) {
    // Stops at the first line whose top would be at or below the bottom edge; a line partly below
    // it is still drawn and cut by the clip that DrawOne sets.
    if (baseline - info.ascent >= r.bottom) break;
    short left = r.left;
    // Centre and flush right place each line by its own measured width; any other justification
    // starts at the left edge.
    if (just == teCenter) left = SInt16(r.left + (width - qd::TextLineWidth(line)) / 2);
    if (just == teFlushRight) left = SInt16(r.right - qd::TextLineWidth(line));
    qd::DrawTextLine(line, left, baseline, TextColor(control));
    baseline = SInt16(baseline + lineHeight);
  }
}

void DrawEditText(ControlRef control) {
  const Rect& r = control->bounds;
  const bool focused = controls::FocusOf(control->window) == control;
  RGBForeColor(&kWhite);
  PaintRect(&r);
  RGBForeColor(focused ? &kFocusRing : &kEdge);
  if (focused) PenSize(2, 2);
  FrameRect(&r);
  PenSize(1, 1);
  // A password shows one bullet per byte, so caret positions measured on the shown text match
  // those in the real text.
  std::string shown =
      control->password ? std::string(control->text.size(), char(kBullet)) : control->text;
  const short left = SInt16(r.left + 4);
  const short baseline = qd::CentredBaseline(r.top, r.bottom);
  qd::DrawTextLine(shown, left, baseline, TextColor(control));
  if (focused) {
    FontInfo info = {0, 0, 0, 0};
    GetFontInfo(&info);
    // The caret sits at selEnd, measured on the shown text from the 4-pixel inset, and runs from
    // the ascent above the baseline to one pixel short of the descent below it.
    const short caret = SInt16(left + qd::TextLineWidth(std::string_view(shown).substr(
                                          0, size_t(control->selection.selEnd))));
    RGBForeColor(&kBlack);
    MoveTo(caret, SInt16(baseline - info.ascent));
    LineTo(caret, SInt16(baseline + info.descent - 1));
  }
}

void SendUserPaneDraw(ControlRef control) {
  EventRef event = nullptr;
  // If the event cannot be made, the pane is simply not drawn.
  if (CreateEvent(nullptr, kEventClassControl, kEventControlDraw, GetCurrentEventTime(), 0,
                  &event) != noErr)
    return;
  ControlPartCode part = kControlEntireControl;
  SetEventParameter(event, kEventParamDirectObject, typeControlRef, sizeof control, &control);
  SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
  // The handlers on the control's target do all of a user pane's drawing; the event is released
  // once sent.
  SendEventToEventTarget(event, control->target);
  ReleaseEvent(event);
}

}  // namespace

namespace controls {

void DrawOne(ControlRef control) {
  // Hidden controls, and windows without a port, draw nothing.
  if (!control->visible) return;
  CGrafPtr port = GetWindowPort(control->window);
  if (!port) return;
  // Read before the saver is made, so UseControlFont sees the text size the port had on entry.
  const short portTextSize = port->txSize;
  qd::PortStateSaver saver(port);
  // User panes get no clip, pen or font set here; the saver still restores the port after their
  // handler runs.
  if (control->kind == ControlKind::userPane) {
    SendUserPaneDraw(control);
    return;
  }
  saver.ClipTo(control->bounds);
  PenNormal();
  UseControlFont(control, portTextSize);
  switch (control->kind) {
    case ControlKind::pushButton:
      DrawPushButton(control);
      break;
    case ControlKind::checkBox:
      DrawCheckBox(control);
      break;
    case ControlKind::staticText:
      DrawStaticText(control);
      break;
    case ControlKind::editText:
      DrawEditText(control);
      break;
    case ControlKind::picture:
      if (control->picture) DrawPicture(control->picture, &control->bounds);
      // A highlighted picture is shown by inverting its bounds over the drawn picture.
      if (control->hilite == kControlPicturePart) InvertRect(&control->bounds);
      break;
    case ControlKind::userPane:
      break;
  }
}

}  // namespace controls

void DrawControls(WindowRef theWindow) {
  if (!IsValidWindowPtr(theWindow)) return;
  // A user pane's handler could change the list: draw a copy.
  std::vector<ControlRef> list = controls::ControlsOf(theWindow);
  // Each control is checked again before drawing, since the copy can still hold controls disposed
  // after it was taken.
  for (ControlRef control : list)
    if (controls::IsValidControl(control)) controls::DrawOne(control);
}

void Draw1Control(ControlRef theControl) {
  if (controls::IsValidControl(theControl)) controls::DrawOne(theControl);
}
