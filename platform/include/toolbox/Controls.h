#pragma once
// The Control Manager: push buttons, check boxes, static text, edit text,
// pictures and user panes in a window's content, found by their control ID,
// drawn with QuickDraw and reporting clicks as control-hit events.
//
// A window's controls are drawn into its port, in the order they were made,
// after the window's own draw-content handlers each time the window is
// updated; a change to a control (value, text, highlight, visibility, place)
// makes the area it covers due for updating. A press on an active push
// button, check box or tracking picture tracks the mouse: the control is
// highlighted while the mouse is inside and, when the button is released
// inside, a check box made with autoToggle flips its value and the control's
// target gets a control-hit event (class 'cntl', kind 1; the control in
// '----' and 'ctrl', the part in 'cprt', the modifiers in 'kmod'). A press on
// an edit text gives it the keyboard focus; typed characters go into it
// (Backspace and Delete remove one). Presses elsewhere in the content are the
// window's content clicks. A control's target is contained by its window's.
//
// Text is drawn in the system font at the control's size, or at the window
// port's text size when the control has none.
//
// Not covered: embedding hierarchies, scroll bars, sliders, pop-up buttons,
// tabs, list boxes, bevel buttons, icons in buttons, control definition
// procedures and CNTL resources, live feedback, text selection drawing,
// keyboard navigation between controls.

#include "toolbox/CarbonEvents.h"
#include "toolbox/CoreFoundation.h"
#include "toolbox/QDPictures.h"
#include "toolbox/QuickDraw.h"
#include "toolbox/Types.h"
#include "toolbox/Windows.h"

struct ControlID {
  OSType signature;
  SInt32 id;
};

using ControlPartCode = SInt16;
using ControlFocusPart = SInt16;
using ControlContentType = SInt16;
// Called while a control is tracked; TrackControl accepts null and calls
// nothing (live feedback is not covered).
using ControlActionProcPtr = void (*)(ControlRef theControl, ControlPartCode partCode);
using ControlActionUPP = ControlActionProcPtr;

enum : ControlPartCode {
  kControlNoPart = 0,
  kControlEntireControl = 0,
  kControlEditTextPart = 5,
  kControlButtonPart = 10,
  kControlCheckBoxPart = 11,
  kControlPicturePart = 12,
  kControlInactivePart = 255,
};

enum : ControlFocusPart { kControlFocusNoPart = 0, kControlFocusNextPart = -1 };

// Check box values.
enum : SInt32 {
  kControlCheckBoxUncheckedValue = 0,
  kControlCheckBoxCheckedValue = 1,
  kControlCheckBoxMixedValue = 2,
};

// Control data tags.
enum : ResType {
  kControlEditTextTextTag = 'text',       // the text, Mac OS Roman bytes without a length
  kControlEditTextSelectionTag = 'sele',  // a ControlEditTextSelectionRec
  kControlEditTextCFStringTag = 'cfst',   // a CFStringRef (Get: the caller releases it)
  kControlStaticTextTextTag = 'text',
  kControlStaticTextCFStringTag = 'cfst',
};

enum : OSStatus {
  errDataSizeMismatch = -30598,
  errInvalidPartCode = -30596,
};

struct ControlEditTextSelectionRec {
  SInt16 selStart;
  SInt16 selEnd;
};

// Which fields of a ControlFontStyleRec count.
enum : SInt16 {
  kControlUseFontMask = 0x0001,
  kControlUseFaceMask = 0x0002,
  kControlUseSizeMask = 0x0004,
  kControlUseForeColorMask = 0x0008,
  kControlUseBackColorMask = 0x0010,
  kControlUseModeMask = 0x0020,
  kControlUseJustMask = 0x0040,
};

// Justification of static text.
enum : SInt16 { teFlushDefault = 0, teCenter = 1, teFlushRight = -1, teFlushLeft = -2 };

struct ControlFontStyleRec {
  SInt16 flags;
  SInt16 font;
  SInt16 size;
  SInt16 style;
  SInt16 mode;
  SInt16 just;
  RGBColor foreColor;
  RGBColor backColor;
};

