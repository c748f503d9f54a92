// Event targets, their handler stacks, and dispatch along the chain of
// containing targets.

#include <algorithm>
#include <cassert>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "events/EventTargets.h"
#include "system/ProcessState.h"

// This record is held by shared_ptr both in its target's stack and in the registry map. The map is
// keyed by its raw pointer, which is also the EventHandlerRef given to callers. `removed` lets a
// dispatch that already holds the record skip it.
struct OpaqueEventHandlerRef {
  EventTargetRef target = nullptr;
  EventHandlerUPP proc = nullptr;
  void* userData = nullptr;
  std::vector<EventTypeSpec> types;
  bool removed = false;

  // An event matches only when both class and kind equal one listed type.
  bool Wants(UInt32 eventClass, UInt32 kind) const {
    return std::any_of(types.begin(), types.end(), [&](const EventTypeSpec& type) {
      return type.eventClass == eventClass && type.eventKind == kind;
    });
  }
};

// The standard behaviour runs only when `standard` is set and `standardInstalled` is true. The two
// calls that set these may therefore come in either order.
struct OpaqueEventTargetRef {
  EventTargetRef parent = nullptr;
  void* owner = nullptr;
  // Oldest first; dispatch walks it from the back.
  std::vector<std::shared_ptr<OpaqueEventHandlerRef>> handlers;
  EventHandlerUPP standard = nullptr;
  void* standardUserData = nullptr;
  bool standardInstalled = false;
};

// One dispatch under way: the handlers the event meets, in order. Handlers
// are held so that one removed during the dispatch stays valid (and is
// skipped).
struct OpaqueEventHandlerCallRef {
  struct Step {
    // Standard behaviours have no record, so the removed check never skips them.
    std::shared_ptr<OpaqueEventHandlerRef> handler;  // null for a standard behaviour
    EventHandlerUPP proc;
    void* userData;
  };
  std::vector<Step> steps;
  // This index is shared by RunSteps and every nested CallNextEventHandler. Steps a handler passes
  // on through that call are used up and are not run again by the outer loop.
  size_t next = 0;
};

namespace {

// Deeper than this, a handler that sends events is sending them in a circle.
constexpr int kMaxDispatchDepth = 64;

// `targets` lets IsValidEventTarget reject pointers that are not live targets. `handlers` owns
// each handler record by its handle, and `depth` counts nested sends. The destructor frees every
// remaining target, including the application's.
struct Registry {
  std::unordered_set<EventTargetRef> targets;
  std::unordered_map<EventHandlerRef, std::shared_ptr<OpaqueEventHandlerRef>> handlers;
  EventTargetRef application = nullptr;
  EventTargetRef focus = nullptr;
  int depth = 0;

  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;
  ~Registry() {
    for (EventTargetRef target : targets) delete target;
  }
};

Registry& TheRegistry() {
  return toolbox::ManagerState<Registry>();
}

// Handles only the process-command event whose direct object is the quit command. Any other event,
// or a missing parameter, returns eventNotHandledErr so it passes on.
OSStatus ApplicationStandardHandler(EventHandlerCallRef, EventRef event, void*) {
  if (GetEventClass(event) != kEventClassCommand || GetEventKind(event) != kEventCommandProcess) {
    return eventNotHandledErr;
  }
  HICommand command{};
  if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command,
                        nullptr, &command) != noErr) {
    return eventNotHandledErr;
  }
  if (command.commandID != kHICommandQuit) return eventNotHandledErr;
  QuitApplicationEventLoop();
  return noErr;
}

// `next` is advanced before the handler runs, so a CallNextEventHandler from inside it starts at
// the following step. The loop stops at the first status other than eventNotHandledErr.
OSStatus RunSteps(EventHandlerCallRef callRef, EventRef event) {
  while (callRef->next < callRef->steps.size()) {
    const OpaqueEventHandlerCallRef::Step step = callRef->steps[callRef->next++];
    if (step.handler && step.handler->removed) continue;
    OSStatus status = step.proc(callRef, event, step.userData);
    if (status != eventNotHandledErr) return status;
  }
  return eventNotHandledErr;
}

}  // namespace

bool IsValidEventTarget(EventTargetRef target) {
  return target && TheRegistry().targets.count(target) != 0;
}

