// The drop-down menu loop: a press on a title of a menu bar drops the menu
// down below the bar (over a window's content); releasing on an item chooses it.
// A quick click on a title leaves the menu down until the next click, which
// chooses the item under it or, anywhere else, puts the menu away.

#include <algorithm>

#include "events/EventLoopHooks.h"
#include "menus/MenuInternals.h"
#include "quickdraw/PortStateSaver.h"
#include "windows/WindowInternals.h"

namespace {

// The drop-down drawn off screen, ready to go over the window's pixels.
class DropDownImage {
 public:
  ~DropDownImage() {
    if (mWorld) DisposeGWorld(mWorld);
  }

  bool Draw(const menus::DropDown& dropDown, MenuItemIndex highlighted) {
    Rect bounds = {0, 0, SInt16(dropDown.bounds.bottom - dropDown.bounds.top),
                   SInt16(dropDown.bounds.right - dropDown.bounds.left)};
    if (EmptyRect(&bounds)) return false;
    if (mWorld) {
      Rect current;
      GetPortBounds(mWorld, &current);
      if (!EqualRect(&current, &bounds)) {
        DisposeGWorld(mWorld);
        mWorld = nullptr;
      }
    }
    if (!mWorld && NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0) != noErr) {
      mWorld = nullptr;
      return false;
    }
    {
      const qd::PortStateSaver saver(mWorld);
      menus::DrawDropDown(mWorld, dropDown, highlighted);
    }
    return true;
  }

  windows::Overlay OverlayAt(Point topLeft) const {
    PixMapHandle pixMap = GetGWorldPixMap(mWorld);
    Rect bounds;
    GetPortBounds(mWorld, &bounds);
    return {reinterpret_cast<const UInt32*>(GetPixBaseAddr(pixMap)), bounds.right - bounds.left,
            bounds.bottom - bounds.top, int(GetPixRowBytes(pixMap)), topLeft};
  }

 private:
  CGrafPtr mWorld = nullptr;
};

// The drop-down of a title, moved left when it would leave the view.
menus::DropDown PlacedDropDown(const windows::MenuBarView& view, int title) {
  menus::DropDown dropDown = menus::LayoutDropDown(title);
  const short width = view.Width();
  if (dropDown.bounds.right > width) {
    short shift = SInt16(std::min<int>(dropDown.bounds.right - width, dropDown.bounds.left));
    OffsetRect(&dropDown.bounds, SInt16(-shift), 0);
  }
  return dropDown;
}

// A toolbox window's bar strip.
class WindowBarView final : public windows::MenuBarView {
 public:
  explicit WindowBarView(WindowRef window) : mWindow(window) {}
  HostWindowID HostWindow() const override { return mWindow->hostWindow; }
  short Width() const override {
    return SInt16(mWindow->port->portRect.right - mWindow->port->portRect.left);
  }
  void Show(int highlighted, const windows::Overlay* overlay) override {
    mWindow->highlightedTitle = highlighted;
    mWindow->barDirty = true;
    windows::PresentWindow(mWindow, overlay == nullptr, overlay);
  }

 private:
  WindowRef mWindow;
};

}  // namespace

namespace windows {

MenuChoice TrackMenus(MenuBarView& view, Point barPoint) {
  MenuChoice choice;
  int title = menus::TitleAt(barPoint);
  if (title < 0) return choice;
  Host* host = GetHost();
  const int timeout = host && host->IsInteractive() ? -1 : 0;
  const HostWindowID hostWindow = view.HostWindow();

  bool sticky = false;    // released on the title: stays down without the button
  bool switched = false;  // this press moved to another title
  MenuItemIndex highlighted = 0;
  DropDownImage image;
  for (bool done = false; !done;) {
    menus::DropDown dropDown = PlacedDropDown(view, title);
    if (image.Draw(dropDown, highlighted)) {
      Overlay overlay = image.OverlayAt({dropDown.bounds.top, dropDown.bounds.left});
      view.Show(title, &overlay);
    }

    HostEvent event;
    if (!TakeHostEvent(&event, timeout)) break;
    if (event.kind == HostEventKind::keyDown && event.keyCode == kHostKeyEscape) break;
    if (event.kind == HostEventKind::quitRequested) {
      // Not ours to swallow: the application hears of it once the menus are away.
      choice.quitRequested = true;
      break;
    }
    if (event.kind == HostEventKind::focusLost || event.kind == HostEventKind::closeRequested)
      break;
    const bool mouse = event.kind == HostEventKind::mouseDown ||
                       event.kind == HostEventKind::mouseUp ||
                       event.kind == HostEventKind::mouseMoved;
    if (!mouse || event.window != hostWindow) continue;

    const Point point = {SInt16(event.local.y), SInt16(event.local.x)};
    const int overTitle = point.v < menus::kMenuBarHeight ? menus::TitleAt(point) : -1;
    if (overTitle >= 0 && overTitle != title) {
      title = overTitle;
      switched = event.kind == HostEventKind::mouseDown;
      dropDown = PlacedDropDown(view, title);
    }
    highlighted = menus::DropDownItemAt(
        dropDown, {SInt16(point.v - dropDown.bounds.top), SInt16(point.h - dropDown.bounds.left)});

    if (event.kind == HostEventKind::mouseDown) {
      if (overTitle < 0 && highlighted == 0) done = true;
    } else if (event.kind == HostEventKind::mouseUp) {
      if (highlighted != 0) {
        choice.menu = dropDown.menu;
        choice.item = highlighted;
        done = true;
      } else if (overTitle >= 0 && (!sticky || switched)) {
        sticky = true;
        switched = false;
      } else {
        done = true;
      }
    }
  }
  return choice;
}

void ActOnMenuChoice(const MenuChoice& choice) {
  if (choice.menu) SendMenuItemCommand(choice.menu, choice.item);
  if (choice.quitRequested) {
    HostEvent quit;
    quit.kind = HostEventKind::quitRequested;
    DispatchHostEvent(quit);
  }
}

void TrackMenuBar(WindowRef window, Point barPoint) {
  WindowBarView view(window);
  window->menuDown = true;
  const MenuChoice choice = TrackMenus(view, barPoint);
  window->menuDown = false;
  if (IsValidWindowPtr(window)) {
    window->highlightedTitle = -1;
    window->barDirty = true;
    PresentWindow(window, true);
  }
  ActOnMenuChoice(choice);
}

}  // namespace windows
