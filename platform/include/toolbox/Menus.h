#pragma once
// The Menu Manager: menus with titles and items (text, command ID, command
// key, enabled state), the menu bar, and turning a chosen item into a command
// event.
//
// The menu bar is drawn by the toolbox itself in a strip above the content
// of every window (see toolbox/Windows.h); a click on a title drops its menu
// down, and releasing on an item chooses it. A command key is typed with Ctrl
// (Ctrl+Q for an item whose key is 'Q'). A chosen item becomes a command
// event (class 'cmds', kind 1, an HICommand in '----') sent to the front
// window's event target, whose containing target is the application's, or to
// the application's target when no window is shown.
//
// Item texts and titles are Mac OS Roman length-prefixed strings. Items are
// numbered from 1; item number 0 means the menu itself where a call allows it.
//
// Not covered: hierarchical menus, pop-up menus in the content, marks, icons
// and styles of items, metacharacters in item texts (InsertMenuItem and
// AppendMenu take the text literally), menu definition procedures, MENU
// resources.

#include "toolbox/CarbonEvents.h"
#include "toolbox/Types.h"

struct OpaqueMenuRef;
using MenuRef = OpaqueMenuRef*;
using MenuHandle = MenuRef;
using MenuID = SInt16;
using MenuItemIndex = UInt16;
using MenuCommand = UInt32;
using CharParameter = SInt16;

// HICommand attributes: the command came from a menu item.
enum : UInt32 { kHICommandFromMenu = 1 };

enum : OSStatus {
  menuNotFoundErr = -5623,
  menuItemNotFoundErr = -5620,
};

// --- Menus -----------------------------------------------------------------

// A new empty menu with that ID and title, not in the menu bar; null when
// memory is short.
MenuRef NewMenu(MenuID menuID, ConstStr255Param menuTitle);
// Removes the menu from the menu bar if it is there and frees it; null does
// nothing.
void DisposeMenu(MenuRef theMenu);

MenuID GetMenuID(MenuRef menu);  // 0 for null
// Copies the title into `title` (empty for null) and returns `title`.
StringPtr GetMenuTitle(MenuRef menu, Str255 title);
void SetMenuTitle(MenuRef menu, ConstStr255Param title);

// The number of items; 0 for null.
UInt16 CountMenuItems(MenuRef theMenu);

// Copies item `item`'s text into `itemString`; empty when there is no such item.
void GetMenuItemText(MenuRef theMenu, MenuItemIndex item, Str255 itemString);
// Replaces item `item`'s text; nothing when there is no such item.
void SetMenuItemText(MenuRef theMenu, MenuItemIndex item, ConstStr255Param itemString);

// Adds an item with `inString` after item `afterItem` (0: first; past the
// end: last). noErr, paramErr for a null menu or text, memFullErr.
OSStatus InsertMenuItemText(MenuRef menu, ConstStr255Param inString, MenuItemIndex afterItem);
OSStatus AppendMenuItemText(MenuRef menu, ConstStr255Param inString);
// The same without a status; the text is taken literally.
void InsertMenuItem(MenuRef theMenu, ConstStr255Param itemString, short afterItem);
// AppendMenuItemText without a status.
void AppendMenu(MenuRef menu, ConstStr255Param data);
// Removes item `item`; the items after it move up. Nothing when there is no
// such item.
void DeleteMenuItem(MenuRef theMenu, MenuItemIndex item);

// The item's command ID (0 when it has none); menuItemNotFoundErr for a
// missing item (*outCommandID untouched).
OSStatus GetMenuItemCommandID(MenuRef inMenu, MenuItemIndex inItem, MenuCommand* outCommandID);
OSStatus SetMenuItemCommandID(MenuRef inMenu, MenuItemIndex inItem, MenuCommand inCommandID);
// The first item (in order) whose command ID is `inCommandID`: its menu and
// number. Searches `inMenu`, or every menu of the bar when it is null.
// menuItemNotFoundErr when none has it.
OSStatus GetIndMenuItemWithCommandID(MenuRef inMenu, MenuCommand inCommandID, UInt32 inItemIndex,
                                     MenuRef* outMenu, MenuItemIndex* outIndex);

// The item's command key: a character typed with Ctrl (0 for none). Letters
// match in either case.
void SetItemCmd(MenuRef theMenu, short item, CharParameter cmdChar);
void GetItemCmd(MenuRef theMenu, short item, CharParameter* cmdChar);

// Enabling and disabling; item 0 is the whole menu. A disabled item (or an
// item of a disabled menu) cannot be chosen and its key does nothing.
void EnableMenuItem(MenuRef theMenu, MenuItemIndex item);
void DisableMenuItem(MenuRef theMenu, MenuItemIndex item);
// Whether the item (item 0: the whole menu) is enabled; false for a null
// menu or a missing item.
Boolean IsMenuItemEnabled(MenuRef menu, MenuItemIndex item);

// The menu's event target; its containing target is the application's.
EventTargetRef GetMenuEventTarget(MenuRef menu);

// --- The menu bar ------------------------------------------------------------

// Puts the menu in the bar before the menu `beforeID` (0 or an ID not in the
// bar: at the end). A menu already in the bar stays where it is.
void InsertMenu(MenuRef theMenu, MenuID beforeID);
// Takes the menu with that ID out of the bar (it is not freed).
void DeleteMenu(MenuID menuID);
// Takes every menu out of the bar (none is freed).
void ClearMenuBar();
// The menu of the bar with that ID; null when none.
MenuRef GetMenuHandle(MenuID menuID);
// Redraws the menu bar in every window.
void DrawMenuBar();
void InvalMenuBar();

// The enabled item whose command key is `ch` (either case): (menu ID << 16)
// | item number, or 0 when none. Does not send anything.
SInt32 MenuKey(CharParameter ch);

// Sends the command event of item `item` of `menu` (its command ID, the menu
// and the item number) to the front window's target, or to the application's
// target when no window is shown. Returns the status of the dispatch
// (eventNotHandledErr when nobody handled it); paramErr for a missing item.
OSStatus SendMenuItemCommand(MenuRef menu, MenuItemIndex item);
