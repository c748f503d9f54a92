#pragma once
// The POSIX paths behind the File Manager's records, for tests that check
// where a call put or found something (a failure to tell one fails the test).

#include <gtest/gtest.h>

#include <string>

#include "toolbox/Files.h"

inline std::string PathOfSpec(const FSSpec& spec) {
  std::string path;
  EXPECT_EQ(noErr, FSSpecGetPOSIXPath(&spec, path));
  return path;
}

inline std::string PathOfRef(const FSRef& ref) {
  std::string path;
  EXPECT_EQ(noErr, FSRefGetPOSIXPath(&ref, path));
  return path;
}
