#pragma once
// Helpers for the tests of byte ranges in files and of the record files: a
// temporary folder that the XDG folders and HOME point into, whole files as
// byte strings, hexadecimal fixtures, and forks opened by path.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "support/TempFolder.h"
#include "toolbox/Files.h"

// "00 01 0a" as bytes; spaces and line breaks are ignored.
inline std::string Hex(const std::string& text) {
  std::string bytes, digits;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
    digits += c;
    if (digits.size() == 2) {
      bytes += char(std::stoi(digits, nullptr, 16));
      digits.clear();
    }
  }
  return bytes;
}

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// `count` bytes of the file from `offset` (fewer at its end).
inline std::string ReadRange(const std::string& path, std::streamoff offset, size_t count) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(offset);
  std::string bytes(count, '\0');
  in.read(bytes.data(), std::streamsize(count));
  bytes.resize(size_t(in.gcount()));
  return bytes;
}

inline void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string Big32(UInt32 v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A temporary folder for each test, with HOME, TMPDIR and the XDG folders
// inside it, put back when the test ends.
class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(mFolder.Path().empty());
    for (const char* name : {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR", "XDG_STATE_HOME"}) {
      const char* old = std::getenv(name);
      mSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
      const std::string place = mFolder / (std::string("env-") + name);
      mFolder.MakeFolder("env-" + std::string(name));
      setenv(name, place.c_str(), 1);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : mSaved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

  std::string Path(const std::string& name) const { return mFolder / name; }

  FSSpec Spec(const std::string& name) const {
    FSSpec spec{};
    const OSErr err = FSPathMakeFSSpec(Path(name), &spec);
    EXPECT_TRUE(err == noErr || err == fnfErr) << err;
    return spec;
  }

  // Opens the data fork of a file in the folder; 0 on failure.
  SInt16 OpenFork(const std::string& name, SInt8 permission = fsRdWrPerm) const {
    const FSSpec spec = Spec(name);
    SInt16 refNum = 0;
    EXPECT_EQ(FSpOpenDF(&spec, permission, &refNum), noErr) << name;
    return refNum;
  }

  TempFolder mFolder;

 private:
  std::map<std::string, std::optional<std::string>> mSaved;
};