// What a picture control shows: only kControlContentPictHandle is drawn.
enum : ControlContentType { kControlContentTextOnly = 0, kControlContentPictHandle = 131 };
struct ControlButtonContentInfo {
  ControlContentType contentType;
  union {
    PicHandle picture;
    Handle iconSuite;
  } u;
};

// --- Creation -----------------------------------------------------------------
// Each makes a visible, active control at `boundsRect` (the window's local
// coordinates) on top of the window's other controls. noErr; paramErr for a
// bad window or null arguments; memFullErr. *outControl is null on failure.
// Titles and texts may be null (empty).

OSStatus CreatePushButtonControl(WindowRef window, const Rect* boundsRect, CFStringRef title,
                                 ControlRef* outControl);
// A check box of value `initialValue` (0 off, 1 on, 2 mixed); with autoToggle
// a click turns it off when it is on or mixed, else on.
OSStatus CreateCheckBoxControl(WindowRef window, const Rect* boundsRect, CFStringRef title,
                               SInt32 initialValue, Boolean autoToggle, ControlRef* outControl);
// Text the user cannot change, drawn in `style` when given.
OSStatus CreateStaticTextControl(WindowRef window, const Rect* boundsRect, CFStringRef text,
                                 const ControlFontStyleRec* style, ControlRef* outControl);
// A text field; with isPassword it shows a bullet for each character.
// useInlineInput is not used.
OSStatus CreateEditTextControl(WindowRef window, const Rect* boundsRect, CFStringRef text,
                               Boolean isPassword, Boolean useInlineInput,
                               const ControlFontStyleRec* style, ControlRef* outControl);
// The picture is the caller's and must outlive the control; with dontTrack
// false a press tracks it like a button.
OSStatus CreatePictureControl(WindowRef window, const Rect* boundsRect,
                              const ControlButtonContentInfo* content, Boolean dontTrack,
                              ControlRef* outControl);
// Draws nothing itself: when it is drawn its target gets kEventControlDraw.
OSStatus CreateUserPaneControl(WindowRef window, const Rect* boundsRect, UInt32 features,
                               ControlRef* outControl);

// Removes the control from its window and frees it (and a picture it owns).
void DisposeControl(ControlRef theControl);
// Disposes of every control of the window.
void KillControls(WindowRef theWindow);

// --- Finding ------------------------------------------------------------------

// The window's control with that ID (the first made, if several share it):
// noErr, errUnknownControl (-30584) when none has it, paramErr for null
// arguments. *outControl is null when none is found.
OSStatus GetControlByID(WindowRef inWindow, const ControlID* inID, ControlRef* outControl);
// Sets the control's ID; paramErr for a bad control or a null ID.
OSStatus SetControlID(ControlRef inControl, const ControlID* inID);
// The control's ID into *outID; paramErr for a bad control or a null outID.
OSStatus GetControlID(ControlRef inControl, ControlID* outID);
// The front-most visible control under `testPoint` (local) and the part hit
// (kControlNoPart and null when none; an inactive control answers
// kControlNoPart too).
ControlPartCode FindControl(Point testPoint, WindowRef theWindow, ControlRef* theControl);
// Tracks a press at `startPoint` on the control until the button is released;
// the part released on, or kControlNoPart when outside. Sends no event.
ControlPartCode TrackControl(ControlRef theControl, Point startPoint, ControlActionUPP actionProc);

// The window holding the control; null for a bad control.
WindowRef GetControlOwner(ControlRef control);
// The control's event target; null for a bad control.
EventTargetRef GetControlEventTarget(ControlRef inControl);

// --- Data -----------------------------------------------------------------------

// Copies the tag's data (at most inBufferSize bytes; text is cut) and gives
// its whole size in *outActualSize. errDataNotSupported for a tag the control
// does not have; errDataSizeMismatch when a fixed-size record does not fit.
OSStatus GetControlData(ControlRef inControl, ControlPartCode inPart, ResType inTagName,
                        Size inBufferSize, void* inBuffer, Size* outActualSize);
