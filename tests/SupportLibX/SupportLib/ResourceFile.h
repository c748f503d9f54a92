#pragma once
// A resource file compiled from the text form into a temporary folder and
// opened as the current resource file for the test's length; the Resource
// Manager is reset before and after.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "resfile/ResourceText.h"
#include "support/TempFolder.h"
#include "toolbox/Resources.h"
#include "toolbox/ToolboxTesting.h"

class ResourceFile {
 public:
  explicit ResourceFile(const std::string& text, const std::string& name = "Test.rsrc") {
    ResetToolboxForTesting();
    Open(text, name);
  }
  ~ResourceFile() { ResetToolboxForTesting(); }
  ResourceFile(const ResourceFile&) = delete;
  ResourceFile& operator=(const ResourceFile&) = delete;

  // Opens one more file (read and write) on top of the chain.
  ResFileRefNum Open(const std::string& text, const std::string& name) {
    resfile::ResourceImage image;
    std::string error;
    EXPECT_TRUE(resfile::CompileResourceText(text, image, error)) << error;
    std::vector<UInt8> bytes;
    EXPECT_EQ(resfile::WriteResourceImage(image, bytes), noErr);
    const std::string path = mTemp / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    FSRef ref;
    EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr);
    ResFileRefNum file = -1;
    EXPECT_EQ(FSOpenResourceFile(&ref, 0, nullptr, fsRdWrPerm, &file), noErr);
    return file;
  }

 private:
  TempFolder mTemp;
};
