#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "menus/MenuInternals.h"

namespace {

// Keeps the test's windows and the application's quit command apart: once
// the last window is hidden, the menus live on in the menu-bar window.
class MenuBarWindowTest : public WindowTest {
 protected:
  void MakeBar() {
    appMenu = MakeMenu(128, "Quillby", {{"About", 'abou', 0}, {"Quit", kHICommandQuit, 'Q'}});
    fileMenu = MakeMenu(129, "File", {{"New", 'new ', 'N'}, {"Open", 'open', 'O'}});
  }

  // The only window, shown and then hidden, with what that caused forgotten.
  WindowRef HideTheOnlyWindow() {
    WindowRef window = MakeWindow(10, 40, 200, 120);
    Settle();
    EXPECT_EQ(kNoHostWindow, windows::MenuBarHostWindow());
    HideWindow(window);
    Settle();
    return window;
  }

  std::vector<UInt32> CommandsSeen() const {
    std::vector<UInt32> commands;
    for (const SeenEvent& event : Seen(kEventClassCommand, kEventCommandProcess))
      commands.push_back(event.command.commandID);
    return commands;
  }

  // A point in the middle of the bar title at `index`, host-window local.
  static HostPoint TitlePoint(size_t index) {
    const std::vector<menus::TitleSlot> slots = menus::LayoutBar();
    return {(slots.at(index).left + slots.at(index).right) / 2, menus::kMenuBarHeight / 2};
  }

