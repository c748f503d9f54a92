// The menu-bar window. Each window carries the menu bar above its content,
// so once the application has hidden its last window the menus would be out
// of reach, Quit among them. While that lasts a small host window holds the
// bar alone: titled after the first menu, as wide as the titles, as tall as
// the bar. Its menus drop down as in any window (the window grows to hold the
// drop-down while it shows), Ctrl keys send their items' commands, and its
// close box quits as if Quit were chosen. It belongs to no window list, so
// the application never sees it among its windows.

#include <algorithm>
#include <cstring>
#include <vector>

#include "events/EventLoopHooks.h"
#include "menus/MenuInternals.h"
#include "quickdraw/PortStateSaver.h"
#include "system/ProcessState.h"
#include "toolbox/Text.h"
#include "windows/WindowInternals.h"

namespace {

// Narrower than this, a desktop's title bar has no room for the title.
constexpr short kLeastWidth = 160;

struct BarWindow {
  HostWindowID hostWindow = kNoHostWindow;
  UInt32 hostGeneration = 0;  // of the host that made it
  bool stale = true;          // draw and present again
  bool tracking = false;      // its menus are down
  int shownWidth = 0;         // the host window's size as last set
  int shownHeight = 0;
  CGrafPtr barWorld = nullptr;  // the bar is drawn here, then into `image`
  std::vector<UInt32> image;

  BarWindow() = default;
  BarWindow(const BarWindow&) = delete;
  BarWindow& operator=(const BarWindow&) = delete;
  ~BarWindow();
};

BarWindow& TheBarWindow() {
  return toolbox::ManagerState<BarWindow>();
}

// The host that made the menu-bar window, or null when it has none (or that
// host has been replaced, taking the window with it).
Host* BarHost() {
  BarWindow& bar = TheBarWindow();
  if (bar.hostWindow == kNoHostWindow) return nullptr;
  if (bar.hostGeneration != GetHostGeneration() || !GetHost()) {
    bar.hostWindow = kNoHostWindow;
    return nullptr;
  }
  return GetHost();
}

BarWindow::~BarWindow() {
  if (hostWindow != kNoHostWindow && hostGeneration == GetHostGeneration())
    if (Host* host = GetHost()) host->DisposeWindow(hostWindow);
  if (barWorld) DisposeGWorld(barWorld);
}

short BarWidth() {
  const std::vector<menus::TitleSlot> slots = menus::LayoutBar();
  if (slots.empty()) return kLeastWidth;
  // The same margin after the last title as before the first.
  return std::max<short>(kLeastWidth, SInt16(slots.back().right + slots.front().left));
}

std::string BarTitle() {
  const std::vector<MenuRef>& barMenus = menus::BarMenus();
  return barMenus.empty() ? std::string() : MacRomanToUTF8(barMenus.front()->title);
}

bool AnyWindowVisible() {
  for (WindowRef window : windows::WindowList())
    if (window->visible) return true;
  return false;
}

// Draws the bar (and the drop-down, when given) and presents it, sizing the
// host window to hold both.
void PresentBar(int highlighted, const windows::Overlay* overlay) {
  BarWindow& bar = TheBarWindow();
  Host* host = BarHost();
  if (!host) return;
  int width = BarWidth();
  int height = menus::kMenuBarHeight;
  if (overlay) {
    width = std::max(width, overlay->topLeft.h + overlay->width);
    height = std::max(height, overlay->topLeft.v + overlay->height);
  }

  const Rect barRect = {0, 0, menus::kMenuBarHeight, SInt16(width)};
  Rect current = {0, 0, 0, 0};
  if (bar.barWorld) GetPortBounds(bar.barWorld, &current);
  if (!bar.barWorld || !EqualRect(&current, &barRect)) {
    if (bar.barWorld) DisposeGWorld(bar.barWorld);
    bar.barWorld = nullptr;
    if (NewGWorld(&bar.barWorld, 32, &barRect, nullptr, nullptr, 0) != noErr) {
      bar.barWorld = nullptr;
      return;
    }
  }
  {
    const qd::PortStateSaver saver(bar.barWorld);
    menus::DrawBar(bar.barWorld, SInt16(width), highlighted);
  }

  bar.image.assign(size_t(width) * size_t(height), 0xFFFFFF);
  PixMapHandle pixMap = GetGWorldPixMap(bar.barWorld);
  for (int y = 0; y < menus::kMenuBarHeight; ++y)
    std::memcpy(&bar.image[size_t(y) * size_t(width)],
                GetPixBaseAddr(pixMap) + y * GetPixRowBytes(pixMap), size_t(width) * 4);
  if (overlay) {
    for (int y = 0; y < overlay->height; ++y) {
      const auto* row = reinterpret_cast<const UInt32*>(
          reinterpret_cast<const char*>(overlay->pixels) + size_t(y) * size_t(overlay->rowBytes));
      const int destY = overlay->topLeft.v + y;
      for (int x = 0; x < overlay->width; ++x) {
        const int destX = overlay->topLeft.h + x;
        if (destX >= 0 && destY >= 0)
          bar.image[size_t(destY) * size_t(width) + size_t(destX)] = row[x];
      }
    }
  }

  if (bar.shownWidth != width || bar.shownHeight != height) {
    host->SetWindowSize(bar.hostWindow, width, height);
    bar.shownWidth = width;
    bar.shownHeight = height;
  }
  host->Present(bar.hostWindow, {0, 0, width, height}, bar.image.data(), width * 4);
  host->FlushWindow(bar.hostWindow);
  bar.stale = false;
}

class BarWindowView final : public windows::MenuBarView {
 public:
  HostWindowID HostWindow() const override { return TheBarWindow().hostWindow; }
  // The window grows to hold a drop-down, so none needs moving left.
  short Width() const override { return 32767; }
  void Show(int highlighted, const windows::Overlay* overlay) override {
    PresentBar(highlighted, overlay);
  }
};

// The close box: the quit command, from the bar's Quit item when it has one.
void SendQuit() {
  MenuRef menu = nullptr;
  MenuItemIndex item = 0;
  if (GetIndMenuItemWithCommandID(nullptr, kHICommandQuit, 1, &menu, &item) == noErr) {
    SendMenuItemCommand(menu, item);
    return;
  }
  HICommand quit = {};
  quit.commandID = kHICommandQuit;
  ProcessHICommand(&quit);
}

}  // namespace

