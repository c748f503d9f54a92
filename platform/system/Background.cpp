/*
 * Runs queued tasks one at a time on a single worker thread kept in process-lifetime state.
 * RunInBackground starts the thread on first use, appends under the mutex, then wakes it. The
 * destructor sets the end flag and joins.
 */
#include "system/Background.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "system/ProcessState.h"

namespace toolbox {
namespace {

struct BackgroundThread {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> tasks;
  bool ending = false;
  std::thread thread;

  BackgroundThread() = default;
  BackgroundThread(const BackgroundThread&) = delete;
  BackgroundThread& operator=(const BackgroundThread&) = delete;

  // Lets the tasks given run, then ends the thread.
  ~BackgroundThread() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      ending = true;
    }
    wake.notify_one();
    if (thread.joinable()) thread.join();
  }

  void Run() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return ending || !tasks.empty(); });
        // Reached only when ending with an empty queue, so queued tasks still run before the
        // thread ends.
        if (tasks.empty()) return;
        task = std::move(tasks.front());
        tasks.pop_front();
      }
      // Runs outside the lock, so callers can keep queueing meanwhile.
      task();
    }
  }
};

}  // namespace

bool RunInBackground(std::function<void()> task) {
  auto& state = ManagerState<BackgroundThread, StateLifetime::process>();
  try {
    std::lock_guard<std::mutex> lock(state.mutex);
    // Started while holding the lock, so two first callers cannot both start a thread.
    if (!state.thread.joinable()) state.thread = std::thread([&state] { state.Run(); });
    state.tasks.push_back(std::move(task));
  } catch (const std::system_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  state.wake.notify_one();
  return true;
}

}  // namespace toolbox
