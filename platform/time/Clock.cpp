// The tick count and the seconds clock, from the machine's monotonic and
// real-time clocks.
#include <time.h>

#include <cerrno>

#include "toolbox/Time.h"

namespace {

// Local seconds from 1904-01-01 to 1970-01-01: 66 years with 17 leap days.
constexpr SInt64 kSeconds1904To1970 = (66LL * 365 + 17) * 86400;

SInt64 MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return SInt64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The moment ticks count from: the first call, which the initializer below
// makes at start-up at the latest. A function-local value, so that a caller
// in another file's start-up code never sees it unset.
SInt64 StartNanoseconds() {
  static const SInt64 start = MonotonicNanoseconds();
  return start;
}

[[maybe_unused]] const SInt64 pStartAtLaunch = StartNanoseconds();

}  // namespace

UInt32 TickCount() {
  return UInt32((MonotonicNanoseconds() - StartNanoseconds()) * 60 / 1000000000LL);
}

void Delay(unsigned long numTicks, unsigned long* finalTicks) {
  // Wait until the tick count itself has moved on, so that TickCount agrees
  // with the wait even when the start falls between two ticks.
  const UInt32 target = TickCount() + UInt32(numTicks);
  while (SInt32(target - TickCount()) > 0) {
    SInt64 remaining = SInt64(SInt32(target - TickCount())) * 1000000000LL / 60;
    timespec wait{time_t(remaining / 1000000000LL), long(remaining % 1000000000LL + 1000000)};
    if (wait.tv_nsec >= 1000000000L) {
      wait.tv_sec += 1;
      wait.tv_nsec -= 1000000000L;
    }
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
  }
  if (finalTicks) *finalTicks = TickCount();
}

void GetDateTime(unsigned long* secs) {
  if (!secs) return;
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff turns UTC seconds into local wall-clock seconds.
  SInt64 localSeconds = SInt64(now) + local.tm_gmtoff + kSeconds1904To1970;
  *secs = UInt32(UInt64(localSeconds));
}
