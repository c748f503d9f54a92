#pragma once
// The Carbon Event Manager's core: events with typed parameters, event
// targets with stacks of handlers, dispatch, the application event loop and
// mouse tracking.
//
// Dispatch. Every target (the application, each window, control and menu) has
// a stack of handlers and may have a containing target (control -> window ->
// application). An event sent to a target goes to the matching handlers of
// that target, the most recently installed first, then to its standard
// behaviour when InstallStandardEventHandler gave it one, then on to the
// containing target in the same way. A handler that returns
// eventNotHandledErr lets the event go on; any other result ends the
// dispatch and is what the sender gets; a handler may also pass the event on
// itself with CallNextEventHandler and look at the result. When no one
// handles the event the sender gets eventNotHandledErr (-9874). The
// application target's standard behaviour serves the quit command
// (kHICommandQuit) by ending the event loop.
//
// Input. The loop takes input from the current host (toolbox/Host.h) and
// hands it to the dispatcher that the window manager registers, which turns
// it into window, mouse, keyboard, control and menu events. Without one the
// loop serves only quit requests.
//
// Left out: event queues for posting (PostEventToQueue), timers, hot keys,
// Apple events, text input methods, tracking areas.

#include "toolbox/AEDataModel.h"
#include "toolbox/Types.h"

// --- References ------------------------------------------------------------

struct OpaqueEventRef;
struct OpaqueEventTargetRef;
struct OpaqueEventHandlerRef;
struct OpaqueEventHandlerCallRef;
using EventRef = OpaqueEventRef*;
using EventTargetRef = OpaqueEventTargetRef*;
using EventHandlerRef = OpaqueEventHandlerRef*;
using EventHandlerCallRef = OpaqueEventHandlerCallRef*;

// Objects of other managers that events carry; those managers define them.
struct OpaqueWindowPtr;
struct OpaqueControlRef;
struct OpaqueMenuRef;
struct CGrafPort;
struct CFAllocatorObject;
using WindowRef = OpaqueWindowPtr*;
using WindowPtr = WindowRef;
using ControlRef = OpaqueControlRef*;
using ControlHandle = ControlRef;
using MenuRef = OpaqueMenuRef*;
using MenuHandle = MenuRef;
using GrafPtr = CGrafPort*;
using CFAllocatorRef = const CFAllocatorObject*;

using EventTime = double;  // seconds
using EventTimeout = EventTime;
using EventAttributes = UInt32;
using EventParamName = OSType;
using EventParamType = OSType;
using EventMouseButton = UInt16;
using MouseTrackingResult = UInt16;
using MenuItemIndex = UInt16;
using MenuCommand = UInt32;

inline constexpr EventTime kEventDurationForever = -1.0;
inline constexpr EventTime kEventDurationNoWait = 0.0;

enum : EventAttributes { kEventAttributeNone = 0, kEventAttributeUserEvent = 1 };

struct EventTypeSpec {
  UInt32 eventClass;
  UInt32 eventKind;
};

// The number of entries of an EventTypeSpec array.
template <std::size_t N>
constexpr ItemCount GetEventTypeCount(const EventTypeSpec (&)[N]) {
  return N;
}

using EventHandlerProcPtr = OSStatus (*)(EventHandlerCallRef inHandlerCallRef, EventRef inEvent,
                                         void* inUserData);
using EventHandlerUPP = EventHandlerProcPtr;

// A menu command: what the direct object of a command event holds (type
// typeHICommand). Packed to 2 bytes as the toolbox lays it out; with 8-byte
// references that is 18 bytes (14 where references take 4).
#pragma pack(push, 2)
struct HICommand {
  UInt32 attributes;
  UInt32 commandID;
  struct {
    MenuRef menuRef;
    MenuItemIndex menuItemIndex;
  } menu;
};
#pragma pack(pop)
static_assert(sizeof(HICommand) == 8 + sizeof(MenuRef) + 2, "HICommand is packed to 2 bytes");

// --- Status codes (besides eventNotHandledErr and eventParameterNotFoundErr
// in toolbox/Types.h, and errAECoercionFail, a parameter that cannot be given
// as the type asked for, in toolbox/AEDataModel.h) --------------------------

enum : OSStatus {
  eventLoopQuitErr = -9876,
};

