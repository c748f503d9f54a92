// The drawing library's pseudo-random generator: the minimal standard
// multiplicative generator on a 32-bit seed.
#include "system/ProcessState.h"
#include "toolbox/Time.h"

namespace {

struct RandomState {
  SInt32 seed = 1;
};

SInt32& Seed() {
  return toolbox::ManagerState<RandomState>().seed;
}

}  // namespace

long GetQDGlobalsRandomSeed() {
  return Seed();
}

void SetQDGlobalsRandomSeed(long seed) {
  Seed() = SInt32(UInt32(UInt64(seed)));
}

SInt16 Random() {
  const UInt64 next = UInt64(UInt32(Seed())) * 16807 % 0x7FFFFFFF;
  Seed() = SInt32(next);
  const SInt16 value = SInt16(UInt16(next & 0xFFFF));
  return value == -32768 ? 0 : value;
}
