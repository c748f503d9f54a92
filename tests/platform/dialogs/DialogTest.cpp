/*
 * Drives the dialog manager against a headless host. Make builds a seven-item dialog from an item
 * list in a handle. The tests read items back, draw a user item with its procedure, feed clicks
 * and keys to ModalDialog, and run alerts with different stage words. Clicks use dialog-local
 * coordinates, which At turns into host coordinates. Every event is queued on the host before the
 * call that consumes it, and TearDown disposes every dialog still listed before the window fixture
 * is torn down.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/DialogInternals.h"
#include "platform/windows/WindowTestSupport.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Memory.h"
#include "toolbox/Resources.h"

namespace {

using dialogs::ItemTemplate;

// Byte 0 of a Pascal string is its length, so the characters start at text + 1.
std::string Text(ConstStr255Param text) {
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Items: 1 OK, 2 Cancel, 3 a check box, 4 static text with ^0 and ^3,
// 5 edit text, 6 a user item, 7 a disabled user item.
std::vector<ItemTemplate> Items() {
  return {
      {ctrlItem + btnCtrl, false, {100, 200, 120, 260}, "OK", 0},
      {ctrlItem + btnCtrl, false, {100, 120, 120, 180}, "Cancel", 0},
      {ctrlItem + chkCtrl, false, {70, 20, 90, 120}, "Loud", 0},
      {statText, true, {10, 20, 30, 260}, "Save ^0 as ^3?", 0},
      {editText, false, {40, 20, 60, 160}, "draft", 0},
      {userItem, false, {70, 200, 90, 220}, "", 0},
      {userItem, true, {70, 230, 90, 250}, "", 0},
  };
}

class DialogTest : public WindowTest {
 protected:
  void TearDown() override {
    while (!dialogs::State().dialogs.empty()) DisposeDialog(dialogs::State().dialogs.back());
    WindowTest::TearDown();
  }

  DialogRef Make() {
    const std::vector<UInt8> bytes = dialogs::BuildItemList(Items());
    Handle items = NewHandle(Size(bytes.size()));
    std::memcpy(*items, bytes.data(), bytes.size());
    const Rect bounds{100, 100, 230, 380};
    DialogRef dialog =
        NewDialog(nullptr, &bounds, nullptr, true, 1, WindowRef(-1), false, 0, items);
    DisposeHandle(items);
    if (dialog) {
      // Selecting and settling makes the dialog the front window and lets its first drawing
      // finish, so later events and pixel reads find it ready.
      SelectWindow(GetDialogWindow(dialog));
      Settle();
    }
    return dialog;
  }

  // Turns dialog-local (h, v) into host window coordinates by moving 20 pixels down.
  static HostPoint At(short h, short v) { return {h, v + 20}; }
  void Click(DialogRef dialog, short h, short v) {
    host->PushMouseDown(HostOf(GetDialogWindow(dialog)), At(h, v));
    host->PushMouseUp(HostOf(GetDialogWindow(dialog)), At(h, v));
  }
};

TEST_F(DialogTest, ItemsComeFromTheListWithTheirTextsAndHandles) {
  const unsigned char report[] = "\x06Report";
  const unsigned char pdf[] = "\x03PDF";
  // ^0 becomes Report and ^3 becomes PDF, so item 4's "Save ^0 as ^3?" reads "Save Report as
  // PDF?"; disabled items report their kind plus itemDisable.
  ParamText(report, nullptr, nullptr, pdf);
  DialogRef dialog = Make();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(CountDITL(dialog), 7);

  struct Case {
    DialogItemIndex item;
    DialogItemType kind;
    const char* text;
  } cases[] = {
      {1, ctrlItem + btnCtrl, "OK"},
      {3, ctrlItem + chkCtrl, "Loud"},
      {4, statText + itemDisable, "Save Report as PDF?"},
      {5, editText, "draft"},
      {7, userItem + itemDisable, ""},
  };
  for (const Case& c : cases) {
    DialogItemType kind = -1;
    Handle handle = nullptr;
    Rect box;
    GetDialogItem(dialog, c.item, &kind, &handle, &box);
    EXPECT_EQ(kind, c.kind) << c.item;
    // Item numbers start at 1, so item n's template is Items()[n - 1].
    const Rect expected = Items()[size_t(c.item) - 1].box;
    EXPECT_TRUE(EqualRect(&box, &expected)) << c.item;
    Str255 text;
    GetDialogItemText(handle, text);
    EXPECT_EQ(Text(text), c.text) << c.item;
  }

  Handle edit = nullptr;
  GetDialogItem(dialog, 5, nullptr, &edit, nullptr);
  SetDialogItemText(edit, report);
  Str255 text;
  GetDialogItemText(edit, text);
  EXPECT_EQ(Text(text), "Report");

  // Items the dialog does not have.
  DialogItemType kind = -1;
  // Starts non-null so the test proves that asking for an unknown item writes nullptr back.
  Handle handle = Handle(1);
  GetDialogItem(dialog, 8, &kind, &handle, nullptr);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(SetDialogDefaultItem(dialog, 8), paramErr);
  EXPECT_EQ(SetDialogCancelItem(nullptr, 1), paramErr);
}

int gDrawn = 0;
// Adds the item number, so a total of at least 6 shows that item 6's procedure ran; painting item
// 6's own box makes the drawing visible in pixels.
void CountDraw(DialogRef, DialogItemIndex item) {
  gDrawn += item;
  Rect box{70, 200, 90, 220};
  PaintRect(&box);
}

TEST_F(DialogTest, UserItemsDrawWithTheirProcedure) {
  DialogRef dialog = Make();
  DialogItemType kind;
  Rect box;
  GetDialogItem(dialog, 6, &kind, nullptr, &box);
  gDrawn = 0;
  // A user item's handle slot holds its drawing procedure, and GetDialogItem must give the same
  // pointer back.
  SetDialogItem(dialog, 6, kind, reinterpret_cast<Handle>(CountDraw), &box);
  Handle proc = nullptr;
  GetDialogItem(dialog, 6, nullptr, &proc, nullptr);
  EXPECT_EQ(reinterpret_cast<UserItemUPP>(proc), CountDraw);
  Settle();
  EXPECT_GE(gDrawn, 6);
  RGBColor pixel;
  SetPortWindowPort(GetDialogWindow(dialog));
  // (210, 80) lies inside item 6's box {70, 200, 90, 220}; PaintRect uses the default black pen,
  // so red is 0.
  GetCPixel(210, 80, &pixel);
  EXPECT_EQ(pixel.red, 0);
}

TEST_F(DialogTest, ModalDialogAnswersClicksAndKeys) {
  DialogRef dialog = Make();
  ASSERT_EQ(SetDialogDefaultItem(dialog, 1), noErr);
  ASSERT_EQ(SetDialogCancelItem(dialog, 2), noErr);
  ASSERT_EQ(SetDialogTracksCursor(dialog, true), noErr);
  const HostWindowID window = HostOf(GetDialogWindow(dialog));

  struct Case {
    const char* name;
    std::function<void()> script;
    DialogItemIndex expected;
  } cases[] = {
      {"button", [&] { Click(dialog, 210, 110); }, 1},
      {"check box", [&] { Click(dialog, 30, 80); }, 3},
      {"user item", [&] { Click(dialog, 205, 75); }, 6},
      {"disabled items then Return",
       [&] {
         // (240, 80) is inside disabled user item 7 and (30, 15) inside disabled static text 4;
         // neither ends ModalDialog, so the Return that follows picks the default item.
         Click(dialog, 240, 80);
         Click(dialog, 30, 15);
         host->PushKey(window, kHostKeyReturn, U'\r');
       },
       1},
      {"Enter", [&] { host->PushKey(window, kHostKeyEnter, 3); }, 1},
      {"Escape", [&] { host->PushKey(window, kHostKeyEscape, 0x1B); }, 2},
      {"Ctrl+.", [&] { host->PushKey(window, '.', U'.', kHostModCtrl); }, 2},
      {"the script runs out", [] {}, 2},
  };
  // All cases share one dialog and run in order, each queueing events just before ModalDialog
  // takes them; with nothing queued, ModalDialog answers the cancel item, 2.
  for (const Case& c : cases) {
    c.script();
    DialogItemIndex hit = -1;
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, c.expected) << c.name;
  }

  // Typing goes into the edit text, whichever window the key was sent to.
  WindowRef other = MakeWindow(500, 500, 50, 50);
  SelectWindow(GetDialogWindow(dialog));
  Settle();
  // Clicks in another window are refused while the dialog is up, so the dialog stays in front.
  host->PushMouseDown(HostOf(other), {10, 30});  // refused
  host->PushMouseUp(HostOf(other), {10, 30});
  // Sent to the other window, the key still lands in edit text item 5 and appends x to "draft".
  host->PushKey(HostOf(other), 'x', U'x');
  host->PushKey(window, kHostKeyReturn, U'\r');
  DialogItemIndex hit = 0;
  ModalDialog(nullptr, &hit);
  EXPECT_EQ(hit, 1);
  EXPECT_EQ(FrontWindow(), GetDialogWindow(dialog));
  Handle edit = nullptr;
  GetDialogItem(dialog, 5, nullptr, &edit, nullptr);
  Str255 text;
  GetDialogItemText(edit, text);
  EXPECT_EQ(Text(text), "draftx");
}

TEST_F(DialogTest, AlertsPickTheirDefaultFromTheFirstStage) {
  const std::vector<ItemTemplate> items = {
      {ctrlItem + btnCtrl, false, {60, 200, 80, 260}, "Yes", 0},
      {ctrlItem + btnCtrl, false, {60, 120, 80, 180}, "No", 0},
      {statText, false, {10, 60, 50, 260}, "^0", 0},
  };
  struct Case {
    UInt16 stages;
    UInt32 key;
    DialogItemIndex expected;
  } cases[] = {
      {0x0000, kHostKeyReturn, 1},
      {0x0000, kHostKeyEscape, 2},
      {0x0008, kHostKeyReturn, 2},
      {0x0008, kHostKeyEscape, 1},
  };
  for (const Case& c : cases) {
    // Bounds, item list ID 128 and the stage word under test.
    dialogs::AlertTemplate alert{{40, 40, 130, 320}, 128, c.stages};
    // The key is pushed for whichever window the alert gets: the dialog
    // takes keys from any window.
    WindowRef other = MakeWindow(0, 0, 10, 10, false);
    host->PushKey(HostOf(other), c.key, 0);
    // With stages 0, Return gives 1 and Escape 2; with 0x0008 the default and cancel swap, so
    // Return gives 2 and Escape 1.
    EXPECT_EQ(dialogs::RunAlert(alert, items, kNoteIcon), c.expected);
    // RunAlert disposes its dialog before returning.
    EXPECT_TRUE(dialogs::State().dialogs.empty());
    DisposeWindow(other);
  }
}

}  // namespace