// --- Event classes and kinds ----------------------------------------------

enum : UInt32 {
  kEventClassMouse = 'mous',
  kEventClassKeyboard = 'keyb',
  kEventClassApplication = 'appl',
  kEventClassCommand = 'cmds',
  kEventClassWindow = 'wind',
  kEventClassControl = 'cntl',
  kEventClassMenu = 'menu',
};

enum : UInt32 {
  kEventMouseDown = 1,
  kEventMouseUp = 2,
  kEventMouseMoved = 5,
  kEventMouseDragged = 6,
};

enum : UInt32 {
  kEventRawKeyDown = 1,
  kEventRawKeyRepeat = 2,
  kEventRawKeyUp = 3,
  kEventRawKeyModifiersChanged = 4,
};

enum : UInt32 {
  kEventAppActivated = 1,
  kEventAppDeactivated = 2,
  kEventAppQuit = 3,
};

enum : UInt32 {
  kEventCommandProcess = 1,
  kEventCommandUpdateStatus = 2,
};

enum : UInt32 {
  kEventWindowUpdate = 1,
  kEventWindowDrawContent = 2,
  kEventWindowActivated = 5,
  kEventWindowDeactivated = 6,
  kEventWindowShown = 24,
  kEventWindowHidden = 25,
  kEventWindowBoundsChanging = 26,
  kEventWindowBoundsChanged = 27,
  kEventWindowClickDragRgn = 32,
  kEventWindowClickResizeRgn = 33,
  kEventWindowClickCloseRgn = 35,
  kEventWindowClickZoomRgn = 36,
  kEventWindowClickContentRgn = 37,
  kEventWindowClose = 72,
  kEventWindowClosed = 73,
  kEventWindowHandleContentClick = 85,
};

enum : UInt32 {
  kEventControlHit = 1,
  kEventControlDraw = 4,
  kEventControlClick = 13,
};

// Attribute bits of kEventWindowBoundsChanged (parameter kEventParamAttributes).
enum : UInt32 {
  kWindowBoundsChangeUserDrag = 1u << 0,
  kWindowBoundsChangeUserResize = 1u << 1,
  kWindowBoundsChangeSizeChanged = 1u << 2,
  kWindowBoundsChangeOriginChanged = 1u << 3,
  kWindowBoundsChangeZoom = 1u << 4,
};

// --- Parameter names and types ---------------------------------------------

enum : EventParamName {
  kEventParamDirectObject = '----',
  kEventParamMouseLocation = 'mloc',  // typeQDPoint, global
  kEventParamWindowMouseLocation = 'wmou',
  kEventParamMouseButton = 'mbtn',   // typeMouseButton
  kEventParamClickCount = 'ccnt',    // typeUInt32
  kEventParamKeyModifiers = 'kmod',  // typeUInt32
  kEventParamMouseChord = 'chor',    // typeUInt32
  kEventParamKeyCode = 'kcod',       // typeUInt32
  kEventParamKeyMacCharCodes = 'kchr',
  kEventParamKeyUnicodes = 'kuni',
  kEventParamAttributes = 'attr',  // typeUInt32
  kEventParamCurrentBounds = 'crct',
  kEventParamPreviousBounds = 'prct',
  kEventParamOriginalBounds = 'orct',
  kEventParamWindowRef = 'wind',
  kEventParamWindowPartCode = 'wpar',
  kEventParamControlRef = 'ctrl',
  kEventParamControlPart = 'cprt',
  kEventParamMenuRef = 'menu',
};

// typeWildCard and typeChar are in toolbox/AEDataModel.h.
enum : EventParamType {
  typeHICommand = 'hcmd',
  typeQDPoint = 'QDpt',
  typeQDRectangle = 'qdrt',
  typeHIPoint = 'hipt',  // two doubles, x then y
  typeSInt16 = 'shor',
  typeUInt16 = 'ushr',
  typeSInt32 = 'long',
  typeUInt32 = 'magn',
  typeBoolean = 'bool',
  typeUnicodeText = 'utxt',
  typeWindowRef = 'wind',
  typeControlRef = 'ctrl',
  typeMenuRef = 'menu',
  typeEventTargetRef = 'etrg',
  typeMouseButton = 'mbtn',
  typeWindowPartCode = 'wpar',
  typeControlPartCode = 'cprt',
};

