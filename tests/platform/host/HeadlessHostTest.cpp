/*
 * Drives HeadlessHost, an in-memory host that installs itself as the current host and takes its
 * events from a queue filled by Push calls instead of a display. The tests check that queued
 * events come out in order, with window-local points turned into global ones, and that resizes and
 * moves take effect only when delivered. Present copies pixel blocks into a per-window image
 * clipped to the window. URLs, file questions, window order and the screen list are recorded, or
 * answered from the script.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"

namespace {

// Gives the window an explicit position, so a global event point can be predicted as that position
// plus the local point.
HostWindowID MakeWindow(HeadlessHost& host, HostPoint position, int width, int height) {
  HostWindowSpec spec;
  spec.title = "Test";
  spec.width = width;
  spec.height = height;
  spec.hasPosition = true;
  spec.position = position;
  return host.NewWindow(spec);
}

TEST(HeadlessHost, DeliversTheScriptInOrderWithGlobalPositionsAndNeverBlocks) {
  // Install returns the host that Current and GetHost then report, and each test begins with a
  // fresh call.
  HeadlessHost& host = HeadlessHost::Install();
  HostWindowID window = MakeWindow(host, {100, 50}, 200, 150);
  host.PushMouseDown(window, {10, 20}, kHostModShift, 2);
  host.PushMouseMove(window, {11, 22});
  host.PushMouseUp(window, {12, 24});
  host.PushMouseMove(window, {13, 26});
  host.PushKey(window, 'q', U'Q', kHostModCtrl | kHostModShift);
  host.PushClose(window);
  host.PushQuit();

  struct Expected {
    HostEventKind kind;
    HostPoint global;
    bool buttonDown;
  };
  // Global points are the window position plus the local point, so {100,50} plus {10,20} gives
  // {110,70}. buttonDown stays true from the press through the following move and turns false at
  // the release. Key and close events report the window origin, and quit reports {0,0}.
  const Expected expected[] = {
      {HostEventKind::mouseDown, {110, 70}, true},
      {HostEventKind::mouseMoved, {111, 72}, true},
      {HostEventKind::mouseUp, {112, 74}, false},
      {HostEventKind::mouseMoved, {113, 76}, false},
      {HostEventKind::keyDown, {100, 50}, false},
      {HostEventKind::closeRequested, {100, 50}, false},
      {HostEventKind::quitRequested, {0, 0}, false},
  };
  for (const Expected& want : expected) {
    HostEvent event;
    // Even with a timeout of -1 the call returns at once; on an empty queue it returns false, as
    // the check after the loop shows.
    ASSERT_TRUE(host.WaitEvent(&event, -1));
    EXPECT_EQ(event.kind, want.kind);
    EXPECT_EQ(event.global.x, want.global.x);
    EXPECT_EQ(event.global.y, want.global.y);
    EXPECT_EQ(event.buttonDown, want.buttonDown);
  }
  HostEvent none;
  EXPECT_FALSE(host.WaitEvent(&none, -1)) << "an empty script times out at once";
  EXPECT_EQ(host.PendingEventCount(), 0u);
}

TEST(HeadlessHost, KeysAndClicksKeepTheirDetails) {
  HeadlessHost& host = HeadlessHost::Install();
  HostWindowID window = MakeWindow(host, {0, 0}, 50, 50);
  host.PushMouseDown(window, {1, 1}, kHostModAlt, 2);
  host.PushKey(window, 'n', U'N', kHostModCtrl | kHostModShift);
  HostEvent click, key;
  ASSERT_TRUE(host.WaitEvent(&click, 0));
  ASSERT_TRUE(host.WaitEvent(&key, 0));
  EXPECT_EQ(click.clickCount, 2);
  EXPECT_EQ(click.modifiers, UInt32(kHostModAlt));
  // keyCode keeps the raw key 'n', while character keeps the typed U'N'.
  EXPECT_EQ(key.keyCode, UInt32('n'));
  EXPECT_EQ(key.character, U'N');
  EXPECT_EQ(key.modifiers, UInt32(kHostModCtrl | kHostModShift));
  EXPECT_EQ(key.window, window);
}

TEST(HeadlessHost, ScriptedResizeAndMoveTakeEffectWhenDelivered) {
  HeadlessHost& host = HeadlessHost::Install();
  HostWindowID window = MakeWindow(host, {10, 10}, 100, 80);
  host.PushResize(window, 300, 200);
  host.PushMove(window, {40, 30});
  host.PushMouseDown(window, {5, 5});

  HostRect bounds;
  ASSERT_TRUE(host.GetWindowBounds(window, &bounds));
  // The queued resize is applied only when WaitEvent delivers it, so the bounds still show the
  // original width of 100.
  EXPECT_EQ(bounds.width, 100) << "not yet delivered";

  HostEvent event;
  ASSERT_TRUE(host.WaitEvent(&event, 0));
  EXPECT_EQ(event.kind, HostEventKind::windowResized);
  EXPECT_EQ(event.size.x, 300);
  EXPECT_EQ(event.size.y, 200);
  ASSERT_TRUE(host.GetWindowBounds(window, &bounds));
  EXPECT_EQ(bounds.width, 300);
  EXPECT_EQ(bounds.height, 200);

  ASSERT_TRUE(host.WaitEvent(&event, 0));
  EXPECT_EQ(event.kind, HostEventKind::windowMoved);
  ASSERT_TRUE(host.WaitEvent(&event, 0));
  // After the move to {40,30}, the click at local {5,5} is reported at 45,35.
  EXPECT_EQ(event.global.x, 45) << "the click is placed where the window has moved to";
  EXPECT_EQ(event.global.y, 35);
}

TEST(HeadlessHost, PresentKeepsTheImageAndUpdatesOnlyTheAreaGiven) {
  HeadlessHost& host = HeadlessHost::Install();
  HostWindowID window = MakeWindow(host, {0, 0}, 4, 3);
  // Rows are 5 words apart: the extra word must never be read as a pixel.
  std::vector<UInt32> image(5 * 3, 0x00111111);
  // The stride is given in bytes: 5 words of 4 bytes make 20, so the fifth word of each row is
  // padding.
  host.Present(window, {0, 0, 4, 3}, image.data(), 5 * 4);
  host.FlushWindow(window);
  EXPECT_EQ(host.PixelAt(window, 3, 2), 0x00111111u);

  // A block of 2 by 1 whose own top-left lands at (1, 1).
  std::vector<UInt32> block(2, 0x00FF0000);
  // The 2 by 1 block at {1,1} covers only pixels (1,1) and (2,1), as the map below shows.
  host.Present(window, {1, 1, 2, 1}, block.data(), 2 * 4);
  const char* expected[] = {"....", ".##.", "...."};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      UInt32 want = expected[y][x] == '#' ? 0x00FF0000u : 0x00111111u;
      EXPECT_EQ(host.PixelAt(window, x, y), want) << "at " << x << "," << y;
    }
  }

  // A block hanging over the edges is cut to the window, keeping its place.
  std::vector<UInt32> big(10 * 10, 0x000000FF);
  // Index 5 * 10 + 5 is row 5, column 5 of the block; with the block's corner at (-5,-5) that
  // pixel lands at window (0,0).
  big[size_t(5 * 10 + 5)] = 0x00ABCDEF;  // lands at (0, 0)
  host.Present(window, {-5, -5, 10, 10}, big.data(), 10 * 4);
  EXPECT_EQ(host.PixelAt(window, 0, 0), 0x00ABCDEFu);
  EXPECT_EQ(host.PixelAt(window, 3, 2), 0x000000FFu);
  host.FlushWindow(window);
  const HeadlessHost::Window* shown = host.FindWindow(window);
  // The first present was already flushed, so the areas left are the 2 by 1 block and the big
  // block clipped to 4 by 3.
  ASSERT_EQ(shown->lastFlushed.size(), 2u) << "each area is flushed on its own";
  EXPECT_EQ(shown->lastFlushed[1].width, 4);
  // Only pixels inside the window are counted: 12 for the full first image, 2 for the small block,
  // and 12 for the clipped big one.
  EXPECT_EQ(shown->presentedPixels, 12u + 2u + 12u);
  EXPECT_EQ(host.PixelAt(window, 4, 0), 0u) << "outside the image";
  EXPECT_EQ(shown->presentCount, 2);

  // The image follows the window's size.
  host.SetWindowSize(window, 6, 2);
  std::vector<UInt32> row(6, 0x00ABCDEF);
  host.Present(window, {0, 1, 6, 1}, row.data(), 6 * 4);
  EXPECT_EQ(host.FindWindow(window)->pixelWidth, 6);
  EXPECT_EQ(host.PixelAt(window, 5, 1), 0x00ABCDEFu);
}

TEST(HeadlessHost, SavesWindowPixelsAsPNG) {
  HeadlessHost& host = HeadlessHost::Install();
  HostWindowID window = MakeWindow(host, {0, 0}, 3, 2);
  std::string path = testing::TempDir() + "headless-window.png";
  // Before any Present the window has no image, so there is nothing to save.
  EXPECT_FALSE(host.SavePNG(window, path)) << "nothing presented yet";

  std::vector<UInt32> image(3 * 2, 0x00FF8000);
  host.Present(window, {0, 0, 3, 2}, image.data(), 3 * 4);
  ASSERT_TRUE(host.SavePNG(window, path));
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), {});
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  // IHDR: width and height, big-endian, at bytes 16 and 20.
  EXPECT_EQ(bytes[19], 3);
  EXPECT_EQ(bytes[23], 2);
  std::remove(path.c_str());
}

TEST(HeadlessHost, RecordsURLsAndAnswersFileQuestionsFromTheScript) {
  HeadlessHost& host = HeadlessHost::Install();
  EXPECT_TRUE(host.OpenURL("https://example.org/a"));
  // A failing OpenURL is still recorded, so both URLs appear below.
  host.SetOpenURLFails(true);
  EXPECT_FALSE(host.OpenURL("https://example.org/b"));
  EXPECT_EQ(host.OpenedURLs(),
            (std::vector<std::string>{"https://example.org/a", "https://example.org/b"}));

  // The single scripted answer is used by the first question; the second finds none and comes back
  // cancelled, yet both questions are recorded.
  host.ScriptFileAnswer({false, "/tmp/picture.jpg"});
  HostFileAnswer first = host.AskFileToOpen("Open a picture");
  EXPECT_FALSE(first.cancelled);
  EXPECT_EQ(first.path, "/tmp/picture.jpg");
  HostFileAnswer second = host.AskFileToSave("Save as", "Untitled");
  EXPECT_TRUE(second.cancelled) << "no answer left in the script";
  ASSERT_EQ(host.FileQuestions().size(), 2u);
  EXPECT_TRUE(host.FileQuestions()[1].save);
  EXPECT_EQ(host.FileQuestions()[1].defaultName, "Untitled");
}

TEST(HeadlessHost, KeepsWindowsFrontToBackAndHasOneVirtualScreen) {
  HeadlessHost& host = HeadlessHost::Install();
  HostWindowID first = MakeWindow(host, {0, 0}, 10, 10);
  HostWindowID second = MakeWindow(host, {0, 0}, 10, 10);
  // The newest window is at the front.
  EXPECT_EQ(host.WindowOrder(), (std::vector<HostWindowID>{second, first}));
  // Showing a window also brings it to the front.
  host.ShowWindow(first);
  EXPECT_TRUE(host.FindWindow(first)->visible);
  EXPECT_EQ(host.WindowOrder().front(), first);
  host.HideWindow(first);
  EXPECT_FALSE(host.FindWindow(first)->visible);
  EXPECT_EQ(host.WindowOrder().size(), 2u) << "hidden windows keep their place";
  host.DisposeWindow(first);
  EXPECT_EQ(host.WindowOrder(), (std::vector<HostWindowID>{second}));
  // A disposed window is no longer known, so the lookup fails.
  EXPECT_FALSE(host.GetWindowBounds(first, nullptr));

  std::vector<HostRect> screens = host.GetScreens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0].width, 1024);
  EXPECT_EQ(screens[0].height, 768);
}

TEST(HeadlessHost, IsTheCurrentHostOnlyWhileInstalled) {
  HeadlessHost& host = HeadlessHost::Install();
  EXPECT_EQ(HeadlessHost::Current(), &host);
  EXPECT_EQ(GetHost(), &host);
  // Installing no host removes the headless one, so Current no longer returns it.
  InstallHost(nullptr);
  EXPECT_EQ(HeadlessHost::Current(), nullptr);
}

}  // namespace
