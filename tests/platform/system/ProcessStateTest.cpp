/*
 * Checks ManagerState: one state per type, made on first use; ResetToolboxForTesting ends the
 * run's states last made first and keeps process ones; a state made while ending is ended in the
 * same pass; ending the process's states ends all the rest.
 */
#include <gtest/gtest.h>

#include <string>

#include "system/ProcessState.h"
#include "toolbox/ToolboxTesting.h"

namespace {

std::string gEnded;  // the states' names in the order they ended

struct First {
  int value = 0;
  ~First() { gEnded += "first "; }
};
struct Second {
  ~Second() { gEnded += "second "; }
};
struct Kept {
  int value = 0;
  ~Kept() { gEnded += "kept "; }
};
// Ending this one makes a state again, as a destructor that calls another
// manager may.
struct Reviving {
  ~Reviving() {
    gEnded += "reviving ";
    // Makes First again during the reset, which the test expects to be ended too.
    toolbox::ManagerState<First>().value = 7;
  }
};

TEST(ProcessStateTest, StatesAreMadeOnceAndEndLastMadeFirst) {
  // Reset first so states left by other tests do not add to gEnded.
  ResetToolboxForTesting();
  gEnded.clear();
  toolbox::ManagerState<First>().value = 3;
  toolbox::ManagerState<Kept, toolbox::StateLifetime::process>().value = 5;
  toolbox::ManagerState<Second>();
  EXPECT_EQ(3, toolbox::ManagerState<First>().value) << "one state per type";

  ResetToolboxForTesting();
  EXPECT_EQ("second first ", gEnded) << "the run's states end, the process's stay";
  EXPECT_EQ(0, toolbox::ManagerState<First>().value) << "a state used again starts afresh";
  EXPECT_EQ(5, (toolbox::ManagerState<Kept, toolbox::StateLifetime::process>().value));

  ResetToolboxForTesting();
  gEnded.clear();
  toolbox::ManagerState<Reviving>();
  ResetToolboxForTesting();
  EXPECT_EQ("reviving first ", gEnded) << "a state made while ending ends too";

  toolbox::EndStates(toolbox::StateLifetime::process);
  EXPECT_EQ(0u, toolbox::LiveStateCount());
  EXPECT_NE(std::string::npos, gEnded.find("kept")) << "the orderly end takes everything";
}

}  // namespace