// --- Commands, mouse and modifiers -----------------------------------------

enum : UInt32 {
  kHICommandOK = 'ok  ',
  kHICommandCancel = 'not!',
  kHICommandQuit = 'quit',
  kHICommandAbout = 'abou',
  kHICommandNew = 'new ',
  kHICommandOpen = 'open',
  kHICommandClose = 'clos',
};

enum : EventMouseButton {
  kEventMouseButtonPrimary = 1,
  kEventMouseButtonSecondary = 2,
  kEventMouseButtonTertiary = 3,
};

enum : MouseTrackingResult {
  kMouseTrackingMouseDown = 1,
  kMouseTrackingMouseUp = 2,
  kMouseTrackingMouseDragged = 5,
  kMouseTrackingMouseMoved = 9,
  kMouseTrackingMousePressed = kMouseTrackingMouseDown,
  kMouseTrackingMouseReleased = kMouseTrackingMouseUp,
};

// Modifier bits of GetCurrentKeyModifiers and kEventParamKeyModifiers. Ctrl
// is controlKey; menus take Ctrl as their command key on this system.
enum : UInt32 {
  cmdKey = 0x0100,
  shiftKey = 0x0200,
  alphaLock = 0x0400,
  optionKey = 0x0800,
  controlKey = 0x1000,
};

// --- Events -------------------------------------------------------------------

// Makes an event with one reference (the allocator must be null). paramErr
// for a null outEvent.
OSStatus CreateEvent(CFAllocatorRef inAllocator, UInt32 inClassID, UInt32 inKind, EventTime inWhen,
                     EventAttributes inAttributes, EventRef* outEvent);

// Adds a reference and returns the event; ReleaseEvent drops one and frees
// the event with the last. Null is ignored.
EventRef RetainEvent(EventRef inEvent);
void ReleaseEvent(EventRef inEvent);

// The event's class, kind and time (0 for null).
UInt32 GetEventClass(EventRef inEvent);
UInt32 GetEventKind(EventRef inEvent);
EventTime GetEventTime(EventRef inEvent);

// Stores `inSize` bytes as the parameter `inName` of type `inType`,
// replacing any earlier value. paramErr for a null event, or null data with a
// size.
OSStatus SetEventParameter(EventRef inEvent, EventParamName inName, EventParamType inType,
                           ByteCount inSize, const void* inPtr);

// Copies the parameter, as inDesiredType (typeWildCard: as stored), into a
// buffer of inBufferSize bytes; outActualType, outActualSize and outData may
// be null. eventParameterNotFoundErr when absent, errAECoercionFail when it
// cannot be given as that type, paramErr (nothing written) when the buffer is
// too small. Coercions: typeQDPoint <-> typeHIPoint, and among typeSInt16,
// typeUInt16, typeSInt32 and typeUInt32 when the value fits.
OSStatus GetEventParameter(EventRef inEvent, EventParamName inName, EventParamType inDesiredType,
                           EventParamType* outActualType, ByteCount inBufferSize,
                           ByteCount* outActualSize, void* outData);

// --- Targets and handlers -------------------------------------------------

// The application's target, the top of every chain of containing targets.
EventTargetRef GetApplicationEventTarget();

// The target that user input such as menu commands goes to: the focused
// window's when the window manager has set one, else the application's.
EventTargetRef GetUserFocusEventTarget();

// Each window, control and menu's target; defined by the window, control and
// menu managers.
EventTargetRef GetWindowEventTarget(WindowRef inWindow);
EventTargetRef GetControlEventTarget(ControlRef inControl);
EventTargetRef GetMenuEventTarget(MenuRef inMenu);

// A procedure is its own universal procedure pointer on this system.
inline EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr userRoutine) {
  return userRoutine;
}
// Nothing to free: the procedure is its own UPP.
inline void DisposeEventHandlerUPP(EventHandlerUPP) {}

// Pushes a handler for the `inNumTypes` event types onto the target's stack;
// it runs before every handler installed earlier. paramErr for a null or
// disposed target, a null handler, or types missing.
OSStatus InstallEventHandler(EventTargetRef inTarget, EventHandlerUPP inHandler,
                             ItemCount inNumTypes, const EventTypeSpec* inList, void* inUserData,
                             EventHandlerRef* outRef);

