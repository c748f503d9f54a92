/*
 * Checks how AddToWindowMenu and DeleteFromWindowMenu keep a window menu's items in step with a
 * window's title. The fixture's Make builds menu 77 from a list of item texts, installs it in the
 * menu bar and makes a hidden window with the given title. MenuTexts reads the items back by
 * looking the menu up by ID. Each case must therefore DeleteMenu and dispose of its window before
 * the next Make.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SupportLib/WindowMenu.h"
#include "platform/windows/WindowTestSupport.h"

namespace {

constexpr MenuID kWindowMenu = 77;

class WindowMenuTest : public WindowTest {
 protected:
  // The window menu with `items`, and a window titled `title`.
  void Make(const std::vector<std::string>& items, const char* title) {
    Str255 text;
    CopyCStringToPascal("Windows", text);
    MenuRef menu = NewMenu(kWindowMenu, text);
    menus.push_back(menu);
    for (const std::string& item : items) {
      CopyCStringToPascal(item.c_str(), text);
      // Inserting after the current last item appends, so the items keep the list's order.
      InsertMenuItem(menu, text, SInt16(CountMenuItems(menu)));
    }
    // Installing the menu lets GetMenuHandle find it by ID in MenuTexts.
    InsertMenu(menu, 0);
    window = MakeWindow(10, 40, 100, 60, false);
    CopyCStringToPascal(title, text);
    SetWTitle(window, text);
  }

  std::vector<std::string> MenuTexts() const {
    std::vector<std::string> texts;
    MenuRef menu = GetMenuHandle(kWindowMenu);
    for (UInt16 i = 1; i <= CountMenuItems(menu); ++i) {
      Str255 text;
      GetMenuItemText(menu, i, text);
      // Str255 holds the length in byte 0 and the characters after it.
      texts.emplace_back(reinterpret_cast<char*>(text + 1), text[0]);
    }
    return texts;
  }

  WindowRef window = nullptr;
};

// With no old name the window's title is appended. Otherwise only the first item equal to the old
// name, ignoring case and accents, is renamed to the title; with no match the menu is unchanged.
TEST_F(WindowMenuTest, AddRenamesTheFirstMatchOrAppends) {
  using Texts = std::vector<std::string>;
  struct Case {
    const char* name;
    Texts before;
    const char* oldName;  // null: append
    Texts after;
  } cases[] = {
      {"append", {"A", "B"}, nullptr, {"A", "B", "Report"}},
      {"append to an empty menu", {}, nullptr, {"Report"}},
      {"no match", {"A", "B"}, "C", {"A", "B"}},
      {"first of two matches", {"A", "old", "B", "old"}, "old", {"A", "Report", "B", "old"}},
      {"case and accents ignored", {"A", "\x83T\x83"}, "ete", {"A", "Report"}},
  };
  for (const Case& c : cases) {
    Make(c.before, "Report");
    Str255 old;
    if (c.oldName) CopyCStringToPascal(c.oldName, old);
    AddToWindowMenu(window, c.oldName ? old : nullptr, kWindowMenu);
    EXPECT_EQ(MenuTexts(), c.after) << c.name;
    DeleteMenu(kWindowMenu);
    DisposeWindow(window);
  }
}

// Each item equal to the title, ignoring case, is deleted. The item that moves up into a deleted
// slot is not checked, though. With "Report" and "REPORT" as items 3 and 4, only item 3 goes.
TEST_F(WindowMenuTest, DeleteSkipsTheItemThatMovesUp) {
  using Texts = std::vector<std::string>;
  struct Case {
    const char* name;
    Texts before;
    Texts after;
  } cases[] = {
      {"items 3 and 5", {"a", "b", "Report", "c", "report", "d"}, {"a", "b", "c", "d"}},
      {"items 3 and 4", {"a", "b", "Report", "REPORT", "c"}, {"a", "b", "REPORT", "c"}},
      {"none", {"a", "b"}, {"a", "b"}},
      {"a title of 200 characters", {std::string(200, 'x'), "b"}, {"b"}},
  };
  for (const Case& c : cases) {
    // The long case uses an uppercase title against a lowercase item, so case folding is checked
    // on a 200-character title too.
    Make(c.before,
         c.before.size() && c.before[0].size() == 200 ? std::string(200, 'X').c_str() : "Report");
    DeleteFromWindowMenu(window, kWindowMenu);
    EXPECT_EQ(MenuTexts(), c.after) << c.name;
    DeleteMenu(kWindowMenu);
    DisposeWindow(window);
  }
}

// A menu ID that is not installed, and a null window, each leave the menu as it was.
TEST_F(WindowMenuTest, AMissingMenuIsLeftAlone) {
  Make({"Report"}, "Report");
  AddToWindowMenu(window, nullptr, kWindowMenu + 1);
  DeleteFromWindowMenu(window, kWindowMenu + 1);
  AddToWindowMenu(nullptr, nullptr, kWindowMenu);
  EXPECT_EQ(MenuTexts(), std::vector<std::string>{"Report"});
}

}  // namespace