  MenuRef appMenu = nullptr;
  MenuRef fileMenu = nullptr;
};

TEST_F(MenuBarWindowTest, HidingTheLastWindowShowsTheBarAloneUntilAWindowShowsAgain) {
  MakeBar();
  WindowRef window = HideTheOnlyWindow();

  const HostWindowID bar = windows::MenuBarHostWindow();
  ASSERT_NE(kNoHostWindow, bar);
  const HeadlessHost::Window* shown = host->FindWindow(bar);
  ASSERT_NE(nullptr, shown);
  EXPECT_TRUE(shown->visible);
  EXPECT_EQ("Quillby", shown->spec.title);
  EXPECT_FALSE(shown->spec.resizable);
  EXPECT_TRUE(shown->spec.closeBox);
  EXPECT_EQ(menus::kMenuBarHeight, shown->bounds.height);
  EXPECT_GE(shown->bounds.width, menus::LayoutBar().back().right);
  // The bar is drawn in it: the titles' ink shows on the bar's grey.
  int ink = 0;
  for (int x = 0; x < menus::LayoutBar().back().right; ++x)
    for (int y = 0; y < menus::kMenuBarHeight - 1; ++y) ink += host->PixelAt(bar, x, y) < 0x808080;
  EXPECT_GT(ink, 20);
  // It is no toolbox window.
  EXPECT_EQ(window, GetWindowList());
  EXPECT_EQ(nullptr, GetNextWindow(window));
  EXPECT_EQ(nullptr, FrontWindow());

  ShowWindow(window);
  Settle();
  EXPECT_EQ(kNoHostWindow, windows::MenuBarHostWindow());
  EXPECT_EQ(nullptr, host->FindWindow(bar));
}

TEST_F(MenuBarWindowTest, ItFollowsTheBarAndNeverShowsWithoutMenus) {
  HideTheOnlyWindow();
  EXPECT_EQ(kNoHostWindow, windows::MenuBarHostWindow());
  EXPECT_TRUE(host->WindowOrder().empty()) << "the hidden window gave back its host window";

  MakeBar();
  RunLoop();
  const HostWindowID bar = windows::MenuBarHostWindow();
  ASSERT_NE(kNoHostWindow, bar);
  // The first menu names it, and it narrows or widens with the titles.
  DeleteMenu(128);
  MakeMenu(130, "A much longer first menu title", {{"Quit", kHICommandQuit, 0}});
  RunLoop();
  ASSERT_EQ(bar, windows::MenuBarHostWindow());
  EXPECT_EQ("File", host->FindWindow(bar)->spec.title);
  EXPECT_GE(host->FindWindow(bar)->bounds.width, menus::LayoutBar().back().right);

  ClearMenuBar();
  RunLoop();
  EXPECT_EQ(kNoHostWindow, windows::MenuBarHostWindow());
  EXPECT_EQ(nullptr, host->FindWindow(bar));
}

TEST_F(MenuBarWindowTest, ItsKeysAndMenusSendCommandsToTheApplication) {
  MakeBar();
  HideTheOnlyWindow();
  WatchCommands();
  const HostWindowID bar = windows::MenuBarHostWindow();
  ASSERT_NE(kNoHostWindow, bar);

  host->PushKey(bar, 'o', 0, kHostModCtrl);
  host->PushKey(bar, 'o', U'o');  // without Ctrl, no command
  // Press on File, release on its first item below the bar.
  host->PushMouseDown(bar, TitlePoint(1));
  host->PushMouseUp(bar, {TitlePoint(1).x, menus::kMenuBarHeight + 1 + menus::kItemHeight / 2});
  RunLoop();
  EXPECT_EQ((std::vector<UInt32>{'open', 'new '}), CommandsSeen());
  // Once the menu is away the window holds the bar alone again.
  EXPECT_EQ(menus::kMenuBarHeight, host->FindWindow(bar)->bounds.height);
  EXPECT_EQ(0xFFFFFFu & host->PixelAt(bar, 1, 1), 0xEEEEEEu);

  // New opens a window, and with a window showing the bar window goes.
  onEvent = [&](EventRef, const SeenEvent& event) {
    if (event.eventClass == kEventClassCommand && event.command.commandID == 'new ')
      MakeWindow(50, 60, 100, 80);
  };
  host->PushKey(bar, 'n', 0, kHostModCtrl);
  RunLoop();
  ASSERT_NE(nullptr, FrontWindow());
  EXPECT_EQ(kNoHostWindow, windows::MenuBarHostWindow());
  EXPECT_EQ(nullptr, host->FindWindow(bar));
}

TEST_F(MenuBarWindowTest, ItsCloseBoxQuitsAsIfQuitWereChosen) {
  MakeBar();
  HideTheOnlyWindow();
  WatchCommands();
  HostWindowID bar = windows::MenuBarHostWindow();
  ASSERT_NE(kNoHostWindow, bar);

  host->PushClose(bar);
  host->PushKey(bar, 'o', 0, kHostModCtrl);  // after the quit: left waiting
  RunLoop();
  std::vector<SeenEvent> commands = Seen(kEventClassCommand, kEventCommandProcess);
  ASSERT_EQ(1u, commands.size());
  // The packed command's fields, by value (a reference would be misaligned).
  const UInt32 commandID = commands[0].command.commandID;
  const MenuRef fromMenu = commands[0].command.menu.menuRef;
  EXPECT_EQ(UInt32(kHICommandQuit), commandID);
  EXPECT_EQ(appMenu, fromMenu);
  EXPECT_EQ(1u, host->PendingEventCount());
  Settle();

  // Without a Quit item in the bar the close box still quits.
  DeleteMenu(128);
  RunLoop();
  bar = windows::MenuBarHostWindow();
  ASSERT_NE(kNoHostWindow, bar);
  host->PushClose(bar);
  host->PushKey(bar, 'o', 0, kHostModCtrl);
  RunLoop();
  EXPECT_EQ((std::vector<UInt32>{kHICommandQuit}), CommandsSeen());
  EXPECT_EQ(1u, host->PendingEventCount());
}

TEST_F(MenuBarWindowTest, AQuitRequestWhileMenusAreDownIsStillHeard) {
  MakeBar();
  WindowRef window = MakeWindow(10, 40, 200, 120);
  WatchCommands();
  Settle();
  host->PushMouseDown(HostOf(window), TitlePoint(1));
  host->PushQuit();
  host->PushKey(HostOf(window), 'o', 0, kHostModCtrl);  // after the quit: left waiting
  RunLoop();
  EXPECT_EQ((std::vector<UInt32>{kHICommandQuit}), CommandsSeen());
  EXPECT_EQ(1u, host->PendingEventCount());
}

}  // namespace
