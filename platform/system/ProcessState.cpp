#include "system/ProcessState.h"

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <mutex>

#include "toolbox/Toolbox.h"
#include "toolbox/ToolboxTesting.h"

namespace toolbox {
namespace {

struct Slot {
  const void* key = nullptr;
  void* state = nullptr;
  void (*destroy)(void*) = nullptr;
  StateLifetime lifetime = StateLifetime::run;
};

// Room for every manager's state. Lookups read without a lock: a slot is
// filled before the count that publishes it grows, and only the orderly end
// (with no other thread in the toolbox) takes slots away.
constexpr std::size_t kMostStates = 96;

struct Owner {
  Slot slots[kMostStates];
  std::atomic<std::size_t> count{0};
  std::mutex adopting;

  // A program that returns from main without EndToolbox still ends in order.
  ~Owner() { EndStates(StateLifetime::process); }
};

// Constant-initialized, so it is there before any static constructor runs
// and is destroyed after the last static destructor.
constinit Owner gOwner;

}  // namespace

namespace detail {

void* FindState(const void* key) {
  const std::size_t count = gOwner.count.load(std::memory_order_acquire);
  for (std::size_t i = 0; i < count; ++i)
    if (gOwner.slots[i].key == key) return gOwner.slots[i].state;
  return nullptr;
}

void* AdoptState(const void* key, void* state, void (*destroy)(void*), StateLifetime lifetime) {
  std::unique_lock lock(gOwner.adopting);
  if (void* found = FindState(key)) {
    lock.unlock();
    destroy(state);
    return found;
  }
  const std::size_t count = gOwner.count.load(std::memory_order_relaxed);
  assert(count < kMostStates && "more manager states than the owner has room for");
  if (count >= kMostStates) std::abort();
  gOwner.slots[count] = Slot{key, state, destroy, lifetime};
  gOwner.count.store(count + 1, std::memory_order_release);
  return state;
}

}  // namespace detail

void EndStates(StateLifetime lifetime) {
  // Bounded: a destructor that keeps making states again must not hang the end.
  for (int rounds = 0; rounds < 4 * int(kMostStates); ++rounds) {
    Slot taken;
    {
      std::lock_guard lock(gOwner.adopting);
      std::size_t count = gOwner.count.load(std::memory_order_relaxed);
      std::size_t last = count;
      while (last > 0 && lifetime == StateLifetime::run &&
             gOwner.slots[last - 1].lifetime == StateLifetime::process)
        --last;
      if (last == 0) return;
      taken = gOwner.slots[last - 1];
      // Close the gap, keeping the order of the rest.
      for (std::size_t i = last - 1; i + 1 < count; ++i) gOwner.slots[i] = gOwner.slots[i + 1];
      gOwner.slots[count - 1] = Slot{};
      gOwner.count.store(count - 1, std::memory_order_release);
    }
    taken.destroy(taken.state);
  }
}

std::size_t LiveStateCount() {
  return gOwner.count.load(std::memory_order_acquire);
}

}  // namespace toolbox

void EndToolbox() {
  toolbox::EndStates(toolbox::StateLifetime::process);
}

void ResetToolboxForTesting() {
  toolbox::EndStates(toolbox::StateLifetime::run);
}
