#pragma once
// What the menu manager keeps for each menu and for the bar, and the calls
// the window manager uses to show the bar in its windows, drop menus down and
// turn a choice or a command key into a command.

#include <functional>
#include <string>
#include <vector>

#include "toolbox/Menus.h"
#include "toolbox/QuickDraw.h"

struct MenuItemRecord {
  std::string text;  // Mac OS Roman
  MenuCommand commandID = 0;
  UInt8 commandKey = 0;  // 0 for none
  bool enabled = true;
  bool separator = false;
};

struct OpaqueMenuRef {
  MenuID id = 0;
  std::string title;  // Mac OS Roman
  std::vector<MenuItemRecord> items;
  bool enabled = true;
  EventTargetRef target = nullptr;  // made on first request
};

namespace menus {

// The Menu Manager's state for a run (see system/ProcessState.h).
struct MenuState {
  std::vector<MenuRef> bar;  // left to right
  std::function<void()> barChanged;
  // Menus made from interface files, kept to the end since callers keep
  // their MenuRefs; a later bar leaves them out of the bar only.
  std::vector<MenuRef> nibMenus;
  CGrafPtr measuringPort = nullptr;  // widths need a port

  MenuState() = default;
  MenuState(const MenuState&) = delete;
  MenuState& operator=(const MenuState&) = delete;
  ~MenuState();
};
MenuState& State();

// The strip at the top of each host window; window content starts below it.
inline constexpr short kMenuBarHeight = 20;

// The menus of the bar, left to right.
const std::vector<MenuRef>& BarMenus();

// Where a title sits in the bar (bar coordinates: (0, 0) its top-left).
struct TitleSlot {
  MenuRef menu = nullptr;
  short left = 0;
  short right = 0;
};
std::vector<TitleSlot> LayoutBar();
// The index into LayoutBar() of the title under `pt` (bar coordinates), or -1.
int TitleAt(Point pt);

// Draws the bar into `port`, whose local (0, 0) is the bar's top-left, `width`
// points wide; the title at `highlighted` (an index, -1 none) is inverted.
void DrawBar(CGrafPtr port, short width, int highlighted);

// A dropped-down menu: where it lies (bar-and-content coordinates of the host
// window, the bar's top-left being (0, 0)) and how tall each item is.
struct DropDown {
  MenuRef menu = nullptr;
  Rect bounds = {0, 0, 0, 0};
};
inline constexpr short kItemHeight = 18;
inline constexpr short kSeparatorHeight = 8;
// The drop-down of the title at `titleIndex`; its menu is null for a bad index.
DropDown LayoutDropDown(int titleIndex);
// Draws the drop-down into `port`, whose local (0, 0) is the drop-down's
// top-left; item `highlighted` (0 none) is inverted.
void DrawDropDown(CGrafPtr port, const DropDown& dropDown, MenuItemIndex highlighted);
// The item under `pt` (the drop-down's coordinates, like DrawDropDown) that
// can be chosen, or 0.
MenuItemIndex DropDownItemAt(const DropDown& dropDown, Point pt);

// Whether the item can be chosen now (it and its menu enabled, not a separator).
bool ItemChoosable(MenuRef menu, MenuItemIndex item);

// Finds the choosable item whose command key is `key` (either case).
bool FindCommandKey(UInt8 key, MenuRef* menu, MenuItemIndex* item);

// The target command events go to; the window manager supplies the front
// window's. Without a provider (or when it gives null), the application's.
void SetCommandTargetProvider(std::function<EventTargetRef()> provider);

// Called whenever the bar or a menu of it changes, so that windows redraw it.
void SetBarChangedHook(std::function<void()> hook);
void NoteBarChanged();

}  // namespace menus
