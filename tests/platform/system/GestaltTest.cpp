/*
 * Checks that Gestalt reports speech (bit 0 of gestaltSpeechAttr) only when an executable
 * espeak-ng is on PATH, with PathGuard swapping PATH for each case, and that known selectors give
 * at least their expected versions while an unknown one is refused without touching the response.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "support/TempFolder.h"
#include "toolbox/Gestalt.h"

namespace {

// Runs the body with PATH set to `path`, then puts the old PATH back.
class PathGuard {
 public:
  explicit PathGuard(const std::string& path) {
    // Remembers whether PATH was set at all, so the destructor can unset it again instead of
    // leaving it empty.
    const char* old = std::getenv("PATH");
    mHad = old != nullptr;
    if (old) mOld = old;
    setenv("PATH", path.c_str(), 1);
  }
  ~PathGuard() {
    if (mHad)
      setenv("PATH", mOld.c_str(), 1);
    else
      unsetenv("PATH");
  }

 private:
  bool mHad = false;
  std::string mOld;
};

TEST(GestaltTest, SpeechFollowsTheInstalledSynthesizer) {
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFolder("empty"));
  ASSERT_TRUE(temp.MakeFile("bin/espeak-ng", "#!/bin/sh\n"));
  ASSERT_TRUE(temp.MakeFile("plain/espeak-ng", "not a program"));
  // Only the mode differs between bin and plain, so the cases hinge on the execute bit, not on the
  // file being present.
  chmod((temp / "bin/espeak-ng").c_str(), 0755);
  chmod((temp / "plain/espeak-ng").c_str(), 0644);

  struct Case {
    std::string path;
    SInt32 expected;
  } cases[] = {
      {temp / "empty", 0},
      {temp / "plain", 0},  // present but not executable
      {temp / "empty:" + temp / "bin", 1},
  };
  for (const Case& c : cases) {
    PathGuard guard(c.path);
    SInt32 response = -1;
    ASSERT_EQ(Gestalt(gestaltSpeechAttr, &response), noErr) << c.path;
    EXPECT_EQ(response & 1, c.expected) << c.path;
  }
}

TEST(GestaltTest, KnownAndUnknownSelectors) {
  SInt32 response = 0;
  ASSERT_EQ(Gestalt(gestaltQuickdrawVersion, &response), noErr);
  EXPECT_GE(response, 0x0200);
  ASSERT_EQ(Gestalt(gestaltSystemVersion, &response), noErr);
  EXPECT_GE(response, 0x1000);

  response = 77;
  EXPECT_EQ(Gestalt(0x7A7A7A7A /* 'zzzz' */, &response), gestaltUndefSelectorErr);
  EXPECT_EQ(response, 77);
  EXPECT_EQ(Gestalt(gestaltSpeechAttr, nullptr), paramErr);
}

}  // namespace
