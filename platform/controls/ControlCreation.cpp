// The calls that make each kind of control.

#include "controls/ControlInternals.h"

namespace {

// Shared by every create call: it nulls *outControl first, then makes the control with the text
// converted to Mac OS Roman. It returns the control through both out pointers, and `made` lets the
// caller finish setting the control up. Any NewControl failure is reported as memFullErr.
OSStatus Make(WindowRef window, const Rect* boundsRect, ControlKind kind, CFStringRef text,
              ControlRef* outControl, ControlRef* made) {
  if (!outControl) return paramErr;
  *outControl = nullptr;
  if (!boundsRect || !IsValidWindowPtr(window)) return paramErr;
  ControlRef control =
      controls::NewControl(window, kind, *boundsRect, controls::MacRomanFromCFString(text));
  if (!control) return memFullErr;
  *outControl = control;
  *made = control;
  return noErr;
}

}  // namespace

OSStatus CreatePushButtonControl(WindowRef window, const Rect* boundsRect, CFStringRef title,
                                 ControlRef* outControl) {
  ControlRef control = nullptr;
  return Make(window, boundsRect, ControlKind::pushButton, title, outControl, &control);
}

OSStatus CreateCheckBoxControl(WindowRef window, const Rect* boundsRect, CFStringRef title,
                               SInt32 initialValue, Boolean autoToggle, ControlRef* outControl) {
  ControlRef control = nullptr;
  OSStatus status = Make(window, boundsRect, ControlKind::checkBox, title, outControl, &control);
  if (status != noErr) return status;
  // The maximum of 2 leaves room for the mixed state.
  control->maximum = kControlCheckBoxMixedValue;
  control->autoToggle = autoToggle;
  // The maximum is set before the value, so the initial value is clamped into 0 to 2: an initial 5
  // becomes 2.
  SetControl32BitValue(control, initialValue);
  return noErr;
}

OSStatus CreateStaticTextControl(WindowRef window, const Rect* boundsRect, CFStringRef text,
                                 const ControlFontStyleRec* style, ControlRef* outControl) {
  ControlRef control = nullptr;
  OSStatus status = Make(window, boundsRect, ControlKind::staticText, text, outControl, &control);
  // The style is copied only when one is given.
  if (status == noErr && style) control->style = *style;
  return status;
}

OSStatus CreateEditTextControl(WindowRef window, const Rect* boundsRect, CFStringRef text,
                               Boolean isPassword, Boolean /*useInlineInput*/,
                               const ControlFontStyleRec* style, ControlRef* outControl) {
  ControlRef control = nullptr;
  OSStatus status = Make(window, boundsRect, ControlKind::editText, text, outControl, &control);
  if (status != noErr) return status;
  control->password = isPassword;
  if (style) control->style = *style;
  return noErr;
}

OSStatus CreatePictureControl(WindowRef window, const Rect* boundsRect,
                              const ControlButtonContentInfo* content, Boolean dontTrack,
                              ControlRef* outControl) {
  // Missing content fails before any control is made, still nulling *outControl when that pointer
  // is given.
  if (!content) {
    if (outControl) *outControl = nullptr;
    return paramErr;
  }
  ControlRef control = nullptr;
  OSStatus status = Make(window, boundsRect, ControlKind::picture, nullptr, outControl, &control);
  if (status != noErr) return status;
  // Only a picture handle is stored; for other content types the picture field stays as NewControl
  // left it.
  if (content->contentType == kControlContentPictHandle) control->picture = content->u.picture;
  // PressPart reports a press on this control only when it tracks.
  control->tracks = !dontTrack;
  return noErr;
}

OSStatus CreateUserPaneControl(WindowRef window, const Rect* boundsRect, UInt32 /*features*/,
                               ControlRef* outControl) {
  ControlRef control = nullptr;
  // Like a picture control, a user pane gets a null title, which MacRomanFromCFString turns into
  // empty text.
  return Make(window, boundsRect, ControlKind::userPane, nullptr, outControl, &control);
}
