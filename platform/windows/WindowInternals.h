#pragma once
// What the window manager keeps for each window, and the seams through which
// the control manager joins in (clicks, keys, drawing, disposal) without the
// window manager depending on it.

#include <string>
#include <vector>

#include "quickdraw/PixRegion.h"
#include "toolbox/Host.h"
#include "toolbox/Windows.h"

struct OpaqueWindowPtr {
  CGrafPtr port = nullptr;
  HostWindowID hostWindow = kNoHostWindow;
  EventTargetRef target = nullptr;
  WindowClass windowClass = kDocumentWindowClass;
  WindowAttributes attributes = 0;
  bool visible = false;
  bool active = false;
  short kind = kApplicationWindowKind;
  SRefCon refCon = 0;
  std::string title;                  // Mac OS Roman
  Rect contentBounds = {0, 0, 0, 0};  // global
  qd::PixRegion updateRegion;         // local coordinates
  // BeginUpdate's saved visible region while an update is under way.
  RgnHandle savedVisRgn = nullptr;

  // The content size last presented to the host (the bar strip above the
  // content comes from barWorld, the content from the port's own pixels).
  int presentedWidth = 0;
  int presentedHeight = 0;
  bool framePresented = false;  // false: present everything next time
  bool barDirty = true;
  CGrafPtr barWorld = nullptr;  // the bar is drawn here, then into `frame`
  int highlightedTitle = -1;
  bool menuDown = false;  // a drop-down is showing: the menu loop presents
};

namespace windows {

// The list front to back, hidden windows included.
const std::vector<WindowRef>& WindowList();
WindowRef FindByHostWindow(HostWindowID hostWindow);

// Makes the front-most visible window the active one, sending deactivated to
// the one that stops being active and activated to the new one.
void UpdateActivation();
// Marks the window's content as active or not (host focus) and tells it.
void SetWindowActive(WindowRef window, bool active);

// Sends a window-class event with the window as its direct object and
// returns the status; `extra` adds parameters.
OSStatus SendWindowEvent(WindowRef window, UInt32 kind, void (*extra)(EventRef, void*) = nullptr,
                         void* context = nullptr);
// Sends bounds changed with these attribute bits and bounds.
void SendBoundsChanged(WindowRef window, UInt32 attributes, const Rect& previous);

// Changes the content size keeping the port's image where it overlaps; false
// when memory is short. Does not send anything.
bool ResizeContent(WindowRef window, short width, short height);
// The content's new global top-left; nothing is sent.
void SetContentOrigin(WindowRef window, short h, short v);

// Presents what changed in the window since the last present (the whole
// window when `everything`), and with a dropped-down menu over it when
// `overlay` is given (in bar-and-content coordinates).
struct Overlay {
  const UInt32* pixels = nullptr;
  int width = 0;
  int height = 0;
  int rowBytes = 0;
  Point topLeft = {0, 0};
};
void PresentWindow(WindowRef window, bool everything, const Overlay* overlay = nullptr);
void PresentAll();
// Marks every window's bar for redrawing (the menus changed).
void InvalidateBars();

// Registers the dispatcher, the present hook and the global-to-local hook
// with the event loop (once).
void InstallLoopHooks();
// Host input, turned into toolbox events; the event loop calls it.
bool DispatchHostInput(const HostEvent& event);
// The drop-down menu loop after a press on the bar of `window`.
void TrackMenuBar(WindowRef window, Point barPoint);

// Where the drop-down menu loop shows the bar and its menus: a window's bar
// strip, or the menu-bar window.
class MenuBarView {
 public:
  virtual ~MenuBarView() = default;
  virtual HostWindowID HostWindow() const = 0;
  // How far right a drop-down may reach before it is moved left.
  virtual short Width() const = 0;
  // Shows the bar with the title at `highlighted` (-1 none) lit, and the
  // drop-down over it when `overlay` is given.
  virtual void Show(int highlighted, const Overlay* overlay) = 0;
};
// What the user did in the menus: the item chosen (null menu for none), and
// whether a quit request came while they were down.
struct MenuChoice {
  MenuRef menu = nullptr;
  MenuItemIndex item = 0;
  bool quitRequested = false;
};
// Runs the drop-down loop after a press at `barPoint` (bar coordinates) of
// `view`; the caller puts the bar back and then calls ActOnMenuChoice.
MenuChoice TrackMenus(MenuBarView& view, Point barPoint);
// Sends the chosen item's command, and passes on a quit request that came.
void ActOnMenuChoice(const MenuChoice& choice);
// A key typed with Ctrl: sends the command of the item with that key, if any.
void SendCommandKey(const HostEvent& event);

// The menu-bar window: a host window holding only the menu bar, shown while
// the bar has menus and no window is visible, so that the menus (and Quit)
// stay within reach. It is not a toolbox window and is in no window list.
// Brings it into line with the windows and the bar; run before each present.
void SyncMenuBarWindow();
// The bar changed: draw it again.
void InvalidateMenuBarWindow();
// Its host window, or kNoHostWindow when there is none.
HostWindowID MenuBarHostWindow();
// Handles host input for the menu-bar window; false when the event is not
// for it.
bool DispatchMenuBarWindowInput(const HostEvent& event);

// Seams for the control manager.
struct ControlHooks {
  // A press at `local` in the content: true when a control took it.
  bool (*contentClick)(WindowRef window, Point local, UInt32 modifiers);
  // A key typed without Ctrl: true when a control took it.
  bool (*keyDown)(WindowRef window, const HostEvent& event);
  // Draws the window's visible controls into its port (the current port).
  void (*drawControls)(WindowRef window);
  // The window is going away: free its controls.
  void (*disposeControls)(WindowRef window);
};
void SetControlHooks(const ControlHooks* hooks);
const ControlHooks* GetControlHooks();

// The Window Manager's state for a run (see system/ProcessState.h). Ending
// it frees every window still listed with its port and host window, without
// sending events.
struct WindowState {
  std::vector<WindowRef> list;  // front to back, hidden windows included
  WindowRef active = nullptr;
  bool loopHooksInstalled = false;
  int dispatchDepth = 0;  // host events being handled, nested
  const ControlHooks* controlHooks = nullptr;

  WindowState() = default;
  WindowState(const WindowState&) = delete;
  WindowState& operator=(const WindowState&) = delete;
  ~WindowState();
};
WindowState& State();

}  // namespace windows
