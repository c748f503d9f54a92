// Feeds arbitrary bytes to the indexed string file reader: the magic check,
// the cutting into entries and the making of each string must stay inside
// the bytes, never crash or hang.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "SupportLib/StringFileFormat.h"
#include "toolbox/CoreFoundation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  slibStringFileMagicOK(data, size);
  slibStringFileLayout layout;
  if (slibLayOutStringFile(data, size, &layout) != 0) return 0;
  for (const auto& entry : layout.entries) {
    if (entry.textStart + entry.textLength > size) std::abort();
    CFStringRef s =
        CFStringCreateWithBytes(nullptr, data + entry.textStart, CFIndex(entry.textLength),
                                kCFStringEncodingMacRoman, false);
    if (s) CFRelease(s);
  }
  return 0;
}
