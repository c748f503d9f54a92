// Controls: making and disposing of them, their IDs, values, titles, places
// and states.

#include <algorithm>
#include <map>
#include <new>

#include "controls/ControlInternals.h"
#include "events/EventTargets.h"
#include "system/ProcessState.h"
#include "toolbox/Text.h"

namespace {

// One window's controls, back to front, and the control with the keyboard focus, which
// SetKeyboardFocus only sets to an edit text control of this window.
struct WindowControls {
  std::vector<ControlRef> list;  // back to front
  ControlRef focus = nullptr;
};

// Every window's controls. Ending it frees the controls still there.
struct ControlRegistry {
  std::map<WindowRef, WindowControls> windows;

  ControlRegistry() = default;
  ControlRegistry(const ControlRegistry&) = delete;
  ControlRegistry& operator=(const ControlRegistry&) = delete;
  // Each control still listed has its event target disposed and its picture killed when it owns
  // one, and is then deleted, as DisposeControl does for a single control.
  ~ControlRegistry() {
    for (auto& [window, controls] : windows)
      for (ControlRef control : controls.list) {
        DisposeEventTarget(control->target);
        if (control->ownsPicture) KillPicture(control->picture);
        delete control;
      }
  }
};

std::map<WindowRef, WindowControls>& Registry() {
  // A window has an entry only after one of its controls is made or a focus is set; read-only
  // lookups use find so that reading never adds one.
  return toolbox::ManagerState<ControlRegistry>().windows;
}

void ClampValue(ControlRef control) {
  // The upper bound is raised to the minimum when it is below it, so clamp always gets ordered
  // bounds: minimum 0, maximum 2 and value 5 give 2.
  control->value =
      std::clamp(control->value, control->minimum, std::max(control->minimum, control->maximum));
}

}  // namespace

namespace controls {

ControlRef NewControl(WindowRef window, ControlKind kind, const Rect& bounds,
                      std::string macRomanText) {
  if (!IsValidWindowPtr(window)) return nullptr;
  InstallWindowHooks();
  auto* control = new (std::nothrow) OpaqueControlRef;
  if (!control) return nullptr;
  control->kind = kind;
  control->window = window;
  control->bounds = bounds;
  // Longer text is cut to kMaxTextLength, and the selection starts as a caret after the last
  // character.
  if (macRomanText.size() > kMaxTextLength) macRomanText.resize(kMaxTextLength);
  control->text = std::move(macRomanText);
  control->selection.selStart = control->selection.selEnd = SInt16(control->text.size());
  // The control's target has the window's target as its parent; when it can't be made, the control
  // is freed and never registered.
  control->target = NewEventTarget(GetWindowEventTarget(window), control);
  if (!control->target) {
    delete control;
    return nullptr;
  }
  // Registering puts the new control frontmost, at the end of the list.
  Registry()[window].list.push_back(control);
  Invalidate(control);
  return control;
}

const std::vector<ControlRef>& ControlsOf(WindowRef window) {
  // An empty list for a window with no controls, so callers can iterate without a check.
  static const std::vector<ControlRef> kNone;
  auto found = Registry().find(window);
  return found == Registry().end() ? kNone : found->second.list;
}

bool IsValidControl(ControlRef control) {
  if (!control) return false;
  // Valid means still listed under its own window; DisposeControl removes a control from that list
  // before deleting it.
  auto found = Registry().find(control->window);
  if (found == Registry().end()) return false;
  const auto& list = found->second.list;
  return std::find(list.begin(), list.end(), control) != list.end();
}

ControlRef FocusOf(WindowRef window) {
  auto found = Registry().find(window);
  return found == Registry().end() ? nullptr : found->second.focus;
}

void Invalidate(ControlRef control) {
  // Hidden controls, and controls in hidden windows, add nothing to the update region.
  if (!control->visible || !IsWindowVisible(control->window)) return;
  InvalWindowRect(control->window, &control->bounds);
}

ControlPartCode PressPart(ControlRef control) {
  switch (control->kind) {
    case ControlKind::pushButton:
      return kControlButtonPart;
    case ControlKind::checkBox:
      return kControlCheckBoxPart;
    case ControlKind::editText:
      return kControlEditTextPart;
    case ControlKind::picture:
      // A picture control responds to a press only when it was made to track.
      return control->tracks ? kControlPicturePart : kControlNoPart;
    default:
      return kControlNoPart;
  }
}

std::string MacRomanFromUTF8(const std::string& utf8) {
  std::string macRoman;
  // The whole text converts at once when every character has a Mac OS Roman form.
  if (UTF8ToMacRoman(utf8, macRoman)) return macRoman;
  // Some character has no Mac OS Roman form: go through UTF-16 one unit at a
  // time so that only that character is lost.
  macRoman.clear();
  if (CFStringRef string =
          CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(utf8.data()),
                                  CFIndex(utf8.size()), kCFStringEncodingUTF8, false)) {
    macRoman = MacRomanFromCFString(string);
    CFRelease(string);
  }
  return macRoman;
}

