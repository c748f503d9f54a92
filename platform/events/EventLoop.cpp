// The application event loop, mouse tracking and the mouse state. Input comes
// from the current host through one queue, so that a modal loop that takes
// only mouse input leaves everything else in order for the main loop.

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>

#include "events/EventLoopHooks.h"
#include "events/EventTargets.h"
#include "system/ProcessState.h"

namespace {

// How long the main loop waits for input at a time on an interactive host.
constexpr int kLoopWaitMs = 500;

struct LoopState {
  std::deque<HostEvent> fetched;  // taken from the host, not yet handled
  bool quitRequested = false;
  bool coalesce = true;
  // As of the last event handled.
  MousePosition mouse;
  bool buttonDown = false;
  UInt32 modifiers = 0;  // kHostMod... bits

  HostEventDispatcherProc dispatcher = nullptr;
  PresentDrawingProc present = nullptr;
  MouseToPortLocalProc toLocal = nullptr;
};

LoopState& State() {
  return toolbox::ManagerState<LoopState>();
}

bool IsMouseEvent(const HostEvent& event) {
  return event.kind == HostEventKind::mouseDown || event.kind == HostEventKind::mouseUp ||
         event.kind == HostEventKind::mouseMoved;
}

SInt16 ToSInt16(int value) {
  return SInt16(std::clamp(value, -32768, 32767));
}

void NoteHandled(const HostEvent& event) {
  LoopState& state = State();
  if (IsMouseEvent(event)) {
    state.mouse = {event.window, event.local, {ToSInt16(event.global.y), ToSInt16(event.global.x)}};
    state.buttonDown = event.buttonDown;
    state.modifiers = event.modifiers;
  } else if (event.kind == HostEventKind::keyDown) {
    state.modifiers = event.modifiers;
  }
}

void Present() {
  if (State().present) State().present();
}

// Moves what the host has ready into the queue without waiting, up to and
// including the next mouse event.
void FetchReadyThroughMouseEvent() {
  Host* host = GetHost();
  if (!host) return;
  HostEvent event;
  while (host->WaitEvent(&event, 0)) {
    State().fetched.push_back(event);
    if (IsMouseEvent(event)) break;
  }
}

// Waits for one more host event and queues it; false when none can come.
bool FetchOne(int timeoutMs) {
  Host* host = GetHost();
  if (!host) return false;
  HostEvent event;
  if (!host->WaitEvent(&event, timeoutMs)) return false;
  State().fetched.push_back(event);
  return true;
}

std::deque<HostEvent>::iterator FirstMouseEvent() {
  auto& fetched = State().fetched;
  return std::find_if(fetched.begin(), fetched.end(), IsMouseEvent);
}

// The first mouse event already known, fetching what is ready when none is.
const HostEvent* PeekMouseEvent() {
  if (FirstMouseEvent() == State().fetched.end()) FetchReadyThroughMouseEvent();
  auto found = FirstMouseEvent();
  return found == State().fetched.end() ? nullptr : &*found;
}

// Takes the next mouse event, waiting for it; other input stays queued. False
// when no more input can come.
bool TakeMouseEvent(HostEvent* out) {
  for (;;) {
    auto found = FirstMouseEvent();
    if (found != State().fetched.end()) {
      *out = *found;
      State().fetched.erase(found);
      return true;
    }
    // A quit request ends the press: the button may never come up (the
    // display is gone, or a signal came), and the request waits its turn.
    auto& fetched = State().fetched;
    if (std::any_of(fetched.begin(), fetched.end(), [](const HostEvent& event) {
          return event.kind == HostEventKind::quitRequested;
        }))
      return false;
    Host* host = GetHost();
    if (!host) return false;
    if (!FetchOne(host->IsInteractive() ? kLoopWaitMs : 0) && !host->IsInteractive()) {
      return false;
    }
  }
}

Point ToLocal(GrafPtr port, const MousePosition& mouse) {
  return State().toLocal ? State().toLocal(port, mouse) : mouse.global;
}

}  // namespace

UInt32 CarbonModifiers(UInt32 hostModifiers) {
  UInt32 modifiers = 0;
  if (hostModifiers & kHostModShift) modifiers |= shiftKey;
  if (hostModifiers & kHostModCtrl) modifiers |= controlKey;
  if (hostModifiers & kHostModAlt) modifiers |= optionKey;
  if (hostModifiers & kHostModCapsLock) modifiers |= alphaLock;
  return modifiers;
}

