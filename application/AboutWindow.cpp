/*
 * Creates and runs the About window, loaded from the interface file's "About" entry; while one
 * window of kAboutWindowKind exists, asking again only shows it. Each window's reference constant
 * holds a windowControl record whose slots point at this file's routines and which owns a cleared
 * data handle and an undo handle, and DisposeAboutWWIND frees those before the window. Drawing,
 * click, state-change and size events reach the record's routines through
 * slibInstallWindowKindHandlers and are then passed on to the next handler. Closing and the OK
 * button only hide the window, so later requests reuse it; the other button opens the site given
 * to the build as QB_SITE_URL.
 */
#include "AboutWindow.h"

#include "QuillbyStartup.h"
#include "toolbox/Controls.h"
#include "toolbox/CoreFoundation.h"
#include "toolbox/LaunchServices.h"
#include "toolbox/Memory.h"
#include "toolbox/Nib.h"
#include "toolbox/QDText.h"

#ifndef QB_SITE_URL
#error "QB_SITE_URL (the maker's web site) comes from the build"
#endif

namespace {

// Point size set once in the window's port at creation; the caller's port is restored afterwards.
constexpr short kAboutTextSize = 9;
// Size of the cleared handle kept as the record's dataStore.
constexpr Size kAboutDataSize = 2;
// The general request that stands for a click at the mouse.
constexpr UInt16 kGeneralClickSelector = 7;

// Fits HitAboutWWIND to the record's click slot, passing no point.
void HitAboutWWINDProc(WindowRef theWindow, EventRecord*) {
  HitAboutWWIND(theWindow, nullptr);
}

// Reads the record handle back from the window's reference constant; it is null when none was set.
windowControlHandle AboutRecord(WindowRef theWindow) {
  return reinterpret_cast<windowControlHandle>(GetWRefCon(theWindow));
}

// The window is passed as user data, so each button handler receives the window it belongs to.
void InstallButtonHandler(WindowRef window, SInt32 number, EventHandlerUPP handler) {
  static const EventTypeSpec kHit[] = {{kEventClassControl, kEventControlHit}};
  // A button missing from the interface file is left without its action.
  if (ControlRef button = SnatchCRef(window, kAboutControlSignature, number))
    InstallControlEventHandler(button, handler, GetEventTypeCount(kHit), kHit, window, nullptr);
}

// Points every routine slot of the record at this file's routines; slots not set here stay zero
// from NewHandleClear.
void FillSlots(windowControl& record) {
  record.drawMe = DrawAboutWWIND;
  record.clickMe = HitAboutWWINDProc;
  record.saveMe = SaveAboutWWIND;
  record.closeMe = CloseAboutWWIND;
  record.keyMe = KeyAboutWWIND;
  record.editMe = EditAboutWWINDWindow;
  record.sizeMe = SizeAboutWWIND;
  record.idleMe = IdleAboutWWIND;
  record.appleEventMe = AEAboutWWIND;
  record.generalMe = GenAboutWWIND;
  record.commandMe = CommandAboutWWIND;
}

}  // namespace

void DoAbout() {
  CreateOrShowAboutWWIND(nullptr, /*visi=*/true);
}

