#pragma once
// A headless host for each test, a record of the events windows receive,
// and helpers that make windows and drive the event loop.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "events/EventLoopHooks.h"
#include "host/HeadlessHost.h"
#include "toolbox/Menus.h"
#include "toolbox/Text.h"
#include "toolbox/ToolboxTesting.h"
#include "toolbox/Windows.h"
#include "windows/WindowInternals.h"

// One event as a handler saw it.
struct SeenEvent {
  WindowRef window = nullptr;
  UInt32 eventClass = 0;
  UInt32 kind = 0;
  UInt32 attributes = 0;
  Rect current = {0, 0, 0, 0};
  Rect previous = {0, 0, 0, 0};
  Point mouse = {0, 0};
  UInt32 clickCount = 0;
  HICommand command = {};
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToolboxForTesting();
    host = &HeadlessHost::Install();
  }

  void TearDown() override {
    while (WindowRef window = GetWindowList()) DisposeWindow(window);
    for (EventHandlerRef handler : handlers) RemoveEventHandler(handler);
    ClearMenuBar();
    for (MenuRef menu : menus) DisposeMenu(menu);
    ResetToolboxForTesting();
  }

  // A window with its content at (left, top), width by height, whose window
  // events are recorded in `seen`; shown unless asked otherwise.
  WindowRef MakeWindow(short left, short top, short width, short height, bool show = true,
                       WindowAttributes attributes = kWindowStandardHandlerAttribute) {
    Rect bounds = {top, left, SInt16(top + height), SInt16(left + width)};
    WindowRef window = nullptr;
    EXPECT_EQ(noErr, CreateNewWindow(kDocumentWindowClass, attributes, &bounds, &window));
    static const EventTypeSpec kTypes[] = {
        {kEventClassWindow, kEventWindowDrawContent},
        {kEventClassWindow, kEventWindowActivated},
        {kEventClassWindow, kEventWindowDeactivated},
        {kEventClassWindow, kEventWindowBoundsChanged},
        {kEventClassWindow, kEventWindowClose},
        {kEventClassWindow, kEventWindowHandleContentClick},
    };
    Install(GetWindowEventTarget(window), kTypes, this);
    if (show) ShowWindow(window);
    return window;
  }

  // Records command events reaching the application, letting them go on.
  void WatchCommands() {
    static const EventTypeSpec kTypes[] = {{kEventClassCommand, kEventCommandProcess}};
    Install(GetApplicationEventTarget(), kTypes, this);
  }

  // A menu in the bar with items (text, command, key).
  struct Item {
    const char* text;
    MenuCommand command;
    char key;
  };
  MenuRef MakeMenu(MenuID id, const char* title, std::initializer_list<Item> items) {
    Str255 text;
    CopyCStringToPascal(title, text);
    MenuRef menu = NewMenu(id, text);
    menus.push_back(menu);
    for (const Item& item : items) {
      CopyCStringToPascal(item.text, text);
      AppendMenuItemText(menu, text);
      SetMenuItemCommandID(menu, CountMenuItems(menu), item.command);
      SetItemCmd(menu, CountMenuItems(menu), item.key);
    }
    InsertMenu(menu, 0);
    return menu;
  }

  // Runs the loop until the script is used up (or the loop is told to quit).
  void RunLoop() { RunApplicationEventLoop(); }

  // Flushes what is due and forgets every event seen so far.
  void Settle() {
    RunLoop();
    seen.clear();
  }

  std::vector<SeenEvent> Seen(UInt32 eventClass, UInt32 kind) const {
    std::vector<SeenEvent> found;
    for (const SeenEvent& event : seen)
      if (event.eventClass == eventClass && event.kind == kind) found.push_back(event);
    return found;
  }
  size_t CountSeen(WindowRef window, UInt32 kind) const {
    size_t count = 0;
    for (const SeenEvent& event : seen)
      if (event.window == window && event.eventClass == kEventClassWindow && event.kind == kind)
        ++count;
    return count;
  }

  static HostWindowID HostOf(WindowRef window) { return window->hostWindow; }

  template <size_t N>
  void Install(EventTargetRef target, const EventTypeSpec (&types)[N], void* userData) {
    EventHandlerRef handler = nullptr;
    ASSERT_EQ(noErr, InstallEventHandler(target, Record, N, types, userData, &handler));
    handlers.push_back(handler);
  }

  static OSStatus Record(EventHandlerCallRef, EventRef event, void* userData) {
    auto* test = static_cast<WindowTest*>(userData);
    SeenEvent seenEvent;
    seenEvent.eventClass = GetEventClass(event);
    seenEvent.kind = GetEventKind(event);
    GetEventParameter(event, kEventParamDirectObject, typeWindowRef, nullptr,
                      sizeof seenEvent.window, nullptr, &seenEvent.window);
    GetEventParameter(event, kEventParamAttributes, typeUInt32, nullptr,
                      sizeof seenEvent.attributes, nullptr, &seenEvent.attributes);
    GetEventParameter(event, kEventParamCurrentBounds, typeQDRectangle, nullptr, sizeof(Rect),
                      nullptr, &seenEvent.current);
    GetEventParameter(event, kEventParamPreviousBounds, typeQDRectangle, nullptr, sizeof(Rect),
                      nullptr, &seenEvent.previous);
    GetEventParameter(event, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof(Point), nullptr,
                      &seenEvent.mouse);
    GetEventParameter(event, kEventParamClickCount, typeUInt32, nullptr,
                      sizeof seenEvent.clickCount, nullptr, &seenEvent.clickCount);
    if (seenEvent.eventClass == kEventClassCommand)
      GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr,
                        sizeof seenEvent.command, nullptr, &seenEvent.command);
    test->seen.push_back(seenEvent);
    if (test->onEvent) test->onEvent(event, seenEvent);
    return eventNotHandledErr;
  }

  HeadlessHost* host = nullptr;
  std::vector<SeenEvent> seen;
  std::vector<EventHandlerRef> handlers;
  std::vector<MenuRef> menus;
  // Runs inside the recording handler, after the event is recorded.
  std::function<void(EventRef, const SeenEvent&)> onEvent;
};

inline bool operator==(const Rect& a, const Rect& b) {
  return EqualRect(&a, &b);
}
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.top << ", " << r.left << ", " << r.bottom << ", " << r.right << ")";
}
