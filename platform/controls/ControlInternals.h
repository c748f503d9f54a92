#pragma once
// What the control manager keeps for each control and each window's
// controls, shared by its creation, drawing, tracking and interface-file code.

#include <string>
#include <vector>

#include "toolbox/Controls.h"

enum class ControlKind { pushButton, checkBox, staticText, editText, picture, userPane };

struct OpaqueControlRef {
  ControlKind kind = ControlKind::userPane;
  WindowRef window = nullptr;
  EventTargetRef target = nullptr;
  ControlID controlID = {0, 0};
  Rect bounds = {0, 0, 0, 0};
  std::string text;  // the title of buttons and check boxes, else the text; Mac OS Roman
  SInt32 value = 0;
  SInt32 minimum = 0;
  SInt32 maximum = 0;
  ControlPartCode hilite = kControlNoPart;
  bool visible = true;
  SRefCon refCon = 0;
  ControlFontStyleRec style = {};
  ControlEditTextSelectionRec selection = {0, 0};
  bool password = false;
  bool autoToggle = false;
  bool tracks = false;  // pictures: a press tracks it like a button
  PicHandle picture = nullptr;
  bool ownsPicture = false;
};

namespace controls {

// The longest text an edit or static text control holds.
inline constexpr size_t kMaxTextLength = 32767;

// Makes a control of `kind` on top of the window's others (and registers the
// control manager with the window manager on first use). Null when the
// window is not valid or memory is short.
ControlRef NewControl(WindowRef window, ControlKind kind, const Rect& bounds,
                      std::string macRomanText);
// The window's controls, back to front (empty for a window without any).
const std::vector<ControlRef>& ControlsOf(WindowRef window);
bool IsValidControl(ControlRef control);
// The window's edit text with the keyboard focus, or null.
ControlRef FocusOf(WindowRef window);

// Makes the area the control covers due for redrawing (when it is visible
// and its window is).
void Invalidate(ControlRef control);

// The part a press on the control works on (kControlNoPart: it takes no
// presses).
ControlPartCode PressPart(ControlRef control);

// Draws one control into its window's port, with the port's state saved
// and restored.
void DrawOne(ControlRef control);

// Text of a UTF-8 string, or of a CFString, as Mac OS Roman; characters
// without a Mac OS Roman form become '?'.
std::string MacRomanFromUTF8(const std::string& utf8);
std::string MacRomanFromCFString(CFStringRef string);

// The window manager's seams, installed on first use.
void InstallWindowHooks();

}  // namespace controls
