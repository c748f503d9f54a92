/*
 * Feeds host window events through the headless host and checks what the toolbox makes of them:
 * bounds changes, draws, activation, content clicks with mouse tracking, closes, commands from
 * Ctrl keys and the menu bar, and the cursor. Each test queues input with host->Push calls and
 * then runs RunLoop. It then inspects the recorded events through Seen, CountSeen and seen.
 * Setting onEvent lets a test act from inside the handling of an event.
 */
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "toolbox/QDCursors.h"

namespace {

using WindowInputTest = WindowTest;

// The fields of the packed HICommand, by value (a reference to them would be
// misaligned).
MenuRef MenuOf(const SeenEvent& event) {
  return event.command.menu.menuRef;
}
MenuItemIndex ItemOf(const SeenEvent& event) {
  return event.command.menu.menuItemIndex;
}
UInt32 CommandOf(const SeenEvent& event) {
  return event.command.commandID;
}

TEST_F(WindowInputTest, HostResizeGivesSizeChangedAndOneDraw) {
  WindowRef window = MakeWindow(10, 40, 100, 80);
  Settle();
  // Host sizes include the 20-point bar, so a host window 150 wide by 110 high gives content 90
  // high by 150 wide, the port bounds {0, 0, 90, 150}.
  host->PushResize(HostOf(window), 150, 20 + 90);
  RunLoop();

  std::vector<SeenEvent> changes = Seen(kEventClassWindow, kEventWindowBoundsChanged);
  ASSERT_EQ(1u, changes.size());
  EXPECT_EQ(UInt32(kWindowBoundsChangeUserResize | kWindowBoundsChangeSizeChanged),
            changes[0].attributes);
  // Rects are {top, left, bottom, right} in global coordinates with the content at top 40, left
  // 10. The old 80 by 100 content reaches 120 and 110; the new one reaches 130 and 160.
  EXPECT_EQ((Rect{40, 10, 120, 110}), changes[0].previous);
  EXPECT_EQ((Rect{40, 10, 130, 160}), changes[0].current);
  EXPECT_EQ(1u, CountSeen(window, kEventWindowDrawContent));
  // The bounds changed first, then the draw.
  EXPECT_EQ(UInt32(kEventWindowBoundsChanged), seen.front().kind);
  Rect bounds;
  EXPECT_EQ((Rect{0, 0, 90, 150}), *GetWindowPortBounds(window, &bounds));

  // A resize to the size the window already has tells nobody.
  seen.clear();
  host->PushResize(HostOf(window), 150, 110);
  RunLoop();
  EXPECT_TRUE(seen.empty());
}

TEST_F(WindowInputTest, HostMoveGivesOriginChangedAloneAndNoDraw) {
  WindowRef window = MakeWindow(10, 40, 100, 80);
  Settle();
  // Moving the host window to (300, 200) puts the content top 20 lower, at 220, with left 300. A
  // move alone changes no size, so no draw is expected.
  host->PushMove(HostOf(window), {300, 200});
  RunLoop();

  std::vector<SeenEvent> changes = Seen(kEventClassWindow, kEventWindowBoundsChanged);
  ASSERT_EQ(1u, changes.size());
  EXPECT_EQ(UInt32(kWindowBoundsChangeUserDrag | kWindowBoundsChangeOriginChanged),
            changes[0].attributes);
  EXPECT_EQ((Rect{220, 300, 300, 400}), changes[0].current);
  EXPECT_EQ(0u, CountSeen(window, kEventWindowDrawContent));
  // The port's global origin must already show the new content top once the move is handled.
  EXPECT_EQ(220, GetWindowPort(window)->portGlobalOrigin.v);
}

TEST_F(WindowInputTest, ContentClickGivesLocalPointsAndTracksTheMouse) {
  WindowRef back = MakeWindow(10, 40, 100, 80);
  WindowRef front = MakeWindow(300, 40, 100, 80);
  Settle();
  std::vector<Point> tracked;
  MouseTrackingResult last = 0;
  // The handler loops on TrackMouseLocation inside the content click, so the move and the release
  // are taken from the queue here, not by the event loop. The port is set first because the points
  // come back local to it.
  onEvent = [&](EventRef, const SeenEvent& event) {
    if (event.kind != kEventWindowHandleContentClick) return;
    SetPortWindowPort(event.window);
    for (;;) {
      Point where;
      TrackMouseLocation(nullptr, &where, &last);
      tracked.push_back(where);
      if (last == kMouseTrackingMouseReleased) break;
    }
  };
  // Host points include the 20-point bar above the content.
  host->PushMouseDown(HostOf(back), {30, 20 + 15}, kHostModShift, 2);
  host->PushMouseMove(HostOf(back), {40, 20 + 50});
  host->PushMouseUp(HostOf(back), {45, 20 + 60});
  RunLoop();

  // The click went to the back window after it came to the front.
  EXPECT_EQ(back, FrontWindow());
  std::vector<SeenEvent> clicks = Seen(kEventClassWindow, kEventWindowHandleContentClick);
  ASSERT_EQ(1u, clicks.size());
  EXPECT_EQ(back, clicks[0].window);
  EXPECT_EQ(15, clicks[0].mouse.v);
  EXPECT_EQ(30, clicks[0].mouse.h);
  EXPECT_EQ(2u, clicks[0].clickCount);
  // Bringing the back window forward must deactivate the former front window exactly once.
  EXPECT_EQ(1u, CountSeen(front, kEventWindowDeactivated));
  // Exactly two points are tracked, the move and then the release, each made local by removing the
  // bar.
  ASSERT_EQ(2u, tracked.size());
  EXPECT_EQ(50, tracked[0].v);
  EXPECT_EQ(40, tracked[0].h);
  EXPECT_EQ(60, tracked[1].v);
  EXPECT_EQ(45, tracked[1].h);
  EXPECT_EQ(kMouseTrackingMouseReleased, last);
}

TEST_F(WindowInputTest, FocusActivatesAndExposePresentsAgain) {
  WindowRef back = MakeWindow(10, 40, 100, 80);
  WindowRef front = MakeWindow(300, 40, 100, 80);
  Settle();
  host->PushFocus(HostOf(back), true);  // the user picked it on the desktop
  RunLoop();
  EXPECT_EQ(back, FrontWindow());
  EXPECT_EQ(1u, CountSeen(front, kEventWindowDeactivated));
  EXPECT_EQ(1u, CountSeen(back, kEventWindowActivated));

  seen.clear();
  // Losing and then regaining host focus must each give one event for the same window, which ends
  // active.
  host->PushFocus(HostOf(back), false);  // another application's turn
  host->PushFocus(HostOf(back), true);
  RunLoop();
  EXPECT_EQ(1u, CountSeen(back, kEventWindowDeactivated));
  EXPECT_EQ(1u, CountSeen(back, kEventWindowActivated));
  EXPECT_TRUE(IsWindowActive(back));

  // presentCount counts the host's presents of this window. An expose must add exactly one, and a
  // loop with nothing to do must add none.
  const int presented = host->FindWindow(HostOf(back))->presentCount;
  HostEvent expose;
  expose.kind = HostEventKind::exposed;
  expose.window = HostOf(back);
  host->PushEvent(expose);
  RunLoop();
  EXPECT_EQ(presented + 1, host->FindWindow(HostOf(back))->presentCount);
  // Nothing changed and nothing was exposed: nothing is presented.
  RunLoop();
  EXPECT_EQ(presented + 1, host->FindWindow(HostOf(back))->presentCount);
}

TEST_F(WindowInputTest, CloseRequestDisposesUnlessTheApplicationHides) {
  WindowRef standard = MakeWindow(10, 40, 100, 80);
  // With no handler installed by the application, a close request disposes the window, so its
  // pointer is no longer valid.
  host->PushClose(HostOf(standard));
  RunLoop();
  EXPECT_FALSE(IsValidWindowPtr(standard));

  // The application's own close handler hides instead.
  WindowRef hiding = MakeWindow(10, 40, 100, 80);
  static const EventTypeSpec kClose[] = {{kEventClassWindow, kEventWindowClose}};
  auto hide = [](EventHandlerCallRef, EventRef, void* window) -> OSStatus {
    HideWindow(static_cast<WindowRef>(window));
    return noErr;
  };
  // The handler gets the window as its user data and hides it. The test expects that handling the
  // close this way, returning noErr, keeps the window alive.
  InstallWindowEventHandler(hiding, hide, 1, kClose, hiding, nullptr);
  host->PushClose(HostOf(hiding));
  RunLoop();
  ASSERT_TRUE(IsValidWindowPtr(hiding));
  EXPECT_FALSE(IsWindowVisible(hiding));

  // The close command asks the front window to close.
  WindowRef third = MakeWindow(10, 40, 100, 80);
  MenuRef file = MakeMenu(128, "File", {{"Close", kHICommandClose, 'W'}});
  // kHICommandClose sent through the menu item reaches the front window, the newest one here, and
  // disposes it just as a host close does.
  EXPECT_EQ(noErr, SendMenuItemCommand(file, 1));
  EXPECT_FALSE(IsValidWindowPtr(third));
}

TEST_F(WindowInputTest, CtrlKeysSendTheirItemsCommands) {
  MenuRef file = MakeMenu(128, "File", {{"New", 'new ', 'N'}, {"Quit", kHICommandQuit, 'Q'}});
  MenuRef edit = MakeMenu(129, "Edit", {{"Copy", 'copy', 'C'}});
  WindowRef window = MakeWindow(10, 40, 100, 80);
  WatchCommands();
  Settle();

  // Keys are matched to items by their command letters. Lowercase 'c' finds Copy, whose letter is
  // 'C'. Ctrl+Shift+n still finds New, so Shift does not stop the match.
  host->PushKey(HostOf(window), 'c', 0, kHostModCtrl);
  host->PushKey(HostOf(window), 'n', 0, kHostModCtrl | kHostModShift);
  host->PushKey(HostOf(window), 'x', 0, kHostModCtrl);  // no item has it
  host->PushKey(HostOf(window), 'n', U'n');             // no Ctrl: no command
  RunLoop();
  std::vector<SeenEvent> commands = Seen(kEventClassCommand, kEventCommandProcess);
  ASSERT_EQ(2u, commands.size());
  EXPECT_EQ(UInt32('copy'), CommandOf(commands[0]));
  EXPECT_EQ(edit, MenuOf(commands[0]));
  // Item indexes count from 1.
  EXPECT_EQ(1, ItemOf(commands[0]));
  EXPECT_EQ(UInt32('new '), CommandOf(commands[1]));
  EXPECT_EQ(file, MenuOf(commands[1]));

  // Ctrl+Q reaches the quit command and ends the loop; what follows waits.
  host->PushKey(HostOf(window), 'q', 0, kHostModCtrl);
  host->PushKey(HostOf(window), 'c', 0, kHostModCtrl);
  RunLoop();
  // The Ctrl+C pushed after Ctrl+Q stays queued, so the quit command stops RunLoop before it
  // reaches later events.
  EXPECT_EQ(1u, host->PendingEventCount());

  // A disabled item's key does nothing.
  DisableMenuItem(edit, 1);
  seen.clear();
  // This loop takes the Ctrl+C left in the queue, now aimed at a disabled item, so no command may
  // be seen.
  RunLoop();
  EXPECT_TRUE(Seen(kEventClassCommand, kEventCommandProcess).empty());
}

TEST_F(WindowInputTest, AnUnhandledCommandReportsNotHandled) {
  MenuRef menu = MakeMenu(128, "File", {{"Nothing", 'none', 0}});
  MakeWindow(10, 40, 100, 80);
  // A valid item whose command nobody handles reports eventNotHandledErr. Item 2 is past the
  // menu's only item, so it gives paramErr.
  EXPECT_EQ(eventNotHandledErr, SendMenuItemCommand(menu, 1));
  EXPECT_EQ(paramErr, SendMenuItemCommand(menu, 2));
}

TEST_F(WindowInputTest, ChoosingFromTheMenuBarSendsTheCommand) {
  MakeMenu(128, "File", {{"New", 'new ', 'N'}, {"-", 0, 0}, {"Quit", 'quiT', 'Q'}});
  WindowRef window = MakeWindow(10, 40, 200, 120);
  WatchCommands();
  Settle();

  // Press on the title, drag to the third item (under the separator), release.
  host->PushMouseDown(HostOf(window), {12, 10});
  host->PushMouseMove(HostOf(window), {30, 20 + 1 + 18 + 8 + 9});
  host->PushMouseUp(HostOf(window), {30, 20 + 1 + 18 + 8 + 9});
  // A click on the title leaves the menu down; the next click chooses.
  host->PushMouseDown(HostOf(window), {12, 10});
  // With the menu left down by the title click, the press and release at host y 30 choose the
  // first item, New.
  host->PushMouseUp(HostOf(window), {12, 10});
  host->PushMouseDown(HostOf(window), {30, 20 + 10});
  host->PushMouseUp(HostOf(window), {30, 20 + 10});
  // Released on the separator or away from the menu: nothing.
  host->PushMouseDown(HostOf(window), {12, 10});
  host->PushMouseUp(HostOf(window), {30, 20 + 1 + 18 + 4});
  host->PushMouseDown(HostOf(window), {12, 10});
  // A release at (190, 100), away from the menu, chooses nothing.
  host->PushMouseUp(HostOf(window), {190, 100});
  RunLoop();

  std::vector<SeenEvent> commands = Seen(kEventClassCommand, kEventCommandProcess);
  ASSERT_EQ(2u, commands.size());
  EXPECT_EQ(UInt32('quiT'), CommandOf(commands[0]));
  EXPECT_EQ(3, ItemOf(commands[0]));
  EXPECT_EQ(UInt32('new '), CommandOf(commands[1]));
  // No click reached the content, and the drop-down is gone from the screen.
  EXPECT_TRUE(Seen(kEventClassWindow, kEventWindowHandleContentClick).empty());
  // The pixel where the drop-down was drawn must be white again once the menus are gone.
  EXPECT_EQ(0xFFFFFFu, host->PixelAt(HostOf(window), 30, 20 + 10));
}

TEST_F(WindowInputTest, TheHostShowsQuickDrawsCursor) {
  MakeWindow(40, 60, 100, 80);
  Cursor cross = {};
  for (int row = 0; row < 16; ++row) {
    // Only row 7 is full; every other row sets only the 0x0100 bit. The mask is the same as the
    // data.
    cross.data[row] = SInt16(row == 7 ? 0xFFFF : 0x0100);
    cross.mask[row] = cross.data[row];
  }
  // hotSpot is a Point {v, h}, so v 7 and h 8 must reach the host as x 8 and y 7.
  cross.hotSpot = {7, 8};
  SetCursor(&cross);
  ASSERT_TRUE(host->HasCustomCursor());
  EXPECT_EQ(0xFFFF, host->LastCursor().data[7]);
  EXPECT_EQ(0x0100, host->LastCursor().mask[0]);
  EXPECT_EQ(8, host->LastCursor().hotSpot.x);
  EXPECT_EQ(7, host->LastCursor().hotSpot.y);

  InitCursor();
  EXPECT_FALSE(host->HasCustomCursor()) << "the arrow is the host's own";
}

}  // namespace
