#pragma once
// The one owner of the toolbox's process-wide state. Each manager keeps what
// it must remember between calls (the event loop's queue, the window list,
// the menu bar, open forks, the resource chain, registries, caches) in one
// struct of its own, and reaches it through ManagerState<ThatStruct>():
//
//   struct LoopState { std::deque<HostEvent> fetched; ... };
//   LoopState& State() { return toolbox::ManagerState<LoopState>(); }
//
// That is the whole registration: the struct is made (value-initialized) on
// first use and handed to the owner, which destroys it at the orderly end
// (EndToolbox), last made first. Its destructor is its reset: it gives back
// what the manager holds (host windows, descriptors, memory) and calls other
// managers only through their public routines. A manager's state never lives
// in a function-local static or a file-level variable of its own.
//
// The test seam (toolbox/ToolboxTesting.h) ends every state of lifetime
// `run` so that the next test starts from nothing; states of lifetime
// `process` stay, for what belongs to the process rather than to a run of a
// program: live-block counts of memory still held, the machine's fonts,
// identifiers already handed out for folders. Nothing else resets a state.
//
// Not here: flags that signal handlers set (they must stay plain atomics),
// and the counts of live memory blocks and Core Foundation objects, which
// every state's own blocks and objects are counted in: they are there before
// the first state is made and after the last one ends.

#include <cstddef>

namespace toolbox {

enum class StateLifetime {
  run,      // ended by EndToolbox and by the test seam
  process,  // ended by EndToolbox only
};

namespace detail {

// One distinct address per state type.
template <class State>
struct StateKey {
  static constexpr char tag = 0;
};

// The state filed under `key`, or null.
void* FindState(const void* key);
// Files `state` under `key` with its destroyer and returns it. A state that
// another use made meanwhile wins: `state` is destroyed and that one returned.
void* AdoptState(const void* key, void* state, void (*destroy)(void*), StateLifetime lifetime);

}  // namespace detail

// The manager's state of type State, made on first use.
template <class State, StateLifetime lifetime = StateLifetime::run>
State& ManagerState() {
  const void* key = &detail::StateKey<State>::tag;
  if (void* found = detail::FindState(key)) return *static_cast<State*>(found);
  void* made = detail::AdoptState(
      key, new State(), [](void* state) { delete static_cast<State*>(state); }, lifetime);
  return *static_cast<State*>(made);
}

// Destroys every state of at least `lifetime`'s reach (run: the run states;
// process: all), last made first. States made by the destructors meanwhile
// are destroyed too.
void EndStates(StateLifetime lifetime);

// How many states are alive.
std::size_t LiveStateCount();

}  // namespace toolbox
