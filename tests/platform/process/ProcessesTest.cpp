#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"
#include "toolbox/CoreFoundationTesting.h"
#include "toolbox/Processes.h"

namespace {

class ProcessesTest : public ::testing::Test {
 protected:
  void TearDown() override { CFBundleTestingSetMainExecutable(""); }
  TempFolder temp;
};

TEST_F(ProcessesTest, CurrentProcessBundleIsTheMainBundle) {
  ASSERT_TRUE(temp.MakeFolder("Quillby.app/Contents/MacOS"));
  CFBundleTestingSetMainExecutable(temp / "Quillby.app/Contents/MacOS/Quillby");

  ProcessSerialNumber psn{9, 9};
  ASSERT_EQ(GetCurrentProcess(&psn), noErr);
  EXPECT_EQ(psn.highLongOfPSN, 0u);
  EXPECT_EQ(psn.lowLongOfPSN, static_cast<UInt32>(kCurrentProcess));

  FSRef location;
  ASSERT_EQ(GetProcessBundleLocation(&psn, &location), noErr);
  std::string path;
  ASSERT_EQ(FSRefGetPOSIXPath(&location, path), noErr);
  EXPECT_EQ(path, temp / "Quillby.app");
}

TEST_F(ProcessesTest, OtherProcessesAndMissingBundlesAreRefused) {
  FSRef location;
  const ProcessSerialNumber others[] = {{0, 3}, {1, kCurrentProcess}, {0, kNoProcess}};
  for (const ProcessSerialNumber& other : others)
    EXPECT_EQ(GetProcessBundleLocation(&other, &location), procNotFound);

  CFBundleTestingSetMainExecutable(temp / "Gone.app/Contents/MacOS/Gone");
  ProcessSerialNumber current{0, kCurrentProcess};
  EXPECT_EQ(GetProcessBundleLocation(&current, &location), fnfErr);
  EXPECT_EQ(GetProcessBundleLocation(&current, nullptr), paramErr);
  EXPECT_EQ(GetCurrentProcess(nullptr), paramErr);
}

}  // namespace
