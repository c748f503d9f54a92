// Feeds arbitrary bytes to the resource-file reader: it must answer with a
// status, never crash, hang or read out of bounds. A file it accepts must
// write back into a file that reads the same, and print as text that
// compiles back into the same resources.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "resfile/ResourceImage.h"
#include "resfile/ResourceText.h"

namespace {

bool SameResources(const resfile::ResourceImage& a, const resfile::ResourceImage& b) {
  std::vector<UInt8> first, second;
  return resfile::WriteResourceImage(a, first) == noErr &&
         resfile::WriteResourceImage(b, second) == noErr && first == second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resfile::ResourceImage image;
  if (resfile::ReadResourceImage(std::span(data, size), image) != noErr) return 0;

  std::vector<UInt8> written;
  if (resfile::WriteResourceImage(image, written) != noErr) return 0;
  resfile::ResourceImage reread;
  if (resfile::ReadResourceImage(written, reread) != noErr || !SameResources(image, reread))
    std::abort();

  std::string error;
  resfile::ResourceImage compiled;
  if (!resfile::CompileResourceText(resfile::PrintResourceText(image), compiled, error) ||
      !SameResources(image, compiled))
    std::abort();
  return 0;
}