// theFile is ignored, and an existing window is shown even when visi is false. The result is null
// when the interface entry cannot be loaded or memory runs out.
WindowRef CreateOrShowAboutWWIND(FSSpec* /*theFile*/, Boolean visi) {
  if (WindowRef existing = FindWindowByKind(kAboutWindowKind)) {
    ShowWindow(existing);
    return existing;
  }

  WindowRef window = nullptr;
  if (CreateWindowFromNib(gNibRef, CFSTR("About"), &window) != noErr || !window) return nullptr;
  // The handlers go in before the record is attached; RealAboutDrawLoop returns early while the
  // reference constant is still empty.
  InstallAboutWWindowHandlers(window, 0, 0);

  Handle recordBlock = NewHandleClear(sizeof(windowControl));
  SetWindowKind(window, kAboutWindowKind);
  Handle data = NewHandleClear(kAboutDataSize);
  Handle undo = NewHandleClear(sizeof(UndoControl));
  // All three handles are checked together, so one failed allocation disposes whichever did
  // succeed along with the window, and nothing is left half built.
  if (!recordBlock || !data || !undo) {
    if (recordBlock) DisposeHandle(recordBlock);
    if (data) DisposeHandle(data);
    if (undo) DisposeHandle(undo);
    DisposeWindow(window);
    return nullptr;
  }

  // The text size belongs to the window's port, so that port is made current briefly and the
  // caller's is put back.
  GrafPtr savedPort = nullptr;
  GetPort(&savedPort);
  SetPortWindowPort(window);
  TextSize(kAboutTextSize);
  SetPort(savedPort);

  auto record = reinterpret_cast<windowControlHandle>(recordBlock);
  (*record)->undoAction = reinterpret_cast<UndoControlHandle>(undo);
  (*record)->dataStore = data;
  // From here on AboutRecord finds the record through the window.
  SetWRefCon(window, reinterpret_cast<SRefCon>(record));
  AddWindowID(window);

  FillSlots(**record);
  SizeAboutWWINDControls(window);

  InstallButtonHandler(window, kAboutOKButton, AboutOKiEventHandlerProc);
  InstallButtonHandler(window, kAboutWebButton, AboutTTWEventHandlerProc);

  // With visi false the window stays hidden but is still returned to the caller.
  if (visi) ShowWindow(window);
  return window;
}

// refCon and flags are not used; the status comes from slibInstallWindowKindHandlers.
OSStatus InstallAboutWWindowHandlers(WindowRef theWindow, long /*refCon*/, long /*flags*/) {
  static const slibWindowKindHandlers kHandlers = {
      AboutWWindowDrawingCode, AboutWWindowClickCode, AboutWWindowStateChangeCode,
      AboutWWindowSizeCode,    AboutWWindowCloseCode,
  };
  return slibInstallWindowKindHandlers(theWindow, kHandlers);
}

// --- Window event handlers ---------------------------------------------------------

OSStatus AboutWWindowDrawingCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                 void* inUserData) {
  RealAboutDrawLoop(nullptr, static_cast<WindowRef>(inUserData));
  // Passed on after this file's drawing so the next handler still draws.
  CallNextEventHandler(inHandlerCallRef, inEvent);
  return noErr;
}

OSStatus AboutWWindowClickCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                               void* inUserData) {
  auto window = static_cast<WindowRef>(inUserData);
  GrafPtr savedPort = nullptr;
  GetPort(&savedPort);
  SetPortWindowPort(window);
  Point where = {0, 0};
  // If the event carries no mouse location, where stays at {0,0}.
  GetEventParameter(inEvent, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof where, nullptr,
                    &where);
  HitAboutWWIND(window, &where);
  SetPort(savedPort);
  CallNextEventHandler(inHandlerCallRef, inEvent);
  return noErr;
}

OSStatus AboutWWindowStateChangeCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                     void* inUserData) {
  ZapPort(static_cast<WindowRef>(inUserData));
  CallNextEventHandler(inHandlerCallRef, inEvent);
  return noErr;
}

OSStatus AboutWWindowSizeCode(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                              void* inUserData) {
  SizeAboutWWINDControls(static_cast<WindowRef>(inUserData));
  CallNextEventHandler(inHandlerCallRef, inEvent);
  return noErr;
}

OSStatus AboutWWindowCloseCode(EventHandlerCallRef /*inHandlerCallRef*/, EventRef /*inEvent*/,
                               void* inUserData) {
  // Not passed on: the standard handler would dispose of the window.
  HideWindow(static_cast<WindowRef>(inUserData));
  return noErr;
}

// --- Buttons -----------------------------------------------------------------------

OSStatus AboutOKiEventHandlerProc(EventHandlerCallRef /*inHandlerCallRef*/, EventRef /*inEvent*/,
                                  void* inUserData) {
  // Hidden rather than disposed, so CreateOrShowAboutWWIND later finds this window and shows it
  // again.
  HideWindow(static_cast<WindowRef>(inUserData));
  return noErr;
}

OSStatus AboutTTWEventHandlerProc(EventHandlerCallRef /*inHandlerCallRef*/, EventRef /*inEvent*/,
                                  void* /*inUserData*/) {
  GoToTallowick();
  return noErr;
}

