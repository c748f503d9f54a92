#pragma once
// A menu that lists open windows by title. Titles and item texts compare
// without regard to case or diacritical marks.

#include "toolbox/Menus.h"
#include "toolbox/Windows.h"

// With oldName: gives the first item of menu `menuID` whose text equals
// oldName the window's title (no match: the menu is unchanged). Without:
// adds the window's title as the last item. A missing menu or window is
// left alone.
void AddToWindowMenu(WindowRef theWindow, ConstStr255Param oldName, SInt16 menuID);

// Deletes the items of menu `menuID` whose text equals the window's title.
// The positions 1 to N (N counted at the start) are visited once each, so
// the item that moves up into a deleted item's place is not compared.
void DeleteFromWindowMenu(WindowRef theWindow, SInt16 menuID);
