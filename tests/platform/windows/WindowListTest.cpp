/*
 * Checks the toolbox window list against the headless host behind it. It covers front-to-back
 * order as windows are made, selected, hidden, shown and disposed of, and activation events as the
 * front window changes. It also covers how kind, refCon, title and attributes are kept, and the
 * port and bounds geometry, where the host window holds a 20-pixel bar strip above the content.
 * Windows come from the WindowTest fixture, whose handlers record window events in seen, and host
 * state is read through host and HostOf.
 */
#include <gtest/gtest.h>

#include "WindowTestSupport.h"

namespace {

using WindowListTest = WindowTest;

// Walks GetWindowList and GetNextWindow from front to back; hidden windows stay in the list, so
// they are counted too.
std::vector<WindowRef> ListOrder() {
  std::vector<WindowRef> order;
  for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
    order.push_back(window);
  return order;
}

TEST_F(WindowListTest, SelectAndHideKeepTheOrderFrontToBack) {
  WindowRef a = MakeWindow(10, 40, 100, 80);
  WindowRef b = MakeWindow(20, 50, 100, 80);
  WindowRef c = MakeWindow(30, 60, 100, 80);
  // New windows go in front.
  EXPECT_EQ((std::vector<WindowRef>{c, b, a}), ListOrder());
  EXPECT_EQ(c, FrontWindow());

  SelectWindow(a);
  EXPECT_EQ((std::vector<WindowRef>{a, c, b}), ListOrder());
  EXPECT_EQ(a, FrontWindow());
  EXPECT_TRUE(IsWindowActive(a));
  EXPECT_FALSE(IsWindowActive(c));

  // A hidden window keeps its place; FrontWindow passes over it.
  HideWindow(a);
  EXPECT_EQ((std::vector<WindowRef>{a, c, b}), ListOrder());
  EXPECT_FALSE(IsWindowVisible(a));
  EXPECT_EQ(c, FrontWindow());
  EXPECT_TRUE(IsWindowActive(c));

  // The hidden window gave back its host window, and the host raised the
  // new front one.
  EXPECT_EQ(kNoHostWindow, HostOf(a));
  EXPECT_EQ(HostOf(c), host->WindowOrder().front());
  // Shown again, it gets a host window again, where it was.
  ShowWindow(a);
  ASSERT_NE(kNoHostWindow, HostOf(a));
  EXPECT_TRUE(host->FindWindow(HostOf(a))->visible);
  // 10 is the left passed to MakeWindow, so the host window comes back at the window's own
  // position.
  EXPECT_EQ(10, host->FindWindow(HostOf(a))->bounds.x);
  HideWindow(a);

  HideWindow(c);
  HideWindow(b);
  // With every window hidden FrontWindow finds none, though all three windows are still listed.
  EXPECT_EQ(nullptr, FrontWindow());
  EXPECT_EQ(3u, ListOrder().size());

  // The host id is read before disposing, because HostOf reads through the window record that
  // DisposeWindow frees.
  const HostWindowID hostOfC = HostOf(c);
  DisposeWindow(c);
  EXPECT_EQ((std::vector<WindowRef>{a, b}), ListOrder());
  EXPECT_FALSE(IsValidWindowPtr(c));
  EXPECT_EQ(nullptr, host->FindWindow(hostOfC));
}

TEST_F(WindowListTest, ActivationMovesWithTheFrontWindow) {
  WindowRef a = MakeWindow(10, 40, 100, 80);
  WindowRef b = MakeWindow(20, 50, 100, 80);
  // Drops the events from making and showing both windows, so only those caused by SelectWindow
  // are counted.
  seen.clear();

  SelectWindow(a);
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(b, seen[0].window);
  EXPECT_EQ(UInt32(kEventWindowDeactivated), seen[0].kind);
  EXPECT_EQ(a, seen[1].window);
  EXPECT_EQ(UInt32(kEventWindowActivated), seen[1].kind);

  // Selecting the active window again tells nobody anything.
  seen.clear();
  SelectWindow(a);
  EXPECT_TRUE(seen.empty());

  // Disposing of the active window activates the next visible one.
  DisposeWindow(a);
  EXPECT_TRUE(IsWindowActive(b));
  EXPECT_EQ(1u, CountSeen(b, kEventWindowActivated));
}

TEST_F(WindowListTest, KeepsTitleKindRefConAndAttributes) {
  // Passing kWindowCloseBoxAttribute replaces the fixture's default
  // kWindowStandardHandlerAttribute, so the attribute checks below start from the close box alone.
  WindowRef window = MakeWindow(10, 40, 100, 80, /*show=*/false, kWindowCloseBoxAttribute);
  EXPECT_EQ(kApplicationWindowKind, GetWindowKind(window));
  SetWindowKind(window, 900);
  SetWRefCon(window, 0x12345678);
  EXPECT_EQ(900, GetWindowKind(window));
  EXPECT_EQ(0x12345678, GetWRefCon(window));

  // Mac OS Roman on our side, UTF-8 on the host's: 0x8E is e-acute.
  const unsigned char title[] =
      "\x06"
      "Caf\x8E 1";
  // The length byte is a literal of its own because C, a and f are hex digits and would otherwise
  // extend the \x06 escape.
  SetWTitle(window, title);
  Str255 back;
  GetWTitle(window, back);
  EXPECT_EQ(std::string("Caf\x8E 1"), std::string(PascalView(back)));
  EXPECT_EQ("Caf\xC3\xA9 1", host->FindWindow(HostOf(window))->spec.title);

  WindowAttributes attributes = 0;
  // The second argument sets bits and the third clears them; setting the metal bit keeps the close
  // box already there.
  ASSERT_EQ(noErr, ChangeWindowAttributes(window, kWindowMetalAttribute, 0));
  GetWindowAttributes(window, &attributes);
  EXPECT_EQ(UInt32(kWindowCloseBoxAttribute | kWindowMetalAttribute), attributes);
  ChangeWindowAttributes(window, 0, kWindowMetalAttribute);
  GetWindowAttributes(window, &attributes);
  EXPECT_EQ(UInt32(kWindowCloseBoxAttribute), attributes);

  // Calls on what is not a window answer empty.
  auto* stale = reinterpret_cast<WindowRef>(&attributes);
  // stale points at a local variable, not a window, so each call has to recognise it instead of
  // reading it as a window record.
  EXPECT_EQ(0, GetWindowKind(stale));
  EXPECT_EQ(errInvalidWindowPtr, ChangeWindowAttributes(stale, kWindowMetalAttribute, 0));
  EXPECT_EQ(nullptr, GetWindowPort(stale));
}

TEST_F(WindowListTest, PortCoversTheContentBelowTheMenuBar) {
  // The content rect is top 70, left 50, bottom 190, right 250; the port is local, so its bounds
  // start at 0, 0 and run 120 down and 200 across.
  WindowRef window = MakeWindow(50, 70, 200, 120);
  CGrafPtr port = GetWindowPort(window);
  ASSERT_NE(nullptr, port);
  EXPECT_EQ(window, GetWindowFromPort(port));
  Rect bounds;
  EXPECT_EQ((Rect{0, 0, 120, 200}), *GetWindowPortBounds(window, &bounds));
  EXPECT_EQ(32, GetPixDepth(GetPortPixMap(port)));
  EXPECT_EQ(70, port->portGlobalOrigin.v);
  EXPECT_EQ(50, port->portGlobalOrigin.h);

  Rect global;
  ASSERT_EQ(noErr, GetWindowBounds(window, kWindowContentRgn, &global));
  EXPECT_EQ((Rect{70, 50, 190, 250}), global);
  ASSERT_EQ(noErr, GetWindowBounds(window, kWindowStructureRgn, &global));
  // The structure region starts 20 pixels higher, at top 50, to take in the bar strip; a region
  // code of 0 is refused.
  EXPECT_EQ((Rect{50, 50, 190, 250}), global);
  EXPECT_EQ(errWindowRegionCodeInvalid, GetWindowBounds(window, 0, &global));

  // The host window holds the bar strip and the content.
  const HeadlessHost::Window* hostWindow = host->FindWindow(HostOf(window));
  // The y of 50 is the content top of 70 less 20, and the height of 140 is the 120 of content plus
  // the 20 of the strip.
  EXPECT_EQ(50, hostWindow->bounds.x);
  EXPECT_EQ(50, hostWindow->bounds.y);
  EXPECT_EQ(200, hostWindow->bounds.width);
  EXPECT_EQ(140, hostWindow->bounds.height);
}

TEST_F(WindowListTest, CreationRefusesBadArguments) {
  // window starts non-null, so the check below proves that a failed call writes nullptr back.
  WindowRef window = reinterpret_cast<WindowRef>(1);
  // top and bottom are both 10, so the rectangle has no height.
  Rect empty = {10, 10, 10, 50};
  EXPECT_EQ(paramErr, CreateNewWindow(kDocumentWindowClass, 0, &empty, &window));
  EXPECT_EQ(nullptr, window);
  EXPECT_EQ(paramErr, CreateNewWindow(kDocumentWindowClass, 0, nullptr, &window));
  EXPECT_EQ(nullptr, GetWindowList());
}

}  // namespace
