#pragma once
// What an interface file holds, as the menu and window managers read it:
// menu bars and windows by name. Every value has been checked by the reader
// (platform/nib/NibReader.h), so users need not check ranges again. Texts are
// UTF-8.
//
// Not covered: building menus and windows, which is the managers' work.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "toolbox/Nib.h"
#include "toolbox/Types.h"

struct NibMenuItem {
  bool separator = false;  // a separator has no text, command or key
  std::string text;
  OSType command = 0;   // 0 when the item sends no command
  char commandKey = 0;  // printable ASCII, letters in upper case; 0 for none
  bool enabled = true;
};

struct NibMenu {
  std::string title;
  std::vector<NibMenuItem> items;
};

struct NibMenuBar {
  std::vector<NibMenu> menus;  // left to right
};

enum class NibControlKind { pushButton, staticText, image, checkBox, editText, userPane };

struct NibControl {
  NibControlKind kind = NibControlKind::userPane;
  OSType signature = 0;  // the control ID: signature and number
  SInt32 id = 0;
  std::string title;    // a button's or check box's title, or the text shown
  Rect bounds{};        // in the window's content, local coordinates
  std::string picture;  // image controls: a file name among the resources
  SInt16 textSize = 0;  // 0: the window's size
  SInt32 value = 0;     // check boxes: 0 off, 1 on, 2 mixed
};

struct NibWindow {
  std::string title;
  SInt16 width = 0;  // content size, at least 1 each
  SInt16 height = 0;
  bool resizable = false;
  bool closeBox = true;
  std::vector<NibControl> controls;  // back to front
};

struct NibFile {
  std::map<std::string, NibMenuBar, std::less<>> menuBars;
  std::map<std::string, NibWindow, std::less<>> windows;

  // The menu bar or window of that name, or null.
  const NibMenuBar* FindMenuBar(std::string_view name) const;
  const NibWindow* FindWindow(std::string_view name) const;
};

// The contents of an open interface file (null for null).
const NibFile* GetNibFileModel(IBNibRef nibRef);

// The menu bar or window of that name in an open interface file; null when
// there is none or an argument is null.
const NibMenuBar* FindNibMenuBar(IBNibRef nibRef, CFStringRef name);
const NibWindow* FindNibWindow(IBNibRef nibRef, CFStringRef name);
