/*
 * Tests event dispatch through three nested targets: a control target inside a window target
 * inside the application target. Recording handlers write their names to a shared trace, then pass
 * on, handle, fail or decline. Each test compares the trace and the returned status with the
 * expected order. Within a target the newest handler runs first, then the target's standard
 * handler if one is installed, then the container; the first status other than eventNotHandledErr
 * ends the chain. Further tests cover type filtering, removal during dispatch, bad arguments,
 * target disposal, the quit command and the focus target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/EventLoopHooks.h"
#include "events/EventTargets.h"
#include "host/HeadlessHost.h"
#include "toolbox/CarbonEvents.h"
#include "toolbox/ToolboxTesting.h"

namespace {

constexpr UInt32 kTestClass = 'test';
constexpr UInt32 kTestKind = 1;
const EventTypeSpec kTestType[] = {{kTestClass, kTestKind}};
const EventTypeSpec kCommandType[] = {{kEventClassCommand, kEventCommandProcess}};

// What a recording handler does after writing its name down.
enum class Then { passOn, handle, fail, decline };

struct Recorder {
  std::string name;
  std::vector<std::string>* trace;
  Then then = Then::passOn;
};

// Shared by every recording handler; userData must point at a Recorder that outlives the handler.
OSStatus Record(EventHandlerCallRef call, EventRef event, void* userData) {
  auto* recorder = static_cast<Recorder*>(userData);
  recorder->trace->push_back(recorder->name);
  switch (recorder->then) {
    case Then::passOn:
      // Hands the event on and returns whatever the rest of the chain answers, so passOn leaves
      // the outcome to later handlers.
      return CallNextEventHandler(call, event);
    case Then::handle:
      return noErr;
    case Then::fail:
      return paramErr;
    case Then::decline:
      return eventNotHandledErr;
  }
  // Reached only if then holds a value outside the enum.
  return eventNotHandledErr;
}

// A control inside a window inside the application; every handler installed
// and target made is taken away again at the end.
class Dispatch : public testing::Test {
 protected:
  void SetUp() override {
    ResetToolboxForTesting();
    HeadlessHost::Install();
    // The window's parent is the application target and the control's parent is the window.
    window = NewEventTarget(GetApplicationEventTarget(), nullptr);
    control = NewEventTarget(window, nullptr);
  }
  void TearDown() override {
    // Handlers are removed before the targets go, and the control is disposed before its
    // container.
    for (EventHandlerRef handler : installed) RemoveEventHandler(handler);
    DisposeEventTarget(control);
    DisposeEventTarget(window);
    ResetToolboxForTesting();
  }

  Recorder* Install(EventTargetRef target, const std::string& name, Then then = Then::passOn,
                    const EventTypeSpec* types = kTestType, ItemCount count = 1) {
    // Each Recorder lives in its own unique_ptr, so the pointer given to the handler stays valid
    // when the vector grows.
    recorders.push_back(std::make_unique<Recorder>(Recorder{name, &trace, then}));
    EventHandlerRef handler = nullptr;
    EXPECT_EQ(InstallEventHandler(target, NewEventHandlerUPP(Record), count, types,
                                  recorders.back().get(), &handler),
              noErr);
    // Kept so TearDown removes it; a test that removes a handler itself must drop it from this
    // list.
    installed.push_back(handler);
    return recorders.back().get();
  }

  OSStatus Send(EventTargetRef target, UInt32 eventClass = kTestClass, UInt32 kind = kTestKind) {
    EventRef event = nullptr;
    // A fresh event for each send, released afterwards; the status returned is the dispatch
    // chain's final answer.
    CreateEvent(nullptr, eventClass, kind, 0, 0, &event);
    OSStatus status = SendEventToEventTarget(event, target);
    ReleaseEvent(event);
    return status;
  }

  EventTargetRef window = nullptr;
  EventTargetRef control = nullptr;
  std::vector<std::string> trace;
  std::vector<std::unique_ptr<Recorder>> recorders;
  std::vector<EventHandlerRef> installed;
};

TEST_F(Dispatch, GoesNewestFirstThenToTheContainersThenToTheStandardBehaviour) {
  Install(control, "control 1");
  Install(control, "control 2");
  Install(window, "window");
  Install(GetApplicationEventTarget(), "application");
  Recorder windowStandard{"window standard", &trace, Then::passOn};
  // Attached to the window target, but it does not run until InstallStandardEventHandler turns it
  // on.
  SetEventTargetStandardHandler(window, Record, &windowStandard);

  EXPECT_EQ(Send(control), eventNotHandledErr);
  // The newest handler on a target runs first, then each container outward.
  EXPECT_EQ(trace, (std::vector<std::string>{"control 2", "control 1", "window", "application"}))
      << "a standard behaviour runs only once installed";

  trace.clear();
  ASSERT_EQ(InstallStandardEventHandler(window), noErr);
  EXPECT_EQ(Send(control), eventNotHandledErr);
  // The standard behaviour runs after the window's own handlers and before the application's.
  EXPECT_EQ(trace, (std::vector<std::string>{"control 2", "control 1", "window", "window standard",
                                             "application"}));
}

TEST_F(Dispatch, TheFirstAnswerOtherThanNotHandledEndsTheChain) {
  struct Case {
    Then middle;
    OSStatus status;
    std::vector<std::string> trace;
  };
  // passOn and decline both let dispatch reach the application; handle and fail stop at the
  // window, and their status is returned unchanged.
  const Case cases[] = {
      {Then::passOn, eventNotHandledErr, {"control", "window", "application"}},
      {Then::handle, noErr, {"control", "window"}},
      {Then::fail, paramErr, {"control", "window"}},
      // Declining without calling on lets the dispatcher go on by itself.
      {Then::decline, eventNotHandledErr, {"control", "window", "application"}},
  };
  Install(control, "control");
  Recorder* middle = Install(window, "window");
  Install(GetApplicationEventTarget(), "application");
  for (const Case& c : cases) {
    trace.clear();
    // Changes the window handler's behaviour in place, since the handler holds a pointer to this
    // Recorder.
    middle->then = c.middle;
    EXPECT_EQ(Send(control), c.status);
    EXPECT_EQ(trace, c.trace);
  }
}

TEST_F(Dispatch, HandlersSeeOnlyTheirEventTypesAndCanGainMore) {
  const EventTypeSpec other[] = {{kTestClass, 2}};
  Install(window, "kind 2 only", Then::handle, other, 1);
  // The handler listens only for kind 2, so a kind 1 event passes it with no trace entry.
  EXPECT_EQ(Send(window), eventNotHandledErr);
  EXPECT_TRUE(trace.empty());

  // After kind 1 is added, the same handler sees the event, and its handle answer gives noErr.
  ASSERT_EQ(AddEventTypesToHandler(installed.back(), 1, kTestType), noErr);
  EXPECT_EQ(Send(window), noErr);
  EXPECT_EQ(trace, (std::vector<std::string>{"kind 2 only"}));

  ASSERT_EQ(RemoveEventTypesFromHandler(installed.back(), 1, kTestType), noErr);
  trace.clear();
  EXPECT_EQ(Send(window), eventNotHandledErr);
  EXPECT_TRUE(trace.empty());
}

TEST_F(Dispatch, RemovedHandlersAreNotCalledEvenDuringADispatch) {
  Install(window, "older");
  Install(window, "newer");
  ASSERT_EQ(RemoveEventHandler(installed[1]), noErr);
  // A second removal of the same handler reference returns paramErr.
  EXPECT_EQ(RemoveEventHandler(installed[1]), paramErr) << "removing twice is refused";
  // Already removed, so TearDown must not try again.
  installed.pop_back();
  Send(window);
  EXPECT_EQ(trace, (std::vector<std::string>{"older"}));

  // A handler that removes the one below it while the event is on its way.
  struct Remover {
    EventHandlerRef victim;
  };
  auto removeThenPassOn = [](EventHandlerCallRef call, EventRef event, void* data) -> OSStatus {
    // Removes the older handler, which would run next; dispatch must skip it, leaving the trace
    // empty.
    RemoveEventHandler(static_cast<Remover*>(data)->victim);
    return CallNextEventHandler(call, event);
  };
  Remover remover{installed[0]};
  EventHandlerRef removing = nullptr;
  // The captureless lambda converts to a plain handler function pointer.
  InstallEventHandler(window, removeThenPassOn, 1, kTestType, &remover, &removing);
  // The older handler is already gone, so only the new one is left for TearDown.
  installed = {removing};
  trace.clear();
  EXPECT_EQ(Send(window), eventNotHandledErr);
  EXPECT_TRUE(trace.empty());
}

TEST_F(Dispatch, RefusesBadTargetsAndHandlers) {
  EventTargetRef gone = NewEventTarget(nullptr, nullptr);
  DisposeEventTarget(gone);
  EXPECT_EQ(InstallEventHandler(gone, Record, 1, kTestType, nullptr, nullptr), paramErr);
  EXPECT_EQ(InstallEventHandler(window, nullptr, 1, kTestType, nullptr, nullptr), paramErr);
  EXPECT_EQ(InstallEventHandler(window, Record, 1, nullptr, nullptr, nullptr), paramErr);
  EXPECT_EQ(Send(gone), paramErr);
  EXPECT_EQ(InstallStandardEventHandler(gone), paramErr);
  // control's parent is window, so making control the parent of window would form a loop; the call
  // refuses it.
  EXPECT_FALSE(SetEventTargetParent(window, control)) << "a target cannot contain its container";
}

TEST_F(Dispatch, DisposingATargetHandsItsContentsToItsContainer) {
  Install(control, "control");
  Install(GetApplicationEventTarget(), "application");
  // The control target survives and is re-parented to the application target.
  DisposeEventTarget(window);
  // Cleared because this target is already disposed.
  window = nullptr;
  EXPECT_EQ(GetEventTargetParent(control), GetApplicationEventTarget());
  Send(control);
  EXPECT_EQ(trace, (std::vector<std::string>{"control", "application"}));
}

TEST_F(Dispatch, TheQuitCommandEndsTheLoopAndOtherCommandsComeBackUnhandled) {
  Install(GetApplicationEventTarget(), "command handler", Then::passOn, kCommandType, 1);
  HICommand unknown{};
  unknown.commandID = 'zzzz';
  // The command handler records and passes on, and nothing else handles 'zzzz', so the command
  // comes back unhandled.
  EXPECT_EQ(ProcessHICommand(&unknown), eventNotHandledErr);

  // The loop takes the quit request, the quit command ends it, and the
  // click after it is left for later.
  HeadlessHost& host = *HeadlessHost::Current();
  host.PushQuit();
  // Queued after the quit so the test can see that the loop stops before reaching it.
  host.PushMouseDown(kNoHostWindow, {1, 1});
  RunApplicationEventLoop();
  EXPECT_EQ(host.PendingEventCount(), 1u);
  // One entry for the unknown command, and one for the quit command the loop sent.
  EXPECT_EQ(trace, (std::vector<std::string>{"command handler", "command handler"}));

  // A handler that serves the quit command itself keeps the loop running
  // until the script runs out.
  Install(GetApplicationEventTarget(), "keeps running", Then::handle, kCommandType, 1);
  // The newer handler answers the quit command first, so the quit never takes effect; the loop
  // consumes the click and returns only when the queue is empty.
  host.PushQuit();
  host.PushMouseDown(kNoHostWindow, {1, 1});
  RunApplicationEventLoop();
  EXPECT_EQ(host.PendingEventCount(), 0u);
}

TEST_F(Dispatch, CommandsGoToTheFocusTargetFirst) {
  Install(window, "window", Then::passOn, kCommandType, 1);
  Install(GetApplicationEventTarget(), "application", Then::handle, kCommandType, 1);
  HICommand command{};
  command.commandID = 'new ';
  // With focus on the window, the command starts there and passes on to the application; with no
  // focus it starts at the application.
  SetUserFocusEventTarget(window);
  EXPECT_EQ(ProcessHICommand(&command), noErr);
  SetUserFocusEventTarget(nullptr);
  EXPECT_EQ(ProcessHICommand(&command), noErr);
  EXPECT_EQ(trace, (std::vector<std::string>{"window", "application", "application"}));
}

}  // namespace
