// Presses and keys on controls: finding the control under the mouse,
// tracking a press with the button highlighted while the mouse is inside,
// the control-hit event, and typing into the focused edit text. Also the
// seams through which the window manager hands these to us.

#include "controls/ControlInternals.h"
#include "toolbox/Text.h"
#include "windows/WindowInternals.h"

namespace {

// Shows the control pressed (or not) at once; the tracking loop presents it.
void ShowPressed(ControlRef control, ControlPartCode part) {
  // Nothing is redrawn when the highlight is already the wanted part, so tracking draws only when
  // the mouse crosses the bounds.
  if (control->hilite == part) return;
  control->hilite = part;
  controls::DrawOne(control);
}

// Builds a control-hit event carrying the control (as both direct object and control ref), the
// part and the modifier keys, and sends it to the control's own target; if the event cannot be
// made, no hit is reported.
void SendControlHit(ControlRef control, ControlPartCode part, UInt32 modifiers) {
  EventRef event = nullptr;
  if (CreateEvent(nullptr, kEventClassControl, kEventControlHit, GetCurrentEventTime(), 0,
                  &event) != noErr)
    return;
  SetEventParameter(event, kEventParamDirectObject, typeControlRef, sizeof control, &control);
  SetEventParameter(event, kEventParamControlRef, typeControlRef, sizeof control, &control);
  SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
  SetEventParameter(event, kEventParamKeyModifiers, typeUInt32, sizeof modifiers, &modifiers);
  SendEventToEventTarget(event, control->target);
  ReleaseEvent(event);
}

// A press in the content: true when a control took it.
bool ContentClick(WindowRef window, Point local, UInt32 modifiers) {
  ControlRef control = nullptr;
  ControlPartCode part = FindControl(local, window, &control);
  // A press that finds no control is left to the window.
  if (!control) return false;
  if (part == kControlNoPart) return true;  // an inactive control swallows the press
  // A press in an edit text focuses it and puts the insertion point after the last byte, with no
  // tracking.
  if (part == kControlEditTextPart) {
    SetKeyboardFocus(window, control, kControlEditTextPart);
    const SInt16 end = SInt16(control->text.size());
    control->selection = {end, end};
    controls::Invalidate(control);
    return true;
  }
  part = TrackControl(control, local, nullptr);
  // A release outside the bounds, or a control disposed during tracking, ends the press without a
  // hit.
  if (part == kControlNoPart || !controls::IsValidControl(control)) return true;
  // Auto-toggling check boxes flip before the hit is sent: unchecked becomes checked, and checked
  // or mixed becomes unchecked.
  if (control->kind == ControlKind::checkBox && control->autoToggle)
    SetControl32BitValue(control, control->value == kControlCheckBoxUncheckedValue
                                      ? kControlCheckBoxCheckedValue
                                      : kControlCheckBoxUncheckedValue);
  SendControlHit(control, part, modifiers);
  return true;
}

// Typing into the focused edit text: characters go in at the selection,
// Backspace and Delete take one out, the arrows move the insertion point.
bool KeyDown(WindowRef window, const HostEvent& event) {
  ControlRef control = controls::FocusOf(window);
  // Without an active focused edit text the key is not taken; false leaves it to the window.
  if (!control || !IsControlActive(control)) return false;
  std::string& text = control->text;
  auto& selection = control->selection;
  size_t start = size_t(selection.selStart);
  size_t end = size_t(selection.selEnd);
  auto setCaret = [&](size_t at) { selection.selStart = selection.selEnd = SInt16(at); };
  switch (event.keyCode) {
    case kHostKeyBackspace:
      // With no selection, Backspace widens the range one byte to the left; with a selection it
      // removes only the selection. "abc" with the caret at 3 becomes "ab" with the caret at 2.
      if (start == end && start > 0) --start;
      text.erase(start, end - start);
      setCaret(start);
      break;
    case kHostKeyDelete:
      // Delete widens one byte to the right instead; at the end of the text it removes nothing.
      if (start == end && end < text.size()) ++end;
      text.erase(start, end - start);
      setCaret(start);
      break;
    case kHostKeyLeft:
      // With a selection, Left collapses it to its start and Right to its end, going no further.
      setCaret(start == end && start > 0 ? start - 1 : start);
      break;
    case kHostKeyRight:
      setCaret(start == end && end < text.size() ? end + 1 : end);
      break;
    default: {
      UInt8 byte = 0;
      // Control characters, DEL and characters with no Mac OS Roman byte are not taken, so the
      // window can use them.
      if (event.character < 0x20 || event.character == 0x7F ||
          !UnicodeToMacRoman(event.character, byte))
        return false;
      // A full text ignores the key but still claims it; replacing a selection is allowed while
      // the result stays within kMaxTextLength.
      if (text.size() - (end - start) >= controls::kMaxTextLength) return true;
      // The typed byte replaces the selection, or is inserted at the caret when nothing is
      // selected.
      text.replace(start, end - start, 1, char(byte));
      setCaret(start + 1);
      break;
    }
  }
  controls::Invalidate(control);
  return true;
}

void DrawHook(WindowRef window) {
  DrawControls(window);
}
void DisposeHook(WindowRef window) {
  KillControls(window);
}

const windows::ControlHooks kHooks = {ContentClick, KeyDown, DrawHook, DisposeHook};

}  // namespace