// InstallEventHandler on the application's target.
inline OSStatus InstallApplicationEventHandler(EventHandlerUPP inHandler, ItemCount inNumTypes,
                                               const EventTypeSpec* inList, void* inUserData,
                                               EventHandlerRef* outRef) {
  return InstallEventHandler(GetApplicationEventTarget(), inHandler, inNumTypes, inList, inUserData,
                             outRef);
}
// InstallEventHandler on the window's target; paramErr for a bad window.
inline OSStatus InstallWindowEventHandler(WindowRef inWindow, EventHandlerUPP inHandler,
                                          ItemCount inNumTypes, const EventTypeSpec* inList,
                                          void* inUserData, EventHandlerRef* outRef) {
  return InstallEventHandler(GetWindowEventTarget(inWindow), inHandler, inNumTypes, inList,
                             inUserData, outRef);
}
// InstallEventHandler on the control's target; paramErr for a bad control.
inline OSStatus InstallControlEventHandler(ControlRef inControl, EventHandlerUPP inHandler,
                                           ItemCount inNumTypes, const EventTypeSpec* inList,
                                           void* inUserData, EventHandlerRef* outRef) {
  return InstallEventHandler(GetControlEventTarget(inControl), inHandler, inNumTypes, inList,
                             inUserData, outRef);
}

// Takes the handler off its target's stack; a dispatch under way no longer
// calls it. paramErr for a handler that is not installed.
OSStatus RemoveEventHandler(EventHandlerRef inHandlerRef);

// Adds event types to, or takes them from, an installed handler.
OSStatus AddEventTypesToHandler(EventHandlerRef inHandlerRef, ItemCount inNumTypes,
                                const EventTypeSpec* inList);
OSStatus RemoveEventTypesFromHandler(EventHandlerRef inHandlerRef, ItemCount inNumTypes,
                                     const EventTypeSpec* inList);

// Gives the target the standard behaviour its manager defines (windows:
// dragging, resizing, the close box, activation). paramErr for a bad target.
OSStatus InstallStandardEventHandler(EventTargetRef inTarget);

// Passes the event to the handlers after the calling one (see Dispatch
// above) and returns what they give; eventNotHandledErr when none is left.
OSStatus CallNextEventHandler(EventHandlerCallRef inCallRef, EventRef inEvent);

// Dispatches the event to the target; the final status, eventNotHandledErr
// when no one handled it, paramErr for a null event or a bad target.
OSStatus SendEventToEventTarget(EventRef inEvent, EventTargetRef inTarget);

// Sends a process-command event carrying `inCommand` to the user focus target
// and returns the status.
OSStatus ProcessHICommand(const HICommand* inCommand);

// --- The loop and the mouse ---------------------------------------------------

// Takes host input and dispatches it until QuitApplicationEventLoop (or the
// quit command) ends the loop; on a scripted host also when the script runs
// out. Returns at once when no host is installed.
void RunApplicationEventLoop();
void QuitApplicationEventLoop();

// Waits until the mouse moves or its button changes and gives the position
// in the local coordinates of `inPort` (null: the current port) with what
// happened. When no more input can come (a scripted host at the end of its
// script, or no host) it reports the button released where the mouse last
// was. Whatever was drawn is presented before waiting. paramErr for null
// outputs.
OSStatus TrackMouseLocation(GrafPtr inPort, Point* outPt, MouseTrackingResult* outResult);

// With coalescing on (the default) a run of mouse moves waiting to be read
// comes out as its last move. outOldState may be null.
OSStatus SetMouseCoalescingEnabled(Boolean inNewState, Boolean* outOldState);
Boolean IsMouseCoalescingEnabled();

// The mouse position in the current port's local coordinates, as of the
// input handled last.
void GetMouse(Point* mouseLoc);
// Whether the primary button is down; StillDown: down and not released (or
// pressed again) since the input handled last.
Boolean Button();
// True while the button stays down: no release or new press is waiting.
Boolean StillDown();

// Seconds on a clock that runs steadily from the machine's start.
EventTime GetCurrentEventTime();
// The modifier keys held, as of the input handled last (cmdKey ... bits).
UInt32 GetCurrentKeyModifiers();
