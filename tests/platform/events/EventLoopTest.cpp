/*
 * Tests the application event loop against a headless host. Each test resets the toolbox, installs
 * the host, opens one 200 by 100 window and installs two hooks: WindowLocal maps host mouse
 * positions to window-local points, and CountPresent counts presents. Tests push host events into
 * the queue, then consume them with RunApplicationEventLoop, TrackMouseLocation, TakeHostEvent,
 * StillDown and Button. In the first test the dispatcher PaintOnClick runs its own tracking loop
 * inside a mouse-down. So the moves and release after the click go to the stroke, while a resize
 * pushed in between waits in the queue for the dispatcher.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/EventLoopHooks.h"
#include "host/HeadlessHost.h"
#include "toolbox/CarbonEvents.h"
#include "toolbox/ToolboxTesting.h"

namespace {

// The window every test draws in; its content starts at (100, 50) on the
// screen, so local and global positions differ.
HostWindowID gWindow = kNoHostWindow;
// Calls to the present-drawing hook; SetUp sets it back to zero so each test counts only its own
// presents.
int gPresents = 0;

// Ignores the port. A position in the test window becomes its local x,y, put into the Point as v =
// y, h = x; a position anywhere else stays global. So a click pushed at {10, 10} reads back as
// 10,10, not as 110,60.
Point WindowLocal(GrafPtr, const MousePosition& mouse) {
  if (mouse.window != gWindow) return mouse.global;
  return Point{SInt16(mouse.local.y), SInt16(mouse.local.x)};
}

void CountPresent() {
  ++gPresents;
}

// Formats a tracking step as its result and h,v, for example "dragged 12,11"; any unknown result
// prints "?".
std::string Describe(MouseTrackingResult result, Point where) {
  const char* name = result == kMouseTrackingMouseDragged    ? "dragged"
                     : result == kMouseTrackingMouseReleased ? "released"
                     : result == kMouseTrackingMouseMoved    ? "moved"
                     : result == kMouseTrackingMousePressed  ? "pressed"
                                                             : "?";
  return std::string(name) + " " + std::to_string(where.h) + "," + std::to_string(where.v);
}

class EventLoop : public testing::Test {
 protected:
  void SetUp() override {
    // Resetting comes first so that no hooks, queue or mouse state carry over from an earlier
    // test.
    ResetToolboxForTesting();
    host = &HeadlessHost::Install();
    HostWindowSpec spec;
    spec.width = 200;
    spec.height = 100;
    spec.hasPosition = true;
    spec.position = {100, 50};
    gWindow = host->NewWindow(spec);
    gPresents = 0;
    // The hooks are installed only once gWindow holds the new window, because WindowLocal compares
    // against it.
    SetMouseToPortLocalHook(WindowLocal);
    SetPresentDrawingHook(CountPresent);
  }
  void TearDown() override { ResetToolboxForTesting(); }

  // Tracks until the button is released, as a painting loop does.
  static std::vector<std::string> TrackStroke() {
    std::vector<std::string> steps;
    MouseTrackingResult result = 0;
    do {
      Point where;
      EXPECT_EQ(TrackMouseLocation(nullptr, &where, &result), noErr);
      steps.push_back(Describe(result, where));
    } while (result != kMouseTrackingMouseReleased && steps.size() < 100);
    return steps;
  }

  HeadlessHost* host = nullptr;
};

// What the dispatcher saw, and the stroke a click started.
std::vector<std::string> gSeen;
std::vector<std::string> gStroke;

// Returns true for mouse-down, resize and key events, and false for any other kind after recording
// "other". On a mouse-down it records the start, turns coalescing off so that each move is its own
// step, tracks to the release, and then turns coalescing back on.
bool PaintOnClick(const HostEvent& event) {
  switch (event.kind) {
    case HostEventKind::mouseDown: {
      Point start;
      GetMouse(&start);
      gSeen.push_back("down at " + std::to_string(start.h) + "," + std::to_string(start.v));
      EXPECT_TRUE(StillDown());
      Boolean wasOn = true;
      SetMouseCoalescingEnabled(false, &wasOn);
      EXPECT_TRUE(wasOn);
      MouseTrackingResult result = 0;
      do {
        Point where;
        TrackMouseLocation(nullptr, &where, &result);
        gStroke.push_back(Describe(result, where));
      } while (result != kMouseTrackingMouseReleased);
      // A null pointer here asks for no report of the previous state.
      SetMouseCoalescingEnabled(true, nullptr);
      EXPECT_FALSE(StillDown());
      return true;
    }
    case HostEventKind::windowResized:
      gSeen.push_back("resized");
      return true;
    case HostEventKind::keyDown:
      gSeen.push_back("key");
      // The kHostModCtrl | kHostModShift flags pushed with the key must read back as controlKey |
      // shiftKey.
      EXPECT_EQ(GetCurrentKeyModifiers(), UInt32(controlKey | shiftKey));
      return true;
    default:
      gSeen.push_back("other");
      return false;
  }
}

TEST_F(EventLoop, AClickTracksItsDragInLocalPointsAndLeavesOtherInputForLater) {
  gSeen.clear();
  gStroke.clear();
  SetHostEventDispatcher(PaintOnClick);
  host->PushMouseDown(gWindow, {10, 10});
  host->PushMouseMove(gWindow, {12, 11});
  // Because tracking is still running, this resize must not appear in gStroke; the loop hands it
  // to the dispatcher after the click handler returns.
  host->PushResize(gWindow, 300, 150);  // arrives while painting
  host->PushMouseMove(gWindow, {15, 13});
  host->PushMouseUp(gWindow, {16, 13});
  host->PushKey(gWindow, 'n', U'N', kHostModCtrl | kHostModShift);
  RunApplicationEventLoop();

  EXPECT_EQ(gSeen, (std::vector<std::string>{"down at 10,10", "resized", "key"}));
  EXPECT_EQ(gStroke,
            (std::vector<std::string>{"dragged 12,11", "dragged 15,13", "released 16,13"}));
  // Each wait in the loop presents first, so at least three presents are expected.
  EXPECT_GE(gPresents, 3) << "what was drawn is presented before each wait";
  Point last;
  GetMouse(&last);
  // After the loop the mouse is where the release left it, at 16,13, and the button is up.
  EXPECT_EQ(last.h, 16);
  EXPECT_FALSE(Button());
}

TEST_F(EventLoop, CoalescingFoldsARunOfMovesIntoItsLast) {
  EXPECT_TRUE(IsMouseCoalescingEnabled());
  host->PushMouseMove(gWindow, {1, 1});
  host->PushMouseDown(gWindow, {2, 2});
  host->PushMouseMove(gWindow, {3, 3});
  // With coalescing on, the moves to 3,3, 4,4 and 5,5 after the press fold into one "dragged 5,5".
  // The move before the press is still reported on its own as "moved".
  host->PushMouseMove(gWindow, {4, 4});
  host->PushMouseMove(gWindow, {5, 5});
  host->PushMouseUp(gWindow, {5, 5});
  EXPECT_EQ(TrackStroke(),
            (std::vector<std::string>{"moved 1,1", "pressed 2,2", "dragged 5,5", "released 5,5"}));
}

TEST_F(EventLoop, WithNoInputLeftTrackingEndsWithARelease) {
  host->PushMouseDown(gWindow, {7, 8});
  HostEvent down;
  ASSERT_TRUE(TakeHostEvent(&down, 0));
  EXPECT_TRUE(Button());
  // With the queue empty, tracking ends at once with a release at the last known position, 7,8,
  // and this clears the button state.
  EXPECT_EQ(TrackStroke(), (std::vector<std::string>{"released 7,8"}));
  EXPECT_FALSE(Button());

  // Without a host, tracking still reports a release with noErr. A null point is refused with
  // paramErr.
  InstallHost(nullptr);
  Point where;
  MouseTrackingResult result = 0;
  EXPECT_EQ(TrackMouseLocation(nullptr, &where, &result), noErr);
  EXPECT_EQ(result, kMouseTrackingMouseReleased);
  EXPECT_EQ(TrackMouseLocation(nullptr, nullptr, &result), paramErr);
  RunApplicationEventLoop();  // returns at once without a host
}

TEST_F(EventLoop, StillDownSeesAPendingReleaseButButtonWaitsForIt) {
  host->PushMouseDown(gWindow, {1, 1});
  host->PushMouseUp(gWindow, {1, 1});
  HostEvent down;
  ASSERT_TRUE(TakeHostEvent(&down, 0));
  // StillDown looks ahead in the queue and sees the waiting release. Button also reports the
  // button up, and neither call removes the release from the queue.
  EXPECT_FALSE(StillDown()) << "the release is already waiting";
  EXPECT_FALSE(Button());
  Point where;
  GetMouse(&where);
  EXPECT_EQ(where.h, 1);
  HostEvent up;
  ASSERT_TRUE(TakeHostEvent(&up, 0));
  EXPECT_EQ(up.kind, HostEventKind::mouseUp) << "peeking left the release in the queue";
}

}  // namespace