// --- hooks --------------------------------------------------------------------

HostEventDispatcherProc SetHostEventDispatcher(HostEventDispatcherProc dispatcher) {
  return std::exchange(State().dispatcher, dispatcher);
}

PresentDrawingProc SetPresentDrawingHook(PresentDrawingProc present) {
  return std::exchange(State().present, present);
}

MouseToPortLocalProc SetMouseToPortLocalHook(MouseToPortLocalProc convert) {
  return std::exchange(State().toLocal, convert);
}

bool TakeHostEvent(HostEvent* event, int timeoutMs) {
  LoopState& state = State();
  if (state.fetched.empty()) {
    Present();
    if (!FetchOne(timeoutMs)) return false;
  }
  HostEvent next = state.fetched.front();
  state.fetched.pop_front();
  NoteHandled(next);
  if (event) *event = next;
  return true;
}

void DispatchHostEvent(const HostEvent& event) {
  if (State().dispatcher && State().dispatcher(event)) return;
  if (event.kind == HostEventKind::quitRequested) {
    HICommand quit{};
    quit.commandID = kHICommandQuit;
    EventRef command = nullptr;
    if (CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, GetCurrentEventTime(),
                    kEventAttributeNone, &command) == noErr) {
      SetEventParameter(command, kEventParamDirectObject, typeHICommand, sizeof quit, &quit);
      SendEventToEventTarget(command, GetApplicationEventTarget());
      ReleaseEvent(command);
    }
  }
}

// --- the loop -------------------------------------------------------------------

void RunApplicationEventLoop() {
  LoopState& state = State();
  while (!state.quitRequested) {
    Host* host = GetHost();
    if (!host) break;
    HostEvent event;
    if (!TakeHostEvent(&event, kLoopWaitMs)) {
      if (!host->IsInteractive()) break;  // the script has run out
      continue;
    }
    DispatchHostEvent(event);
  }
  state.quitRequested = false;
}

void QuitApplicationEventLoop() {
  State().quitRequested = true;
}

// --- the mouse --------------------------------------------------------------------

OSStatus TrackMouseLocation(GrafPtr inPort, Point* outPt, MouseTrackingResult* outResult) {
  if (!outPt || !outResult) return paramErr;
  LoopState& state = State();
  Present();
  HostEvent event;
  if (!TakeMouseEvent(&event)) {
    // No more input can come: the press is over.
    state.buttonDown = false;
    *outPt = ToLocal(inPort, state.mouse);
    *outResult = kMouseTrackingMouseReleased;
    return noErr;
  }
  if (state.coalesce && event.kind == HostEventKind::mouseMoved) {
    for (;;) {
      const HostEvent* next = PeekMouseEvent();
      if (!next || next->kind != HostEventKind::mouseMoved ||
          next->buttonDown != event.buttonDown) {
        break;
      }
      event = *next;
      state.fetched.erase(FirstMouseEvent());
    }
  }
  NoteHandled(event);
  *outPt = ToLocal(inPort, state.mouse);
  switch (event.kind) {
    case HostEventKind::mouseDown:
      *outResult = kMouseTrackingMousePressed;
      break;
    case HostEventKind::mouseUp:
      *outResult = kMouseTrackingMouseReleased;
      break;
    default:
      *outResult = event.buttonDown ? kMouseTrackingMouseDragged : kMouseTrackingMouseMoved;
      break;
  }
  return noErr;
}

OSStatus SetMouseCoalescingEnabled(Boolean inNewState, Boolean* outOldState) {
  if (outOldState) *outOldState = State().coalesce;
  State().coalesce = inNewState;
  return noErr;
}

Boolean IsMouseCoalescingEnabled() {
  return State().coalesce;
}

void GetMouse(Point* mouseLoc) {
  if (mouseLoc) *mouseLoc = ToLocal(nullptr, State().mouse);
}

Boolean Button() {
  const HostEvent* next = PeekMouseEvent();
  return next ? next->buttonDown : State().buttonDown;
}

Boolean StillDown() {
  if (!State().buttonDown) return false;
  const HostEvent* next = PeekMouseEvent();
  return !next || next->kind == HostEventKind::mouseMoved;
}

EventTime GetCurrentEventTime() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

UInt32 GetCurrentKeyModifiers() {
  return CarbonModifiers(State().modifiers);
}
