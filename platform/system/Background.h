#pragma once
// One thread of the process for work begun early, such as what a program
// prepares while its display opens: tasks run there one after another, in
// the order given, so that such work takes one core at most and leaves the
// rest to the program. A task computes from what it was given and never
// touches the toolbox's state. The thread ends with the process's states,
// after every task given has run.

#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace toolbox {

// Queues `task` for the background thread; false, with nothing queued, when
// the thread cannot be started or memory is short.
bool RunInBackground(std::function<void()> task);

// Queues `work` and gives the future of its result; an invalid future when
// nothing could be queued.
template <class Work>
auto InBackground(Work work) -> std::future<decltype(work())> {
  using Result = decltype(work());
  auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
  std::future<Result> result = task->get_future();
  if (!RunInBackground([task] { (*task)(); })) return {};
  return result;
}

}  // namespace toolbox
