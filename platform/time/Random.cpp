// The drawing library's pseudo-random generator: the minimal standard
// multiplicative generator on a 32-bit seed.
#include "toolbox/Time.h"

namespace {

SInt32 pRandomSeed = 1;

}  // namespace

long GetQDGlobalsRandomSeed() {
  return pRandomSeed;
}

void SetQDGlobalsRandomSeed(long seed) {
  pRandomSeed = SInt32(UInt32(UInt64(seed)));
}

SInt16 Random() {
  const UInt64 next = UInt64(UInt32(pRandomSeed)) * 16807 % 0x7FFFFFFF;
  pRandomSeed = SInt32(next);
  const SInt16 value = SInt16(UInt16(next & 0xFFFF));
  return value == -32768 ? 0 : value;
}
