#pragma once
// Runs Quillby on the headless host: each test starts the program as main
// does (QuillbyMain, with the bundle built into the build folder), drives it
// with scripted input through the real event loop, and reads back what the
// host was last given to show. Everything the run made is disposed of after
// each test.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "AboutWindow.h"
#include "BuildFolder.h"
#include "QuillbyStartup.h"
#include "QuillbyWindow.h"
#include "events/EventLoopHooks.h"
#include "host/HeadlessHost.h"
#include "menus/MenuInternals.h"
#include "support/TempFolder.h"
#include "toolbox/CoreFoundationTesting.h"
#include "toolbox/QDText.h"
#include "toolbox/ToolboxTesting.h"
#include "windows/WindowInternals.h"

namespace quillbytest {

namespace fs = std::filesystem;

inline fs::path BundleExecutable(const fs::path& bundle) {
  return bundle / "Contents" / "MacOS" / "Quillby";
}

// 8-bit channels of a host pixel (0x00RRGGBB).
inline int Red(UInt32 pixel) {
  return int(pixel >> 16) & 0xFF;
}
inline int Green(UInt32 pixel) {
  return int(pixel >> 8) & 0xFF;
}
inline int Blue(UInt32 pixel) {
  return int(pixel) & 0xFF;
}

// Whether the pixel shows the colour (each channel within 2 of its 8-bit form).
inline bool Shows(UInt32 pixel, const RGBColor& color) {
  return std::abs(Red(pixel) - color.red / 257) <= 2 &&
         std::abs(Green(pixel) - color.green / 257) <= 2 &&
         std::abs(Blue(pixel) - color.blue / 257) <= 2;
}
inline RGBColor Grey(UInt16 level) {
  return {level, level, level};
}
inline bool IsInk(UInt32 pixel) {
  return Red(pixel) + Green(pixel) + Blue(pixel) < 3 * 64;
}

// A bundle in `folder` whose resources hold Quillby.nib with `nibText`, or no
// interface file for null.
inline fs::path MakeBundle(const fs::path& folder, const char* nibText) {
  const fs::path bundle = folder / "Quillby.app";
  fs::create_directories(bundle / "Contents" / "MacOS");
  fs::create_directories(bundle / "Contents" / "Resources");
  if (nibText) std::ofstream(bundle / "Contents" / "Resources" / "Quillby.nib") << nibText;
  return bundle;
}

class QuillbyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToolboxForTesting();
    host = &HeadlessHost::Install();
    UseBundle(BuildFolder() / "Quillby.app");
  }

  void TearDown() override {
    EndRun();
    CFBundleTestingSetMainExecutable("");
  }

  // Ends the program as main does, then the toolbox, and starts again from a
  // fresh headless host.
  void EndRun() {
    QuillbyEnd();
    ResetToolboxForTesting();
    host = &HeadlessHost::Install();
  }

  // Makes the program find its bundle at `bundle`.
  static void UseBundle(const fs::path& bundle) {
    CFBundleTestingSetMainExecutable(BundleExecutable(bundle).string());
  }

  // Starts the program; what was scripted before is handled by its loop.
  OSStatus StartUp() { return QuillbyMain(); }

  // Handles what was scripted since, with text drawn as the running program
  // draws it.
  void Run() {
    const UInt32 saved = SwapQDTextFlags(kQDUseCGTextRendering | kQDUseCGTextMetrics);
    RunApplicationEventLoop();
    SwapQDTextFlags(saved);
  }

  // Sends a menu command as the menus do; the status the sender gets.
  OSStatus Command(UInt32 commandID) {
    HICommand command = {};
    command.commandID = commandID;
    command.attributes = kHICommandFromMenu;
    const OSStatus status = ProcessHICommand(&command);
    Run();
    return status;
  }

  // Every window of the kind, front to back, hidden ones included.
  static std::vector<WindowRef> WindowsOfKind(short kind) {
    std::vector<WindowRef> found;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
      if (GetWindowKind(window) == kind) found.push_back(window);
    return found;
  }
  static WindowRef MainWindow() { return FindWindowByKind(kQuillbyWindowKind); }

  static HostWindowID HostOf(WindowRef window) { return window->hostWindow; }

  // --- scripted input, in the window's content coordinates ------------------
  void PushDown(WindowRef window, Point at) {
    host->PushMouseDown(HostOf(window), {at.h, at.v + menus::kMenuBarHeight});
  }
  void PushMove(WindowRef window, Point to) {
    host->PushMouseMove(HostOf(window), {to.h, to.v + menus::kMenuBarHeight});
  }
  void PushUp(WindowRef window, Point at) {
    host->PushMouseUp(HostOf(window), {at.h, at.v + menus::kMenuBarHeight});
  }
  void Click(WindowRef window, Point at) {
    PushDown(window, at);
    PushUp(window, at);
    Run();
  }
  // Presses at the first point, moves through the rest, releases at the last.
  void Drag(WindowRef window, std::initializer_list<Point> path) {
    const Point* point = path.begin();
    PushDown(window, *point);
    for (++point; point != path.end(); ++point) PushMove(window, *point);
    PushUp(window, *(path.end() - 1));
    Run();
  }
  // The user resizes the content to width by height.
  void ResizeContent(WindowRef window, int width, int height) {
    host->PushResize(HostOf(window), width, height + menus::kMenuBarHeight);
    Run();
  }
  void PushCtrlKey(WindowRef window, char key) {
    host->PushKey(HostOf(window), UInt32(key), char32_t(key), kHostModCtrl);
  }

  // --- what the user sees ----------------------------------------------------
  // The pixel shown at content point (h, v).
  UInt32 Seen(WindowRef window, int h, int v) const {
    return host->PixelAt(HostOf(window), h, v + menus::kMenuBarHeight);
  }
  // Rows of the shown content from (left, top), `width` by `height`: '#' where
  // the colour shows, '.' elsewhere.
  std::string Picture(WindowRef window, int left, int top, int width, int height,
                      const RGBColor& color) const {
    std::string rows;
    for (int v = top; v < top + height; ++v) {
      for (int h = left; h < left + width; ++h)
        rows += Shows(Seen(window, h, v), color) ? '#' : '.';
      rows += '\n';
    }
    return rows;
  }
  // How many shown pixels of the rectangle show the colour.
  int CountShowing(WindowRef window, const Rect& area, const RGBColor& color) const {
    int count = 0;
    for (int v = area.top; v < area.bottom; ++v)
      for (int h = area.left; h < area.right; ++h) count += Shows(Seen(window, h, v), color);
    return count;
  }

  // How many shown pixels of the rectangle are dark ink (text, outlines).
  int CountInk(WindowRef window, const Rect& area) const {
    int count = 0;
    for (int v = area.top; v < area.bottom; ++v)
      for (int h = area.left; h < area.right; ++h) count += IsInk(Seen(window, h, v));
    return count;
  }

  HeadlessHost* host = nullptr;
};

}  // namespace quillbytest

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.top << ", " << r.left << ", " << r.bottom << ", " << r.right << ")";
}
inline bool operator==(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
