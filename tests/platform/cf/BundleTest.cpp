/*
 * Checks how the main bundle, its resources folder and its resource URLs follow from the
 * executable's path, which tests set with CFBundleTestingSetMainExecutable. The fixture clears
 * that setting in TearDown, so a later test such as RealExecutableHasABundle sees the real
 * executable. PathOf turns a URL into a POSIX path and releases it, giving "(null)" for no URL, so
 * absent results compare as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"
#include "toolbox/CoreFoundation.h"
#include "toolbox/CoreFoundationTesting.h"

namespace {

std::string PathOf(CFURLRef url) {
  std::string path;
  if (!url) return "(null)";
  CFStringRef text = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  CFStringGetUTF8String(text, path);
  CFRelease(text);
  // PathOf owns url: callers pass a Copy result straight in and never release it themselves.
  CFRelease(url);
  return path;
}

class CFBundleTest : public ::testing::Test {
 protected:
  // An empty path returns the main bundle to the real executable for the tests that follow.
  void TearDown() override { CFBundleTestingSetMainExecutable(""); }
  TempFolder temp;
};

TEST_F(CFBundleTest, MainBundleComesFromTheExecutablesPlace) {
  struct Case {
    std::string executable;
    std::string bundle;
    std::string resources;
  };
  // An executable in Contents/MacOS under a folder ending in .app makes that folder the bundle,
  // with Contents/Resources inside it. In the other cases shown, the executable's own folder is
  // both bundle and resources.
  const Case cases[] = {
      {"Quillby.app/Contents/MacOS/Quillby", "Quillby.app", "Quillby.app/Contents/Resources"},
      {"bin/tool", "bin", "bin"},
      {"Plain/Contents/MacOS/tool", "Plain/Contents/MacOS", "Plain/Contents/MacOS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.executable);
    CFBundleTestingSetMainExecutable(temp / c.executable);
    CFBundleRef bundle = CFBundleGetMainBundle();
    ASSERT_NE(bundle, nullptr);
    // A second call returns the same reference while the executable is unchanged.
    EXPECT_EQ(CFBundleGetMainBundle(), bundle);
    EXPECT_EQ(PathOf(CFBundleCopyBundleURL(bundle)), temp / c.bundle);
    EXPECT_EQ(PathOf(CFBundleCopyResourcesDirectoryURL(bundle)), temp / c.resources);
  }
}

TEST_F(CFBundleTest, ResourceURLsNameExistingFilesOnly) {
  ASSERT_TRUE(temp.MakeFile("Test.app/Contents/Resources/qbmain.jpg"));
  ASSERT_TRUE(temp.MakeFile("Test.app/Contents/Resources/Quillby.nib"));
  ASSERT_TRUE(temp.MakeFile("Test.app/Contents/Resources/Pictures/extra.png"));
  ASSERT_TRUE(temp.MakeFile("Test.app/Contents/Info.plist"));
  ASSERT_TRUE(temp.MakeFile("secret"));
  CFBundleTestingSetMainExecutable(temp / "Test.app/Contents/MacOS/Test");
  CFBundleRef bundle = CFBundleGetMainBundle();
  std::string resources = temp / "Test.app/Contents/Resources";

  struct Case {
    CFStringRef name, type, subDir;
    std::string expected;  // "(null)" for no URL
  };
  // A type is joined to the name after a dot, as Quillby plus nib shows. Matching follows the file
  // system's case exactly, and anything that matches no file, or climbs out through a name, type
  // or subfolder, gives null.
  const Case cases[] = {
      {CFSTR("qbmain.jpg"), nullptr, nullptr, resources + "/qbmain.jpg"},
      {CFSTR("Quillby"), CFSTR("nib"), nullptr, resources + "/Quillby.nib"},
      {CFSTR("extra.png"), nullptr, CFSTR("Pictures"), resources + "/Pictures/extra.png"},
      {CFSTR("absent.jpg"), nullptr, nullptr, "(null)"},
      {CFSTR("QBMAIN.JPG"), nullptr, nullptr, "(null)"},  // case follows the file system
      {CFSTR(""), nullptr, nullptr, "(null)"},
      {nullptr, nullptr, nullptr, "(null)"},
      // Nothing outside the resources folder, and no name of more than one step.
      {CFSTR("../Info.plist"), nullptr, nullptr, "(null)"},
      {CFSTR("../../../secret"), nullptr, nullptr, "(null)"},
      {CFSTR("Pictures/extra.png"), nullptr, nullptr, "(null)"},
      {CFSTR(".."), nullptr, nullptr, "(null)"},
      {CFSTR("."), nullptr, nullptr, "(null)"},
      {CFSTR("Info"), CFSTR("plist/../../Info.plist"), nullptr, "(null)"},
      {CFSTR("Info.plist"), nullptr, CFSTR(".."), "(null)"},
      {CFSTR("secret"), nullptr, CFSTR("Pictures/../../../.."), "(null)"},
      {CFSTR("secret"), nullptr, CFSTR("/tmp"), "(null)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(PathOf(CFBundleCopyResourceURL(bundle, c.name, c.type, c.subDir)), c.expected);
  }
  // A null bundle gives null rather than failing.
  EXPECT_EQ(CFBundleCopyResourceURL(nullptr, CFSTR("qbmain.jpg"), nullptr, nullptr), nullptr);
}

// Runs with no executable set, so it checks that the bundle of the real test executable exists on
// disk.
TEST_F(CFBundleTest, RealExecutableHasABundle) {
  CFBundleRef bundle = CFBundleGetMainBundle();
  ASSERT_NE(bundle, nullptr);
  FSRef ref;
  CFURLRef url = CFBundleCopyBundleURL(bundle);
  EXPECT_TRUE(CFURLGetFSRef(url, &ref));
  CFRelease(url);
}

}  // namespace
