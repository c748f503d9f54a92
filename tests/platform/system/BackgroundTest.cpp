#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "system/Background.h"
#include "system/ProcessState.h"

// Work queued in the background runs on another thread, one piece after
// another in the order given, and gives its result (or its exception) back.
TEST(Background, RunsWorkInOrderOffTheCallersThread) {
  std::atomic<int> running{0};
  std::vector<int> order;  // only the background thread writes, one task at a time
  std::vector<std::future<std::thread::id>> done;
  for (int i = 0; i < 20; ++i)
    done.push_back(toolbox::InBackground([&, i] {
      EXPECT_EQ(running.fetch_add(1), 0) << "two pieces at once";
      order.push_back(i);
      running.fetch_sub(1);
      return std::this_thread::get_id();
    }));
  for (auto& result : done) EXPECT_NE(result.get(), std::this_thread::get_id());
  std::vector<int> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(i);
  EXPECT_EQ(order, expected);

  std::future<int> failing = toolbox::InBackground([]() -> int { throw std::runtime_error("no"); });
  EXPECT_THROW(failing.get(), std::runtime_error);
}

// Ending the process's states lets what was queued run first.
TEST(Background, EndingRunsWhatWasQueued) {
  std::atomic<int> ran{0};
  for (int i = 0; i < 5; ++i) toolbox::RunInBackground([&] { ran.fetch_add(1); });
  toolbox::EndStates(toolbox::StateLifetime::process);
  EXPECT_EQ(ran.load(), 5);
  // And a later piece starts the thread again.
  EXPECT_EQ(toolbox::InBackground([] { return 3; }).get(), 3);
  toolbox::EndStates(toolbox::StateLifetime::process);
}