void GoToTallowick() {
  CFURLRef site = CFURLCreateWithString(nullptr, CFSTR(QB_SITE_URL), nullptr);
  if (!site) return;  // an address the build got wrong opens nothing
  LSOpenCFURLRef(site, nullptr);
  CFRelease(site);
}

void RealAboutDrawLoop(FSSpec* /*theFile*/, WindowRef theWindow) {
  windowControlHandle record = AboutRecord(theWindow);
  if (!record || !*record || !(*record)->dataStore) return;
  Handle data = (*record)->dataStore;
  HLock(data);
  Rect bounds;
  GetWindowPortBounds(theWindow, &bounds);
  HUnlock(data);
}

void DisposeAboutWWIND(WindowRef theWindow) {
  // Acts only on a valid window of the About kind, so a stray call with another window does
  // nothing.
  if (!IsValidWindowPtr(theWindow) || GetWindowKind(theWindow) != kAboutWindowKind) return;
  if (auto record = reinterpret_cast<windowControlHandle>(GetWRefCon(theWindow))) {
    // The two handles the record owns go first, because they are reached through the record.
    DisposeHandle((*record)->dataStore);
    DisposeHandle(reinterpret_cast<Handle>((*record)->undoAction));
    DisposeHandle(reinterpret_cast<Handle>(record));
  }
  // Cleared before disposal so nothing can reach the freed record through the window.
  SetWRefCon(theWindow, 0);
  DisposeWindow(theWindow);
}

// Does nothing when no About window exists; otherwise calls ZapPort with that window's port
// current and restores the caller's port.
void invalAboutWWIND() {
  WindowRef window = FindWindowByKind(kAboutWindowKind);
  if (!window) return;
  GrafPtr savedPort = nullptr;
  GetPort(&savedPort);
  SetPortWindowPort(window);
  ZapPort(window);
  SetPort(savedPort);
}

// --- The record's routines ---------------------------------------------------------

void DrawAboutWWIND(WindowRef /*theWindow*/, EventRecord* /*theEvent*/) {}

void HitAboutWWIND(WindowRef /*theWindow*/, Point* /*thePoint*/) {
  Point mouse;
  GetMouse(&mouse);
}

void SaveAboutWWIND(WindowRef /*theWindow*/, Boolean /*as*/) {}

// kill is ignored: closing through the record hides the window, as the close event does.
void CloseAboutWWIND(WindowRef theWindow, Boolean /*kill*/) {
  HideWindow(theWindow);
}

void KeyAboutWWIND(WindowRef /*theWindow*/, EventRecord* /*theEvent*/) {}

Boolean EditAboutWWINDWindow(WindowRef /*theWindow*/, EventRecord* /*theEvent*/,
                             SInt16 /*editAction*/) {
  // Every edit action is reported as not handled.
  return false;
}

// The controls are resized with the window's port current, and the caller's port is restored
// afterwards.
void SizeAboutWWIND(WindowRef theWindow, EventRecord* /*theEvent*/, SInt16 /*how*/) {
  GrafPtr savedPort = nullptr;
  GetPort(&savedPort);
  SetPortWindowPort(theWindow);
  SizeAboutWWINDControls(theWindow);
  SetPort(savedPort);
}

void IdleAboutWWIND(WindowRef /*theWindow*/, Boolean /*front*/) {}

OSErr AEAboutWWIND(WindowRef /*theWindow*/, AppleEvent* /*theEvent*/) {
  return noErr;
}

void GenAboutWWIND(WindowRef theWindow, UInt16 selector, void* /*theData*/) {
  // Only kGeneralClickSelector is handled, as a click without a point; every other selector is
  // ignored.
  if (selector != kGeneralClickSelector) return;
  SetPortWindowPort(theWindow);
  HitAboutWWIND(theWindow, nullptr);
}

void CommandAboutWWIND(WindowRef /*theWindow*/, EventRef /*theEvent*/, void* /*userData*/,
                       HICommand* /*theCommand*/) {}

void SizeAboutWWINDControls(WindowRef /*theWindow*/) {}
void ReArrangeAboutWWControls(WindowRef /*theWindow*/) {}
void DoAboutWWindMenu(short /*which*/) {}
void PrepEditAboutWWIND(WindowRef /*theWindow*/) {}
void SendAboutWWINDBoard(WindowRef /*theWindow*/) {}
