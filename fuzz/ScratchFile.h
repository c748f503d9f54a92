#pragma once
// The fuzz targets' one scratch file: each input is written to a file in a
// private folder made once per process, and the file's FSSpec handed back.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolbox/Files.h"

inline bool WriteScratchFile(const uint8_t* data, size_t size, FSSpec* spec) {
  static const std::string path = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qbfuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern + "/scratch";
  }();
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(data, 1, size, out) == size;
  if (std::fclose(out) != 0 || !written) return false;
  return FSPathMakeFSSpec(path, spec) == noErr;
}
