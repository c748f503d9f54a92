// Menus and their items.

#include <algorithm>
#include <cctype>
#include <new>

#include "events/EventTargets.h"
#include "menus/MenuInternals.h"
#include "toolbox/Text.h"

namespace {

std::string FromPascal(ConstStr255Param s) {
  return std::string(PascalView(s));
}

// Item numbers are 1-based. With three items, item 3 is items[2], while 0, 4, a negative number or
// a null menu give null.
MenuItemRecord* FindItem(MenuRef menu, long item) {
  if (!menu || item < 1 || item > long(menu->items.size())) return nullptr;
  return &menu->items[size_t(item - 1)];
}

// An item whose whole text is "-" is a separator line, as menus have always
// been written.
MenuItemRecord MakeItem(ConstStr255Param text) {
  MenuItemRecord record;
  record.text = FromPascal(text);
  // A separator is also disabled, so it can never be chosen even though the enabled flag could be
  // set again later.
  record.separator = record.text == "-";
  if (record.separator) record.enabled = false;
  return record;
}

// Only menus currently in the bar fire the redraw hook; edits to menus off the bar are silent.
void Changed(MenuRef menu) {
  const auto& bar = menus::BarMenus();
  if (std::find(bar.begin(), bar.end(), menu) != bar.end()) menus::NoteBarChanged();
}

}  // namespace

MenuRef NewMenu(MenuID menuID, ConstStr255Param menuTitle) {
  auto* menu = new (std::nothrow) OpaqueMenuRef;
  if (!menu) return nullptr;
  menu->id = menuID;
  menu->title = FromPascal(menuTitle);
  return menu;
}

void DisposeMenu(MenuRef theMenu) {
  if (!theMenu) return;
  const auto& bar = menus::BarMenus();
  // Takes the menu out of the bar by its ID before deleting it, so the bar does not keep a pointer
  // to freed memory.
  if (std::find(bar.begin(), bar.end(), theMenu) != bar.end()) DeleteMenu(theMenu->id);
  if (theMenu->target) DisposeEventTarget(theMenu->target);
  delete theMenu;
}

MenuID GetMenuID(MenuRef menu) {
  return menu ? menu->id : 0;
}

StringPtr GetMenuTitle(MenuRef menu, Str255 title) {
  // A null menu yields an empty Pascal string.
  PStrFromView(menu ? std::string_view(menu->title) : std::string_view(), title);
  return title;
}

void SetMenuTitle(MenuRef menu, ConstStr255Param title) {
  if (!menu) return;
  menu->title = FromPascal(title);
  Changed(menu);
}

UInt16 CountMenuItems(MenuRef theMenu) {
  return theMenu ? UInt16(theMenu->items.size()) : 0;
}

void GetMenuItemText(MenuRef theMenu, MenuItemIndex item, Str255 itemString) {
  if (!itemString) return;
  const MenuItemRecord* record = FindItem(theMenu, item);
  PStrFromView(record ? std::string_view(record->text) : std::string_view(), itemString);
}

void SetMenuItemText(MenuRef theMenu, MenuItemIndex item, ConstStr255Param itemString) {
  MenuItemRecord* record = FindItem(theMenu, item);
  if (!record || !itemString) return;
  record->text = FromPascal(itemString);
  Changed(theMenu);
}

OSStatus InsertMenuItemText(MenuRef menu, ConstStr255Param inString, MenuItemIndex afterItem) {
  if (!menu || !inString) return paramErr;
  // afterItem is clamped to the item count: 0 inserts at the front, and any number at or past the
  // count appends. With three items and afterItem 1, the new item lands at index 1 and becomes
  // item 2.
  size_t at = std::min<size_t>(afterItem, menu->items.size());
  try {
    menu->items.insert(menu->items.begin() + long(at), MakeItem(inString));
  } catch (const std::bad_alloc&) {
    // An allocation failure in the vector is reported as memFullErr, and the bar hook is not
    // called.
    return memFullErr;
  }
  Changed(menu);
  return noErr;
}

OSStatus AppendMenuItemText(MenuRef menu, ConstStr255Param inString) {
  // 0xFFFF is clamped to the item count by InsertMenuItemText, so the item is appended.
  return InsertMenuItemText(menu, inString, 0xFFFF);
}

void InsertMenuItem(MenuRef theMenu, ConstStr255Param itemString, short afterItem) {
  // A negative afterItem is treated as 0, inserting at the front.
  InsertMenuItemText(theMenu, itemString, MenuItemIndex(std::max<short>(afterItem, 0)));
}

void AppendMenu(MenuRef menu, ConstStr255Param data) {
  AppendMenuItemText(menu, data);
}