// The application target is created on first use with the quit behaviour installed.
// DisposeEventTarget refuses it, so it lasts until the registry is destroyed.
EventTargetRef GetApplicationEventTarget() {
  Registry& registry = TheRegistry();
  if (!registry.application) {
    registry.application = new OpaqueEventTargetRef;
    registry.application->standard = ApplicationStandardHandler;
    registry.application->standardInstalled = true;
    registry.targets.insert(registry.application);
  }
  return registry.application;
}

EventTargetRef GetUserFocusEventTarget() {
  Registry& registry = TheRegistry();
  return registry.focus ? registry.focus : GetApplicationEventTarget();
}

void SetUserFocusEventTarget(EventTargetRef target) {
  // An unknown target clears the focus instead of being stored.
  TheRegistry().focus = IsValidEventTarget(target) ? target : nullptr;
}

EventTargetRef NewEventTarget(EventTargetRef parent, void* owner) {
  auto* target = new OpaqueEventTargetRef;
  // An invalid parent yields a target with no container instead of an error.
  target->parent = IsValidEventTarget(parent) ? parent : nullptr;
  target->owner = owner;
  TheRegistry().targets.insert(target);
  return target;
}

// Handlers are marked removed so that a dispatch in progress skips them. Contained targets move up
// one level: disposing window W in control C → W → application leaves C directly under the
// application.
void DisposeEventTarget(EventTargetRef target) {
  Registry& registry = TheRegistry();
  if (!IsValidEventTarget(target) || target == registry.application) return;
  for (auto& handler : target->handlers) {
    handler->removed = true;
    registry.handlers.erase(handler.get());
  }
  for (EventTargetRef other : registry.targets) {
    if (other->parent == target) other->parent = target->parent;
  }
  if (registry.focus == target) registry.focus = nullptr;
  registry.targets.erase(target);
  delete target;
}

EventTargetRef GetEventTargetParent(EventTargetRef target) {
  return IsValidEventTarget(target) ? target->parent : nullptr;
}

void* GetEventTargetOwner(EventTargetRef target) {
  return IsValidEventTarget(target) ? target->owner : nullptr;
}

bool SetEventTargetParent(EventTargetRef target, EventTargetRef parent) {
  if (!IsValidEventTarget(target) || (parent && !IsValidEventTarget(parent))) return false;
  // The walk goes up from the proposed container. If it meets `target`, the move would form a
  // loop: when W contains C, SetEventTargetParent(W, C) finds W above C and fails. A null parent
  // detaches the target.
  for (EventTargetRef up = parent; up; up = up->parent) {
    if (up == target) return false;
  }
  target->parent = parent;
  return true;
}

void SetEventTargetStandardHandler(EventTargetRef target, EventHandlerUPP standard,
                                   void* userData) {
  if (!IsValidEventTarget(target)) return;
  target->standard = standard;
  target->standardUserData = userData;
}

OSStatus InstallStandardEventHandler(EventTargetRef inTarget) {
  if (!IsValidEventTarget(inTarget)) return paramErr;
  inTarget->standardInstalled = true;
  return noErr;
}

// The new handler goes at the back, so dispatch meets it before older ones on the same target.
// With zero types it receives nothing until AddEventTypesToHandler adds some.
OSStatus InstallEventHandler(EventTargetRef inTarget, EventHandlerUPP inHandler,
                             ItemCount inNumTypes, const EventTypeSpec* inList, void* inUserData,
                             EventHandlerRef* outRef) {
  if (!IsValidEventTarget(inTarget) || !inHandler || (inNumTypes > 0 && !inList)) {
    return paramErr;
  }
  auto handler = std::make_shared<OpaqueEventHandlerRef>();
  handler->target = inTarget;
  handler->proc = inHandler;
  handler->userData = inUserData;
  handler->types.assign(inList, inList + inNumTypes);
  inTarget->handlers.push_back(handler);
  TheRegistry().handlers.emplace(handler.get(), handler);
  if (outRef) *outRef = handler.get();
  return noErr;
}

