/*
 * Tests SnatchHandle, ToggleDlogCheck, SetUserItem and FrameBox on a dialog that SetUp builds from
 * an item list in memory: item 1 is a button, 2 a checkbox, 3 a user item and 4 static text.
 * WindowTest provides the window environment, and the tests call Settle before looking at what was
 * drawn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SupportLib/DialogShortcuts.h"
#include "SupportLib/FramedBox.h"
#include "SupportLib/LibraryStart.h"
#include "dialogs/DialogTemplates.h"
#include "platform/windows/WindowTestSupport.h"
#include "toolbox/Memory.h"
#include "toolbox/Resources.h"

namespace {

class DialogShortcutsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Items are numbered from 1 in this order; each rect is top, left, bottom, right in window
    // coordinates.
    const std::vector<dialogs::ItemTemplate> items = {
        {ctrlItem + btnCtrl, false, {100, 200, 120, 260}, "OK", 0},
        {ctrlItem + chkCtrl, false, {20, 20, 40, 120}, "Loud", 0},
        {userItem, false, {60, 20, 80, 40}, "", 0},
        {statText, false, {60, 60, 80, 160}, "Hello", 0},
    };
    const std::vector<UInt8> bytes = dialogs::BuildItemList(items);
    Handle list = NewHandle(Size(bytes.size()));
    std::memcpy(*list, bytes.data(), bytes.size());
    const Rect bounds{100, 100, 230, 380};
    // WindowRef(-1) places the dialog in front of all other windows.
    dialog = NewDialog(nullptr, &bounds, nullptr, true, 1, WindowRef(-1), false, 0, list);
    DisposeHandle(list);
    ASSERT_NE(dialog, nullptr);
  }
  void TearDown() override {
    DisposeDialog(dialog);
    WindowTest::TearDown();
  }
  DialogRef dialog = nullptr;
};

TEST_F(DialogShortcutsTest, SnatchHandleAndToggleDlogCheck) {
  ControlHandle check = SnatchHandle(dialog, 2);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(SnatchHandle(dialog, 3), nullptr);  // a user item has no control
  EXPECT_EQ(SnatchHandle(dialog, 9), nullptr);
  struct Case {
    SInt16 before, after;
  } cases[] = {{0, 1}, {1, 0}, {2, 0}, {256, 1}};  // only the low 8 bits count
  // Raised so that setting 256 is not clamped to the usual maximum of 1.
  SetControlMaximum(check, 256);
  for (const Case& c : cases) {
    SetControlValue(check, c.before);
    ToggleDlogCheck(dialog, 2);
    EXPECT_EQ(GetControlValue(check), c.after) << c.before;
  }
  ToggleDlogCheck(dialog, 3);  // no control: nothing happens
}

// A global, because the user-item procedure receives only the dialog and the item number.
int gDrawnItem = 0;
void Note(DialogRef, DialogItemIndex item) {
  gDrawnItem = item;
}

TEST_F(DialogShortcutsTest, SetUserItemKeepsKindAndBox) {
  SetUserItem(3, Note, dialog);
  DialogItemType kind = -1;
  Handle proc = nullptr;
  Rect box;
  GetDialogItem(dialog, 3, &kind, &proc, &box);
  EXPECT_EQ(kind, userItem);
  EXPECT_EQ(reinterpret_cast<UserItemUPP>(proc), Note);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.bottom, 80);
  gDrawnItem = 0;
  // Drawing the dialog calls Note for item 3, which shows the procedure was installed.
  Settle();
  EXPECT_EQ(gDrawnItem, 3);
}

TEST_F(DialogShortcutsTest, FrameBoxFramesTheItemsRectangle) {
  Settle();
  SetPortWindowPort(GetDialogWindow(dialog));
  const Rect all{0, 0, 130, 280};
  EraseRect(&all);
  // Item 1 is the button at (100, 200, 120, 260); GetCPixel takes h, then v.
  FrameBox(dialog, 1, nullptr);  // (100, 200, 120, 260)
  auto black = [](SInt16 h, SInt16 v) {
    RGBColor c;
    GetCPixel(h, v, &c);
    return c.red == 0 && c.green == 0 && c.blue == 0;
  };
  EXPECT_TRUE(black(260, 105));  // the right edge is solid
  EXPECT_TRUE(black(260, 106));
  EXPECT_TRUE(black(200, 100));   // the corner
  // Along the left edge the pixels alternate, so row 101 is white and row 102 is black.
  EXPECT_FALSE(black(200, 101));  // the left edge is dotted
  EXPECT_TRUE(black(200, 102));
  EXPECT_TRUE(black(260, 120));   // the end of the bottom edge
  EXPECT_FALSE(black(199, 110));  // nothing outside
}

}  // namespace
