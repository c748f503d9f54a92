// Feeds arbitrary bytes to the 'ppat' reader: it must answer, never crash or
// read out of bounds.

#include <cstddef>
#include <cstdint>

#include "toolbox/QDPixPats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PixPat pattern;
  QDDecodePixPat(data, size, &pattern);
  return 0;
}