OSStatus RemoveEventHandler(EventHandlerRef inHandlerRef) {
  Registry& registry = TheRegistry();
  auto found = registry.handlers.find(inHandlerRef);
  // A ref already removed, or from a disposed target, is not in the map and gives paramErr without
  // being dereferenced.
  if (found == registry.handlers.end()) return paramErr;
  std::shared_ptr<OpaqueEventHandlerRef> handler = found->second;
  registry.handlers.erase(found);
  handler->removed = true;
  auto& stack = handler->target->handlers;
  // Dropping the record from the stack does not free it while a dispatch's steps still hold it.
  stack.erase(std::remove(stack.begin(), stack.end(), handler), stack.end());
  return noErr;
}

OSStatus AddEventTypesToHandler(EventHandlerRef inHandlerRef, ItemCount inNumTypes,
                                const EventTypeSpec* inList) {
  // The registry is checked before `inHandlerRef` is dereferenced. Types the handler already wants
  // are not added twice.
  if (!TheRegistry().handlers.count(inHandlerRef) || (inNumTypes > 0 && !inList)) return paramErr;
  for (ItemCount i = 0; i < inNumTypes; ++i) {
    if (!inHandlerRef->Wants(inList[i].eventClass, inList[i].eventKind)) {
      inHandlerRef->types.push_back(inList[i]);
    }
  }
  return noErr;
}

OSStatus RemoveEventTypesFromHandler(EventHandlerRef inHandlerRef, ItemCount inNumTypes,
                                     const EventTypeSpec* inList) {
  if (!TheRegistry().handlers.count(inHandlerRef) || (inNumTypes > 0 && !inList)) return paramErr;
  auto& types = inHandlerRef->types;
  for (ItemCount i = 0; i < inNumTypes; ++i) {
    // Every copy of each listed type is removed; types that are not present are ignored.
    types.erase(std::remove_if(types.begin(), types.end(),
                               [&](const EventTypeSpec& type) {
                                 return type.eventClass == inList[i].eventClass &&
                                        type.eventKind == inList[i].eventKind;
                               }),
                types.end());
  }
  return noErr;
}

OSStatus CallNextEventHandler(EventHandlerCallRef inCallRef, EventRef inEvent) {
  if (!inCallRef || !inEvent) return paramErr;
  return RunSteps(inCallRef, inEvent);
}

// Steps are collected before any handler runs: for each target from inTarget up through its
// containers, its matching handlers newest first, then its standard behaviour. For control C in
// window W, that is C's handlers, C's standard, W's, then the application's. Handlers installed
// during the send do not see this event.
OSStatus SendEventToEventTarget(EventRef inEvent, EventTargetRef inTarget) {
  Registry& registry = TheRegistry();
  if (!inEvent || !IsValidEventTarget(inTarget)) return paramErr;
  // A nested send past 64 levels fails with eventInternalErr instead of recursing further.
  if (registry.depth >= kMaxDispatchDepth) return eventInternalErr;

  UInt32 eventClass = GetEventClass(inEvent);
  UInt32 kind = GetEventKind(inEvent);
  OpaqueEventHandlerCallRef call;
  for (EventTargetRef target = inTarget; target; target = target->parent) {
    for (auto handler = target->handlers.rbegin(); handler != target->handlers.rend(); ++handler) {
      if ((*handler)->Wants(eventClass, kind)) {
        call.steps.push_back({*handler, (*handler)->proc, (*handler)->userData});
      }
    }
    if (target->standardInstalled && target->standard) {
      call.steps.push_back({nullptr, target->standard, target->standardUserData});
    }
  }

  ++registry.depth;
  OSStatus status = RunSteps(&call, inEvent);
  --registry.depth;
  return status;
}

// Wraps the command in a process-command event and sends it to the focus target, or to the
// application when there is none. A quit command left unhandled below reaches the application's
// standard behaviour and ends the loop. The event is released whatever the send returns.
OSStatus ProcessHICommand(const HICommand* inCommand) {
  if (!inCommand) return paramErr;
  EventRef event = nullptr;
  OSStatus status = CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess,
                                GetCurrentEventTime(), kEventAttributeUserEvent, &event);
  if (status != noErr) return status;
  SetEventParameter(event, kEventParamDirectObject, typeHICommand, sizeof *inCommand, inCommand);
  status = SendEventToEventTarget(event, GetUserFocusEventTarget());
  ReleaseEvent(event);
  return status;
}