namespace windows {

HostWindowID MenuBarHostWindow() {
  return BarHost() ? TheBarWindow().hostWindow : kNoHostWindow;
}

void InvalidateMenuBarWindow() {
  TheBarWindow().stale = true;
}

void SyncMenuBarWindow() {
  BarWindow& bar = TheBarWindow();
  if (bar.tracking) return;
  Host* host = BarHost();
  const bool wanted = GetHost() && !menus::BarMenus().empty() && !AnyWindowVisible();
  if (!wanted) {
    if (host) host->DisposeWindow(bar.hostWindow);
    bar.hostWindow = kNoHostWindow;
    return;
  }
  if (!host) {
    host = GetHost();
    HostWindowSpec spec;
    spec.title = BarTitle();
    spec.width = BarWidth();
    spec.height = menus::kMenuBarHeight;
    spec.resizable = false;
    spec.closeBox = true;
    bar.hostWindow = host->NewWindow(spec);
    if (bar.hostWindow == kNoHostWindow) return;
    bar.hostGeneration = GetHostGeneration();
    bar.shownWidth = spec.width;
    bar.shownHeight = spec.height;
    host->ShowWindow(bar.hostWindow);
    bar.stale = true;
  } else if (bar.stale) {
    host->SetWindowTitle(bar.hostWindow, BarTitle());
  }
  if (bar.stale) PresentBar(-1, nullptr);
}

bool DispatchMenuBarWindowInput(const HostEvent& event) {
  BarWindow& bar = TheBarWindow();
  if (event.window == kNoHostWindow || event.window != MenuBarHostWindow()) return false;
  switch (event.kind) {
    case HostEventKind::mouseDown: {
      const Point point = {SInt16(event.local.y), SInt16(event.local.x)};
      if (point.v >= menus::kMenuBarHeight || menus::TitleAt(point) < 0) break;
      BarWindowView view;
      bar.tracking = true;
      const MenuChoice choice = TrackMenus(view, point);
      bar.tracking = false;
      PresentBar(-1, nullptr);
      ActOnMenuChoice(choice);
      break;
    }
    case HostEventKind::keyDown:
      if (event.modifiers & kHostModCtrl) SendCommandKey(event);
      break;
    case HostEventKind::closeRequested:
      SendQuit();
      break;
    case HostEventKind::exposed:
      bar.stale = true;
      break;
    default:
      break;
  }
  return true;
}

}  // namespace windows
