// qb-rsrc-print: prints a resource file in the text form qb-rsrc-compile
// reads, so that compiling the output gives the same resources back.
//
//   qb-rsrc-print FILE

#include <cstdio>
#include <span>
#include <string>

#include "FileBytes.h"
#include "resfile/ResourceText.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qb-rsrc-print FILE\n");
    return 2;
  }
  std::string bytes, error;
  if (!ReadWholeFile(argv[1], resfile::kMaxResourceFileSize, bytes, error)) {
    std::fprintf(stderr, "qb-rsrc-print: %s\n", error.c_str());
    return 1;
  }
  resfile::ResourceImage image;
  auto data = std::span(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size());
  if (resfile::ReadResourceImage(data, image) != noErr) {
    std::fprintf(stderr, "qb-rsrc-print: %s: not a resource file, or a damaged one\n", argv[1]);
    return 1;
  }
  const std::string text = resfile::PrintResourceText(image);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
