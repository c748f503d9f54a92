// Feeds arbitrary bytes to the interface-file reader: it must answer with a
// status, never crash, hang or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "nib/NibReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NibFile nib;
  ParseNibText(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz.nib", &nib);
  return 0;
}
