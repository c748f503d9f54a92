// The window registry and lookups: all of it walks the Window Manager's list.

#include "SupportLib/WindowControl.h"
#include "toolbox/Controls.h"
#include "toolbox/Text.h"
#include "toolbox/Time.h"

namespace {

// The record a window's reference constant holds as a Handle; null when the
// window has none.
windowControlHandle RecordOf(WindowRef window) {
  auto record = reinterpret_cast<windowControlHandle>(GetWRefCon(window));
  // A purged record, whose master pointer is null, counts the same as no record.
  return record && *record ? record : nullptr;
}

void BringUp(WindowRef window) {
  // A failed lookup arrives here as null, so both WindowToFront routines do nothing when no window
  // matches.
  if (!window) return;
  if (!IsWindowVisible(window)) ShowWindow(window);
  SelectWindow(window);
  SetPortWindowPort(window);
}

}  // namespace

void AddWindowID(WindowRef theWindow) {
  windowControlHandle record = RecordOf(theWindow);
  if (!record) return;
  // Example: a TickCount of 0x12345 gives 0x2345 + 1 = 0x2346. The +1 keeps every number at 1 or
  // more, so 0 still means not given. Each step of the loop below walks the whole window list
  // again. When the window is an application window, its own present windowID counts as taken too.
  UInt32 candidate = (TickCount() & 0x7FFF) + 1;
  while (idDuped(candidate)) ++candidate;
  (**record).windowID = candidate;
}

Boolean idDuped(UInt32 theID) {
  for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
    // Windows outside the kind range are skipped even when their reference constant holds a
    // record.
    if (!IsAppWindow(w)) continue;
    // A window of the application's kinds without a record carries no number.
    windowControlHandle record = RecordOf(w);
    if (record && (**record).windowID == theID) return true;
  }
  return false;
}

Boolean IsAppWindow(WindowRef theW) {
  if (!theW) return false;
  const short kind = GetWindowKind(theW);
  // A signed comparison at both ends; when start exceeds end, no window qualifies.
  return kind >= slibTheData.windowKindRangeStart && kind <= slibTheData.windowKindRangeEnd;
}

WindowRef FindWindowByKind(short wKind) {
  for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w))
    if (GetWindowKind(w) == wKind) return w;
  return nullptr;
}

WindowRef FindWindowByName(ConstStr255Param theName) {
  for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
    Str255 title;
    GetWTitle(w, title);
    // The title is read into a Str255, so titles of up to 255 characters are compared whole.
    if (EqualString(title, theName, /*caseSensitive=*/false, /*diacSensitive=*/false)) return w;
  }
  return nullptr;
}

void WindowToFrontByKind(short kind) {
  BringUp(FindWindowByKind(kind));
}

void WindowToFrontByName(ConstStr255Param name) {
  BringUp(FindWindowByName(name));
}

ControlRef SnatchCRef(WindowRef theWindow, OSType theSig, SInt32 theNum) {
  const ControlID id{theSig, theNum};
  ControlRef control = nullptr;
  // Any error status gives null, not whatever GetControlByID left in `control`.
  if (GetControlByID(theWindow, &id, &control) != noErr) return nullptr;
  return control;
}

OSStatus slibInstallWindowKindHandlers(WindowRef theWindow,
                                       const slibWindowKindHandlers& handlers) {
  // Each event group is its own array so the table below can pair it with its count; kState gives
  // one handler both the activated and deactivated events.
  static const EventTypeSpec kDraw[] = {{kEventClassWindow, kEventWindowDrawContent}};
  static const EventTypeSpec kClick[] = {{kEventClassWindow, kEventWindowHandleContentClick}};
  static const EventTypeSpec kState[] = {{kEventClassWindow, kEventWindowActivated},
                                         {kEventClassWindow, kEventWindowDeactivated}};
  static const EventTypeSpec kBounds[] = {{kEventClassWindow, kEventWindowBoundsChanged}};
  static const EventTypeSpec kClose[] = {{kEventClassWindow, kEventWindowClose}};
  // The row order fixes the install order. No handler reference is kept, because the last argument
  // is null.
  const struct {
    EventHandlerProcPtr handler;
    const EventTypeSpec* types;
    ItemCount count;
  } steps[] = {
      {handlers.drawContent, kDraw, GetEventTypeCount(kDraw)},
      {handlers.contentClick, kClick, GetEventTypeCount(kClick)},
      {handlers.stateChange, kState, GetEventTypeCount(kState)},
      {handlers.boundsChanged, kBounds, GetEventTypeCount(kBounds)},
      {handlers.closeRequest, kClose, GetEventTypeCount(kClose)},
  };
  EventTargetRef target = GetWindowEventTarget(theWindow);
  for (const auto& step : steps) {
    // A failed install here is not reported and does not stop the later ones.
    InstallEventHandler(target, step.handler, step.count, step.types, theWindow, nullptr);
  }
  return InstallStandardEventHandler(target);
}

void ZapPort(WindowRef thePort) {
  if (!thePort || !IsWindowVisible(thePort)) return;
  Rect bounds;
  GetWindowPortBounds(thePort, &bounds);
  // The whole port bounds rectangle is invalidated, not just a part of the content.
  InvalWindowRect(thePort, &bounds);
}

void MakeWindowMetal(WindowRef theWindow, Boolean toMetal) {
  // ChangeWindowAttributes takes the attributes to set first and those to clear second, so the two
  // calls differ only in argument order.
  if (toMetal)
    ChangeWindowAttributes(theWindow, kWindowMetalAttribute, kWindowNoAttributes);
  else
    ChangeWindowAttributes(theWindow, kWindowNoAttributes, kWindowMetalAttribute);
}

void MakeAllWindowsMetal(short WindowKind, Boolean toMetal) {
  // The sense is the reverse of MakeWindowMetal's, and callers count on it.
  for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
    // The kind is compared directly, not through IsAppWindow, so every window of that kind
    // changes.
    if (GetWindowKind(w) != WindowKind) continue;
    MakeWindowMetal(w, !toMetal);
  }
}

OSErr slibSaveWindowPrefs(WindowRef, Handle, long*) {
  return noErr;
}

OSErr slibRestoreWindowPrefs(WindowRef, Ptr, long) {
  return noErr;
}
