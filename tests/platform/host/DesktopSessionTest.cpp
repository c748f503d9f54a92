#include <gtest/gtest.h>
#include <signal.h>

#include "host/DesktopSession.h"

namespace {

// The handler installed for `signal` now.
void (*HandlerOf(int signal))(int) {
  struct sigaction current = {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

TEST(DesktopSessionTest, QuitSignalsAreCaughtAsOneRequestAndHandlersGoBack) {
  EXPECT_FALSE(host::TakeQuitSignal());
  void (*const termBefore)(int) = HandlerOf(SIGTERM);
  void (*const intBefore)(int) = HandlerOf(SIGINT);
  host::CatchQuitSignals();
  host::CatchQuitSignals();  // a second call must not save our own handler as the previous one
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    ASSERT_EQ(0, raise(signal));  // caught: the test program goes on
    EXPECT_TRUE(host::TakeQuitSignal());
    EXPECT_FALSE(host::TakeQuitSignal());
  }
  // Two before anyone asks are one request.
  raise(SIGTERM);
  raise(SIGINT);
  EXPECT_TRUE(host::TakeQuitSignal());
  EXPECT_FALSE(host::TakeQuitSignal());

  host::RestoreQuitSignals();
  EXPECT_EQ(termBefore, HandlerOf(SIGTERM));
  EXPECT_EQ(intBefore, HandlerOf(SIGINT));
}

}  // namespace
