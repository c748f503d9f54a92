/*
 * Checks how the running application's bundle, its Resources folder and the files inside it are
 * found. The fixture builds a Test.app in a temporary folder and registers its executable as the
 * main bundle. Each test compares the FSSpec, FSRef or HFSUniStr255 that a lookup returns with
 * paths built from that folder. TearDown clears the main executable so that the next test starts
 * with no bundle registered.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "SupportFiles/SupportFiles.h"
#include "support/FilePaths.h"
#include "support/TempFolder.h"
#include "toolbox/CoreFoundationTesting.h"

namespace {

// Reads a Pascal string: byte 0 holds the length and the characters follow, so a name stored as
// length 3 then "abc" gives "abc".
std::string SpecName(const FSSpec& spec) {
  return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

struct PStr {
  // The length goes in byte 0 and the text is copied from byte 1 on, which is the form that
  // GetAppResourceFileFSSpec takes.
  explicit PStr(const std::string& text) {
    bytes[0] = static_cast<unsigned char>(text.size());
    text.copy(reinterpret_cast<char*>(bytes + 1), text.size());
  }
  Str255 bytes{};
};

// A bundle Test.app in a temporary folder, made the main bundle.
class BundleFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.MakeFile("Test.app/Contents/MacOS/Test"));
    ASSERT_TRUE(temp.MakeFile("Test.app/Contents/Resources/qbmain.jpg", "jpeg"));
    ASSERT_TRUE(temp.MakeFile("Test.app/Contents/Resources/Caf\xC3\xA9.txt"));
    CFBundleTestingSetMainExecutable(temp / "Test.app/Contents/MacOS/Test");
  }
  void TearDown() override { CFBundleTestingSetMainExecutable(""); }

  TempFolder temp;
};

TEST_F(BundleFilesTest, FindsResourceFilesByMacRomanName) {
  struct Case {
    std::string name;
    std::string diskName;
  };
  // In the second case the name passed in and the name on disk are different byte strings, because
  // the lookup converts the name it is given before searching. SpecName still gives back the name
  // exactly as it was passed.
  const Case cases[] = {{"qbmain.jpg", "qbmain.jpg"}, {"Caf\x8E.txt", "Caf\xC3\xA9.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diskName);
    FSSpec spec{};
    FSRef ref{};
    ASSERT_EQ(GetAppResourceFileFSSpec(PStr(c.name).bytes, &spec, &ref), noErr);
    EXPECT_EQ(SpecName(spec), c.name);
    std::string expected = temp / ("Test.app/Contents/Resources/" + c.diskName);
    EXPECT_EQ(PathOfSpec(spec), expected);
    std::string refPath;
    ASSERT_EQ(FSRefGetPOSIXPath(&ref, refPath), noErr);
    EXPECT_EQ(refPath, expected);
  }
  // The FSRef is optional.
  FSSpec spec{};
  EXPECT_EQ(GetAppResourceFileFSSpec(PStr("qbmain.jpg").bytes, &spec, nullptr), noErr);
  EXPECT_EQ(SpecName(spec), "qbmain.jpg");
}

TEST_F(BundleFilesTest, MissingNamesLeaveSpecAndRefUntouched) {
  // The cases are a name that does not exist, an empty name, a name that differs only in case, and
  // two names that climb out of Resources. Every one of them must be refused.
  for (const std::string& name :
       {std::string("absent.jpg"), std::string(""), std::string("QBMAIN.JPG"),
        std::string("../MacOS/Quillby"), std::string("..")}) {
    SCOPED_TRACE(name);
    FSSpec spec;
    FSRef ref;
    // Filling both records with 0x5A makes any write by the failed lookup visible. The checks
    // sample the name length, the parID, and the first and last bytes of the FSRef.
    std::memset(&spec, 0x5A, sizeof spec);
    std::memset(&ref, 0x5A, sizeof ref);
    EXPECT_EQ(GetAppResourceFileFSSpec(PStr(name).bytes, &spec, &ref), fnfErr);
    EXPECT_EQ(spec.name[0], 0x5A);
    EXPECT_EQ(SInt32(spec.parID), 0x5A5A5A5A);
    EXPECT_EQ(ref.hidden[0], 0x5A);
    EXPECT_EQ(ref.hidden[79], 0x5A);
  }
}

TEST_F(BundleFilesTest, ResourcesFolderAndBundleItself) {
  FSSpec resources{};
  ASSERT_EQ(GetApplicationResourceFSSpecFromBundle(&resources), noErr);
  EXPECT_EQ(SpecName(resources), "Resources");
  EXPECT_EQ(PathOfSpec(resources), temp / "Test.app/Contents/Resources");

  FSSpec app{};
  GetAppFSSpec(&app);
  EXPECT_EQ(SpecName(app), "Test.app");
  EXPECT_EQ(PathOfSpec(app), temp / "Test.app");

  HFSUniStr255* name = GetAppPath();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name->unicode), name->length),
            u"Test.app");
  // GetAppPath hands the caller a block that is released with free.
  std::free(name);
}

TEST_F(BundleFilesTest, BundleWithoutResourcesOrPlace) {
  // This path is never created, so the bundle has no Resources folder and no location on disk.
  CFBundleTestingSetMainExecutable(temp / "Bare.app/Contents/MacOS/Bare");
  FSSpec spec{};
  EXPECT_EQ(GetApplicationResourceFSSpecFromBundle(&spec), fnfErr);
  EXPECT_EQ(GetAppResourceFileFSSpec(PStr("qbmain.jpg").bytes, &spec, nullptr), fnfErr);

  // Nothing to name: an empty name rather than stray bytes, and a spec left as it was.
  HFSUniStr255* name = GetAppPath();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->length, 0);
  std::free(name);
  FSSpec untouched;
  std::memset(&untouched, 0x33, sizeof untouched);
  GetAppFSSpec(&untouched);
  EXPECT_EQ(SInt32(untouched.parID), 0x33333333);
}

}  // namespace