std::string MacRomanFromCFString(CFStringRef string) {
  std::string macRoman;
  if (!string) return macRoman;
  const CFIndex length = CFStringGetLength(string);
  for (CFIndex i = 0; i < length; ++i) {
    UniChar unit = CFStringGetCharacterAtIndex(string, i);
    // Each unit starts as '?', which is written unless UnicodeToMacRoman sets another byte.
    UInt8 byte = '?';
    if (unit < 0xD800 || unit > 0xDFFF)
      UnicodeToMacRoman(char32_t(unit), byte);
    else if (unit <= 0xDBFF)
      ++i;  // a pair stands for one character outside Mac OS Roman
    macRoman.push_back(char(byte));
  }
  return macRoman;
}

}  // namespace controls

using controls::Invalidate;
using controls::IsValidControl;

void DisposeControl(ControlRef theControl) {
  if (!IsValidControl(theControl)) return;
  // The area is invalidated while the control is still listed and visible, so its pixels get
  // redrawn.
  Invalidate(theControl);
  auto& entry = Registry()[theControl->window];
  entry.list.erase(std::find(entry.list.begin(), entry.list.end(), theControl));
  if (entry.focus == theControl) entry.focus = nullptr;
  // The window's entry goes once its last control does.
  if (entry.list.empty()) Registry().erase(theControl->window);
  DisposeEventTarget(theControl->target);
  if (theControl->ownsPicture) KillPicture(theControl->picture);
  delete theControl;
}

void KillControls(WindowRef theWindow) {
  // Copy: DisposeControl changes the list.
  std::vector<ControlRef> list = controls::ControlsOf(theWindow);
  // Disposes front to back, starting from the end of the list.
  for (auto it = list.rbegin(); it != list.rend(); ++it) DisposeControl(*it);
}

OSStatus GetControlByID(WindowRef inWindow, const ControlID* inID, ControlRef* outControl) {
  // Both pointers are checked first; after that, every failure leaves *outControl null.
  if (!inID || !outControl) return paramErr;
  *outControl = nullptr;
  if (!IsValidWindowPtr(inWindow)) return paramErr;
  // When two controls share an ID, the rearmost one wins, since the list runs back to front.
  for (ControlRef control : controls::ControlsOf(inWindow)) {
    if (control->controlID.signature == inID->signature && control->controlID.id == inID->id) {
      *outControl = control;
      return noErr;
    }
  }
  return errUnknownControl;
}

OSStatus SetControlID(ControlRef inControl, const ControlID* inID) {
  if (!IsValidControl(inControl) || !inID) return paramErr;
  inControl->controlID = *inID;
  return noErr;
}

OSStatus GetControlID(ControlRef inControl, ControlID* outID) {
  if (!IsValidControl(inControl) || !outID) return paramErr;
  *outID = inControl->controlID;
  return noErr;
}

