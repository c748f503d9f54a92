#pragma once
// Helpers shared by the File Manager tests.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "toolbox/Files.h"

// The spec of a path (the item need not exist).
inline FSSpec SpecOf(const std::string& path) {
  FSSpec spec{};
  OSErr err = FSPathMakeFSSpec(path, &spec);
  EXPECT_TRUE(err == noErr || err == fnfErr) << path << ": " << err;
  return spec;
}

// A length-prefixed copy of a string (at most 255 bytes).
struct PString {
  explicit PString(std::string_view text) {
    bytes[0] = static_cast<unsigned char>(text.size());
    text.copy(reinterpret_cast<char*>(bytes + 1), text.size());
  }
  operator ConstStr255Param() const { return bytes; }
  Str255 bytes = {};
};

// A whole file's bytes; "<absent>" when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "<absent>";
  std::string bytes;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(got));
  close(fd);
  return bytes;
}

inline bool Exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

// Writes a fork's whole contents from the start.
inline OSErr WriteAll(SInt16 refNum, const std::string& bytes) {
  SInt32 count = SInt32(bytes.size());
  OSErr err = SetFPos(refNum, fsFromStart, 0);
  return err == noErr ? FSWrite(refNum, &count, bytes.data()) : err;
}