namespace controls {

// Hands the window manager the click, key, draw and dispose hooks above.
void InstallWindowHooks() {
  windows::SetControlHooks(&kHooks);
}

}  // namespace controls

ControlPartCode FindControl(Point testPoint, WindowRef theWindow, ControlRef* theControl) {
  if (theControl) *theControl = nullptr;
  if (!IsValidWindowPtr(theWindow)) return kControlNoPart;
  const std::vector<ControlRef>& list = controls::ControlsOf(theWindow);
  // Walks the list backwards, so the frontmost control under the point wins.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    ControlRef control = *it;
    if (!control->visible || !PtInRect(testPoint, &control->bounds)) continue;
    const ControlPartCode part = controls::PressPart(control);
    // Controls for which PressPart gives kControlNoPart are passed over, so one beneath can take
    // the press.
    if (part == kControlNoPart) continue;
    if (theControl) *theControl = control;
    // An inactive control is still returned in theControl but with kControlNoPart, which
    // ContentClick treats as a swallowed press.
    return IsControlActive(control) ? part : ControlPartCode(kControlNoPart);
  }
  return kControlNoPart;
}

ControlPartCode TrackControl(ControlRef theControl, Point startPoint, ControlActionUPP) {
  if (!controls::IsValidControl(theControl)) return kControlNoPart;
  const ControlPartCode part = controls::PressPart(theControl);
  // Edit text is never tracked; ContentClick focuses it instead.
  if (part == kControlNoPart || part == kControlEditTextPart) return kControlNoPart;
  CGrafPtr port = GetWindowPort(theControl->window);
  // The highlight in place at the start returns whenever the mouse leaves and when tracking ends.
  const ControlPartCode resting = theControl->hilite;
  bool inside = PtInRect(startPoint, &theControl->bounds);
  ShowPressed(theControl, inside ? part : resting);
  for (;;) {
    Point where;
    MouseTrackingResult result;
    // A failure from TrackMouseLocation ends tracking as though the button were released where the
    // mouse last was.
    if (TrackMouseLocation(port, &where, &result) != noErr) break;
    // If the control has gone while waiting, it returns at once without touching it.
    if (!controls::IsValidControl(theControl)) return kControlNoPart;
    const bool now = PtInRect(where, &theControl->bounds);
    if (now != inside) {
      inside = now;
      ShowPressed(theControl, inside ? part : resting);
    }
    if (result == kMouseTrackingMouseReleased) break;
  }
  ShowPressed(theControl, resting);
  // The result depends only on whether the mouse was inside at the end.
  return inside ? part : ControlPartCode(kControlNoPart);
}