WindowRef GetControlOwner(ControlRef control) {
  return IsValidControl(control) ? control->window : nullptr;
}

EventTargetRef GetControlEventTarget(ControlRef inControl) {
  return IsValidControl(inControl) ? inControl->target : nullptr;
}

SInt32 GetControl32BitValue(ControlRef theControl) {
  return IsValidControl(theControl) ? theControl->value : 0;
}

void SetControl32BitValue(ControlRef theControl, SInt32 newValue) {
  if (!IsValidControl(theControl)) return;
  const SInt32 old = theControl->value;
  theControl->value = newValue;
  ClampValue(theControl);
  // Only a change in the clamped value redraws: setting 9 on a control with range 0 to 2 whose
  // value is already 2 changes nothing.
  if (theControl->value != old) Invalidate(theControl);
}

SInt16 GetControlValue(ControlRef theControl) {
  // A 32-bit value outside the 16-bit range is pinned: 40000 reads as 32767.
  return SInt16(std::clamp<SInt32>(GetControl32BitValue(theControl), -32768, 32767));
}
void SetControlValue(ControlRef theControl, SInt16 newValue) {
  SetControl32BitValue(theControl, newValue);
}

SInt16 GetControlMinimum(ControlRef theControl) {
  return IsValidControl(theControl) ? SInt16(theControl->minimum) : 0;
}

void SetControlMinimum(ControlRef theControl, SInt16 newMinimum) {
  if (!IsValidControl(theControl)) return;
  theControl->minimum = newMinimum;
  // Raising the minimum past the maximum drags the maximum with it: a minimum of 10 over a maximum
  // of 5 gives a range of 10 to 10 and a value of 10.
  theControl->maximum = std::max(theControl->maximum, theControl->minimum);
  ClampValue(theControl);
  Invalidate(theControl);
}

SInt16 GetControlMaximum(ControlRef theControl) {
  return IsValidControl(theControl) ? SInt16(theControl->maximum) : 0;
}

void SetControlMaximum(ControlRef theControl, SInt16 newMaximum) {
  if (!IsValidControl(theControl)) return;
  theControl->maximum = newMaximum;
  // Lowering the maximum under the minimum drags the minimum down with it.
  theControl->minimum = std::min(theControl->maximum, theControl->minimum);
  ClampValue(theControl);
  Invalidate(theControl);
}

void SetControlTitle(ControlRef theControl, ConstStr255Param title) {
  if (!IsValidControl(theControl)) return;
  theControl->text = std::string(PascalView(title));
  // A new title puts the caret after its last character.
  theControl->selection = {SInt16(theControl->text.size()), SInt16(theControl->text.size())};
  Invalidate(theControl);
}

void GetControlTitle(ControlRef theControl, Str255 title) {
  if (!title) return;
  // An invalid control gives an empty title.
  PStrFromView(IsValidControl(theControl) ? std::string_view(theControl->text) : std::string_view(),
               title);
}

OSStatus SetControlTitleWithCFString(ControlRef inControl, CFStringRef inString) {
  if (!IsValidControl(inControl)) return paramErr;
  inControl->text = controls::MacRomanFromCFString(inString);
  Invalidate(inControl);
  return noErr;
}

void SetControlReference(ControlRef theControl, SRefCon data) {
  if (IsValidControl(theControl)) theControl->refCon = data;
}

SRefCon GetControlReference(ControlRef theControl) {
  return IsValidControl(theControl) ? theControl->refCon : 0;
}

OSStatus SetControlFontStyle(ControlRef inControl, const ControlFontStyleRec* inStyle) {
  if (!IsValidControl(inControl) || !inStyle) return paramErr;
  inControl->style = *inStyle;
  Invalidate(inControl);
  return noErr;
}

Rect* GetControlBounds(ControlRef control, Rect* bounds) {
  if (!bounds) return bounds;
  *bounds = IsValidControl(control) ? control->bounds : Rect{0, 0, 0, 0};
  return bounds;
}

