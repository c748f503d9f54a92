/*
 * Keeps a window menu's item texts in step with window titles. AddToWindowMenu appends or renames
 * an item, and DeleteFromWindowMenu removes the matching items. Both read the current title with
 * GetWTitle and compare it through SameTitle. A rename therefore needs the earlier title passed as
 * oldName.
 */
#include "SupportLib/WindowMenu.h"

#include "toolbox/Text.h"

namespace {

bool SameTitle(ConstStr255Param a, ConstStr255Param b) {
  return EqualString(a, b, /*caseSensitive=*/false, /*diacSensitive=*/false);
}

}  // namespace

void AddToWindowMenu(WindowRef theWindow, ConstStr255Param oldName, SInt16 menuID) {
  MenuRef menu = GetMenuHandle(menuID);
  if (!menu || !theWindow) return;
  Str255 title;
  GetWTitle(theWindow, title);
  const UInt16 count = CountMenuItems(menu);
  if (!oldName) {
    // Inserting after item `count` puts the title at the end; in an empty menu, count is 0 and the
    // title becomes the first item.
    InsertMenuItem(menu, title, SInt16(count));
    return;
  }
  for (UInt16 item = 1; item <= count; ++item) {
    Str255 text;
    GetMenuItemText(menu, item, text);
    if (SameTitle(text, oldName)) {
      SetMenuItemText(menu, item, title);
      return;
    }
  }
}

void DeleteFromWindowMenu(WindowRef theWindow, SInt16 menuID) {
  MenuRef menu = GetMenuHandle(menuID);
  if (!menu || !theWindow) return;
  // Full-length strings: titles and item texts may hold up to 255 characters.
  Str255 title;
  GetWTitle(theWindow, title);
  const UInt16 count = CountMenuItems(menu);
  for (UInt16 item = 1; item <= count; ++item) {
    Str255 text;
    GetMenuItemText(menu, item, text);  // past the end: empty, matching no title
    if (SameTitle(text, title)) DeleteMenuItem(menu, item);
  }
}