OSStatus GetControlDataSize(ControlRef inControl, ControlPartCode inPart, ResType inTagName,
                            Size* outMaxSize);
// Replaces the tag's data with inSize bytes; errDataSizeMismatch for a
// fixed-size record of the wrong size. Setting the text puts the selection
// at its end.
OSStatus SetControlData(ControlRef inControl, ControlPartCode inPart, ResType inTagName,
                        Size inSize, const void* inData);

// The value is kept within minimum..maximum (raising the minimum or lowering
// the maximum moves it).
SInt16 GetControlValue(ControlRef theControl);
void SetControlValue(ControlRef theControl, SInt16 newValue);
// The minimum (0 for a bad control); a new minimum above the maximum raises
// the maximum with it.
SInt16 GetControlMinimum(ControlRef theControl);
void SetControlMinimum(ControlRef theControl, SInt16 newMinimum);
// The maximum (0 for a bad control); a new maximum below the minimum lowers
// the minimum with it.
SInt16 GetControlMaximum(ControlRef theControl);
void SetControlMaximum(ControlRef theControl, SInt16 newMaximum);
// The value in 32 bits, 0 for a bad control; a changed value redraws the
// control.
SInt32 GetControl32BitValue(ControlRef theControl);
void SetControl32BitValue(ControlRef theControl, SInt32 newValue);

// The title of buttons and check boxes, Mac OS Roman.
void SetControlTitle(ControlRef theControl, ConstStr255Param title);
// The title; empty for a bad control.
void GetControlTitle(ControlRef theControl, Str255 title);
// Sets the title from a CFString (as Mac OS Roman); paramErr for a bad
// control.
OSStatus SetControlTitleWithCFString(ControlRef inControl, CFStringRef inString);

// The program's own value kept with the control; 0 for a bad control.
void SetControlReference(ControlRef theControl, SRefCon data);
SRefCon GetControlReference(ControlRef theControl);

// Sets the font, size, style, colour and justification of the control's text.
OSStatus SetControlFontStyle(ControlRef inControl, const ControlFontStyleRec* inStyle);

// --- Place, state and drawing -----------------------------------------------------

// The control's rectangle in its window's local coordinates (zeros for a bad
// control); setting it redraws the old place and the new.
Rect* GetControlBounds(ControlRef control, Rect* bounds);
void SetControlBounds(ControlRef control, const Rect* bounds);
// Moves the control's top-left to (h, v), keeping its size.
void MoveControl(ControlRef theControl, SInt16 h, SInt16 v);
// Sets the control's width and height (a negative size counts as 0), keeping
// its top-left.
void SizeControl(ControlRef theControl, SInt16 w, SInt16 h);

// 0 normal, a part code to show that part pressed, 255 inactive.
void HiliteControl(ControlRef theControl, ControlPartCode hiliteState);
// The hilite state; kControlNoPart for a bad control.
ControlPartCode GetControlHilite(ControlRef control);
// Whether the control is not inactive; false for a bad control.
Boolean IsControlActive(ControlRef inControl);
// Whether a part of the control shows pressed; false for a bad control.
Boolean IsControlHilited(ControlRef control);

// Shows or hides the control and redraws its place.
void ShowControl(ControlRef theControl);
void HideControl(ControlRef theControl);
// Whether the control is shown; false for a bad control.
Boolean IsControlVisible(ControlRef inControl);

// Draws every visible control of the window, or one control, into the
// window's port now.
void DrawControls(WindowRef theWindow);
// Draws one control, if it is shown, into its window's port now.
void Draw1Control(ControlRef theControl);

// The edit text that typed characters go to (null: none).
OSStatus SetKeyboardFocus(WindowRef inWindow, ControlRef inControl, ControlFocusPart inPart);
OSStatus GetKeyboardFocus(WindowRef inWindow, ControlRef* outControl);