void SetControlBounds(ControlRef control, const Rect* bounds) {
  if (!IsValidControl(control) || !bounds) return;
  // Both the old and the new area are invalidated, so the control is erased where it was and drawn
  // where it goes.
  Invalidate(control);
  control->bounds = *bounds;
  Invalidate(control);
}

void MoveControl(ControlRef theControl, SInt16 h, SInt16 v) {
  if (!IsValidControl(theControl)) return;
  Rect moved = theControl->bounds;
  // The offset moves the top-left corner to (h, v), keeping the width and height.
  OffsetRect(&moved, SInt16(h - moved.left), SInt16(v - moved.top));
  SetControlBounds(theControl, &moved);
}

void SizeControl(ControlRef theControl, SInt16 w, SInt16 h) {
  if (!IsValidControl(theControl)) return;
  Rect sized = theControl->bounds;
  // Negative sizes become 0, so the bounds never turn inside out.
  sized.right = SInt16(sized.left + std::max<SInt16>(w, 0));
  sized.bottom = SInt16(sized.top + std::max<SInt16>(h, 0));
  SetControlBounds(theControl, &sized);
}

void HiliteControl(ControlRef theControl, ControlPartCode hiliteState) {
  // An unchanged state causes no redraw.
  if (!IsValidControl(theControl) || theControl->hilite == hiliteState) return;
  theControl->hilite = hiliteState;
  Invalidate(theControl);
}

ControlPartCode GetControlHilite(ControlRef control) {
  return IsValidControl(control) ? control->hilite : ControlPartCode(kControlNoPart);
}

Boolean IsControlActive(ControlRef inControl) {
  return IsValidControl(inControl) && inControl->hilite != kControlInactivePart;
}

Boolean IsControlHilited(ControlRef control) {
  // Unlike IsControlActive, which rejects only the inactive part, this also rejects the no part.
  return IsValidControl(control) && control->hilite != kControlNoPart &&
         control->hilite != kControlInactivePart;
}

void ShowControl(ControlRef theControl) {
  if (!IsValidControl(theControl) || theControl->visible) return;
  // Visible is set before invalidating, because Invalidate skips hidden controls.
  theControl->visible = true;
  Invalidate(theControl);
}

void HideControl(ControlRef theControl) {
  if (!IsValidControl(theControl) || !theControl->visible) return;
  // For the same reason, the control is invalidated while still visible, so the area it leaves is
  // redrawn.
  Invalidate(theControl);
  theControl->visible = false;
}

Boolean IsControlVisible(ControlRef inControl) {
  return IsValidControl(inControl) && inControl->visible;
}

OSStatus SetKeyboardFocus(WindowRef inWindow, ControlRef inControl, ControlFocusPart inPart) {
  if (!IsValidWindowPtr(inWindow)) return paramErr;
  // kControlFocusNoPart clears the focus whatever control is passed.
  ControlRef focus = inPart == kControlFocusNoPart ? nullptr : inControl;
  // Only an edit text control of this same window can take the focus.
  if (focus &&
      (!IsValidControl(focus) || focus->window != inWindow || focus->kind != ControlKind::editText))
    return errDataNotSupported;
  ControlRef old = controls::FocusOf(inWindow);
  if (old == focus) return noErr;
  // The old focus and the new focus are both redrawn, so each shows its changed state.
  if (old) Invalidate(old);
  if (focus) {
    Registry()[inWindow].focus = focus;
    Invalidate(focus);
  } else if (auto found = Registry().find(inWindow); found != Registry().end()) {
    found->second.focus = nullptr;
  }
  return noErr;
}

OSStatus GetKeyboardFocus(WindowRef inWindow, ControlRef* outControl) {
  if (!IsValidWindowPtr(inWindow) || !outControl) return paramErr;
  *outControl = controls::FocusOf(inWindow);
  return noErr;
}
