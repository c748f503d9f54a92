// A small program on the toolbox alone: one real window with a menu bar (a
// Demo menu whose Quit item is Ctrl+Q) and a push button. Each press of the
// button prints "control hit" on standard output. Used by the test that runs
// it under Xvfb and drives it with xdotool.

#include <cstdio>
#include <string>

#include "toolbox/CarbonEvents.h"
#include "toolbox/Controls.h"
#include "toolbox/Host.h"
#include "toolbox/Menus.h"
#include "toolbox/QDText.h"
#include "toolbox/Text.h"
#include "toolbox/Toolbox.h"
#include "toolbox/Windows.h"

namespace {

// Bound to the button's kEventControlHit; flushing makes each line reach a piped reader at once
// instead of when the buffer fills.
OSStatus ControlHit(EventHandlerCallRef, EventRef, void*) {
  std::puts("control hit");
  std::fflush(stdout);
  return noErr;
}

// window is the user data given at install. Paints a 24-pixel band across the bottom of the
// content and writes the hint on a baseline 8 above the bottom. Then it puts the caller's port
// back and passes the event to the next handler instead of ending it here.
OSStatus DrawContent(EventHandlerCallRef next, EventRef event, void* window) {
  GrafPtr saved = nullptr;
  GetPort(&saved);
  SetPortWindowPort(static_cast<WindowRef>(window));
  Rect bounds;
  GetWindowPortBounds(static_cast<WindowRef>(window), &bounds);
  Rect band = {SInt16(bounds.bottom - 24), 0, bounds.bottom, bounds.right};
  const RGBColor sky = {0xCCCC, 0xE0E0, 0xFFFF};
  RGBForeColor(&sky);
  PaintRect(&band);
  ForeColor(blackColor);
  TextFont(systemFont);
  TextSize(12);
  Str255 line;
  PStrFromView("Press the button; Ctrl+Q quits.", line);
  MoveTo(20, SInt16(bounds.bottom - 8));
  DrawString(line);
  SetPort(saved);
  return CallNextEventHandler(next, event);
}

// Item 2 is the "-" line, so Quit is item 3; command IDs and keys are set by item number and would
// shift if items were added before them.
MenuRef MakeMenu() {
  Str255 text;
  PStrFromView("Demo", text);
  MenuRef menu = NewMenu(128, text);
  PStrFromView("Say hello", text);
  AppendMenuItemText(menu, text);
  SetMenuItemCommandID(menu, 1, 'helo');
  SetItemCmd(menu, 1, 'H');
  PStrFromView("-", text);
  AppendMenuItemText(menu, text);
  PStrFromView("Quit", text);
  AppendMenuItemText(menu, text);
  SetMenuItemCommandID(menu, 3, kHICommandQuit);
  SetItemCmd(menu, 3, 'Q');
  InsertMenu(menu, 0);
  return menu;
}

// Only 'helo' is handled here; any other command, Quit included, goes back as eventNotHandledErr
// for the next handler.
OSStatus Command(EventHandlerCallRef, EventRef event, void*) {
  HICommand command;
  GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr,
                    &command);
  if (command.commandID != 'helo') return eventNotHandledErr;
  std::puts("hello");
  std::fflush(stdout);
  return noErr;
}

}  // namespace

int main() {
  std::string failure;
  // Without a display host nothing can be shown, so the reason is printed and the program exits
  // with 1.
  if (!InstallDisplayHost(&failure)) {
    std::fprintf(stderr, "toolbox_demo: %s\n", failure.c_str());
    return 1;
  }
  MenuRef menu = MakeMenu();
  static const EventTypeSpec kCommand[] = {{kEventClassCommand, kEventCommandProcess}};
  InstallApplicationEventHandler(Command, 1, kCommand, nullptr, nullptr);

  // Top 100, left 100, bottom 300, right 420: the content is 320 wide and 200 tall.
  Rect bounds = {100, 100, 300, 420};
  WindowRef window = nullptr;
  if (CreateNewWindow(
          kDocumentWindowClass,
          kWindowCloseBoxAttribute | kWindowResizableAttribute | kWindowStandardHandlerAttribute,
          &bounds, &window) != noErr) {
    std::fprintf(stderr, "toolbox_demo: cannot make a window\n");
    return 1;
  }
  Str255 title;
  PStrFromView("Toolbox Demo", title);
  SetWTitle(window, title);
  static const EventTypeSpec kDraw[] = {{kEventClassWindow, kEventWindowDrawContent}};
  // The window itself is the handler's user data, which DrawContent casts back.
  InstallWindowEventHandler(window, DrawContent, 1, kDraw, window, nullptr);

  // Window-local: 40 down and 20 in, 24 tall and 120 wide.
  Rect buttonBounds = {40, 20, 64, 140};
  ControlRef button = nullptr;
  CreatePushButtonControl(window, &buttonBounds, CFSTR("Press me"), &button);
  static const EventTypeSpec kHit[] = {{kEventClassControl, kEventControlHit}};
  InstallControlEventHandler(button, ControlHit, 1, kHit, nullptr, nullptr);

  ShowWindow(window);
  // Runs until the loop quits; only then does the cleanup below run.
  RunApplicationEventLoop();

  // The close box may have disposed of the window already.
  if (IsValidWindowPtr(window)) DisposeWindow(window);
  DisposeMenu(menu);
  EndToolbox();
  return 0;
}