void DeleteMenuItem(MenuRef theMenu, MenuItemIndex item) {
  if (!FindItem(theMenu, item)) return;
  // FindItem has already checked the range; the 1-based item number becomes a 0-based offset.
  theMenu->items.erase(theMenu->items.begin() + (item - 1));
  Changed(theMenu);
}

OSStatus GetMenuItemCommandID(MenuRef inMenu, MenuItemIndex inItem, MenuCommand* outCommandID) {
  const MenuItemRecord* record = FindItem(inMenu, inItem);
  if (!record) return menuItemNotFoundErr;
  // outCommandID may be null, which only tests whether the item exists.
  if (outCommandID) *outCommandID = record->commandID;
  return noErr;
}

OSStatus SetMenuItemCommandID(MenuRef inMenu, MenuItemIndex inItem, MenuCommand inCommandID) {
  MenuItemRecord* record = FindItem(inMenu, inItem);
  if (!record) return menuItemNotFoundErr;
  record->commandID = inCommandID;
  return noErr;
}

OSStatus GetIndMenuItemWithCommandID(MenuRef inMenu, MenuCommand inCommandID, UInt32 inItemIndex,
                                     MenuRef* outMenu, MenuItemIndex* outIndex) {
  std::vector<MenuRef> searched;
  if (inMenu)
    searched.push_back(inMenu);
  else
    searched = menus::BarMenus();
  // inItemIndex is the 1-based number of the match wanted across the searched menus, and 0 counts
  // as 1. Without inMenu, the bar menus are searched left to right.
  UInt32 wanted = std::max<UInt32>(inItemIndex, 1);
  for (MenuRef menu : searched) {
    for (size_t i = 0; i < menu->items.size(); ++i) {
      // wanted is decremented only on a matching command ID. For wanted 2, the first match leaves
      // 1 and continues, and the second match reaches 0 and returns.
      if (menu->items[i].commandID != inCommandID || --wanted != 0) continue;
      if (outMenu) *outMenu = menu;
      if (outIndex) *outIndex = MenuItemIndex(i + 1);
      return noErr;
    }
  }
  return menuItemNotFoundErr;
}

void SetItemCmd(MenuRef theMenu, short item, CharParameter cmdChar) {
  MenuItemRecord* record = FindItem(theMenu, item);
  if (!record) return;
  // Only the low byte is kept, and 0 clears the key.
  record->commandKey = UInt8(cmdChar);
  Changed(theMenu);
}

void GetItemCmd(MenuRef theMenu, short item, CharParameter* cmdChar) {
  const MenuItemRecord* record = FindItem(theMenu, item);
  // A missing item reports 0, meaning no key.
  if (cmdChar) *cmdChar = record ? record->commandKey : 0;
}

void EnableMenuItem(MenuRef theMenu, MenuItemIndex item) {
  // Item 0 stands for the whole menu. The hook fires only when a flag was actually set.
  if (theMenu && item == 0) {
    theMenu->enabled = true;
  } else if (MenuItemRecord* record = FindItem(theMenu, item)) {
    record->enabled = true;
  } else {
    return;
  }
  Changed(theMenu);
}

void DisableMenuItem(MenuRef theMenu, MenuItemIndex item) {
  if (theMenu && item == 0) {
    theMenu->enabled = false;
  } else if (MenuItemRecord* record = FindItem(theMenu, item)) {
    record->enabled = false;
  } else {
    return;
  }
  Changed(theMenu);
}

Boolean IsMenuItemEnabled(MenuRef menu, MenuItemIndex item) {
  if (!menu) return false;
  if (item == 0) return menu->enabled;
  const MenuItemRecord* record = FindItem(menu, item);
  return record && record->enabled;
}

namespace menus {

bool ItemChoosable(MenuRef menu, MenuItemIndex item) {
  const MenuItemRecord* record = FindItem(menu, item);
  // A disabled menu makes all of its items unchoosable.
  return record && menu->enabled && record->enabled && !record->separator;
}

bool FindCommandKey(UInt8 key, MenuRef* menu, MenuItemIndex* item) {
  // 0 means no key, so it never matches an item without one.
  if (key == 0) return false;
  // The compare ignores case. The first choosable match in bar order wins, and a disabled match is
  // skipped so a later one can still win.
  int wanted = std::toupper(key);
  for (MenuRef candidate : BarMenus()) {
    for (size_t i = 0; i < candidate->items.size(); ++i) {
      const MenuItemRecord& record = candidate->items[i];
      if (record.commandKey == 0 || std::toupper(record.commandKey) != wanted) continue;
      if (!ItemChoosable(candidate, MenuItemIndex(i + 1))) continue;
      *menu = candidate;
      *item = MenuItemIndex(i + 1);
      return true;
    }
  }
  return false;
}

}  // namespace menus
