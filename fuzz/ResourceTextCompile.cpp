// Feeds arbitrary text to the resource compiler: it must compile or give a
// message, never crash, hang or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "resfile/ResourceText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resfile::ResourceImage image;
  std::string error;
  resfile::CompileResourceText(std::string_view(reinterpret_cast<const char*>(data), size), image,
                               error);
  return 0;
}
