/*
 * Exercises the support library's system queries against the toolbox and the host OS: main-screen
 * depth, file-spec comparison, finding a running program, speech availability and paging through
 * mounted volumes. Each test builds its own state and undoes it. A MainScreen guard restores the
 * main device's pixel size and flags. A temporary folder holds a copy of sleep, run as a child
 * process, or a stand-alone executable reached through a replaced PATH. The volume test walks
 * OnLine two specs at a time with an index that the routine advances.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SupportLib/SystemQueries.h"
#include "support/TempFolder.h"
#include "toolbox/QDOffscreen.h"
#include "toolbox/Text.h"

namespace {

// Changes the main screen's depth or attributes for one test, as a display
// switch would, and puts them back.
class MainScreen {
 public:
  // Records the main device's depth and flags so the destructor can restore them, even when an
  // ASSERT leaves the loop early.
  MainScreen() : mDevice(GetMainDevice()) {
    mDepth = (*(*mDevice)->gdPMap)->pixelSize;
    mFlags = (*mDevice)->gdFlags;
  }
  ~MainScreen() {
    (*(*mDevice)->gdPMap)->pixelSize = mDepth;
    (*mDevice)->gdFlags = mFlags;
  }
  void SetDepth(SInt16 depth) { (*(*mDevice)->gdPMap)->pixelSize = depth; }
  // `bit` is a bit position, so only 1 << bit is masked out of gdFlags and the other attributes
  // stay set.
  void ClearAttribute(int bit) { (*mDevice)->gdFlags = SInt16((*mDevice)->gdFlags & ~(1 << bit)); }

 private:
  GDHandle mDevice;
  SInt16 mDepth = 0;
  SInt16 mFlags = 0;
};

// The current device is an 8-bit offscreen one in every case, yet depth 1 on the main screen gives
// false, so CheckDepth must read the main screen. Clearing any one of mainScreen, screenActive or
// screenDevice makes even 32 bits count as not deep.
TEST(SystemQueriesTest, CheckDepthAsksTheMainScreen) {
  struct Case {
    SInt16 depth;
    int clearedAttribute;  // -1: none
    bool deep;
  } cases[] = {
      {1, -1, false},
      {8, -1, true},
      {32, -1, true},
      {32, mainScreen, false},
      {32, screenActive, false},
      {32, screenDevice, false},
  };
  for (const Case& c : cases) {
    MainScreen screen;
    screen.SetDepth(c.depth);
    if (c.clearedAttribute >= 0) screen.ClearAttribute(c.clearedAttribute);
    GWorldPtr world = nullptr;
    const Rect bounds{0, 0, 4, 4};
    // At depth 8 the offscreen device would pass the check, so the 1-bit case fails if the routine
    // reads the current device.
    ASSERT_EQ(NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0), noErr);
    const GDHandle device = GetGWorldDevice(world);
    SetGDevice(device);
    EXPECT_EQ(bool(CheckDepth()), c.deep) << c.depth << " " << c.clearedAttribute;
    // CheckDepth must leave the current device as it found it.
    EXPECT_EQ(GetGDevice(), device);
    // Resets the current device before the world that owns it is disposed of.
    SetGDevice(nullptr);
    DisposeGWorld(world);
  }
}

// Volume and parent ID must match exactly and a longer name is unequal, while names match
// regardless of case and accents. Each case is tried with both routines, the second with its
// arguments swapped, and a null spec never equals anything.
TEST(SystemQueriesTest, FileSpecsCompareNamesAsTheFinderDoes) {
  auto spec = [](SInt16 vRefNum, SInt32 parID, const char* name) {
    FSSpec s{};
    s.vRefNum = vRefNum;
    s.parID = parID;
    CopyCStringToPascal(name, s.name);
    return s;
  };
  struct Case {
    FSSpec one, two;
    bool equal;
  } cases[] = {
      {spec(-100, 7, "Report"), spec(-100, 7, "Report"), true},
      {spec(-100, 7, "Report"), spec(-100, 7, "rEPORT"), true},
      {spec(-100, 7,
            "\x8E"
            "t\x8E"),
       spec(-100, 7, "ETE"), true},  // été
      {spec(-100, 7, "Report"), spec(-100, 8, "Report"), false},
      {spec(-100, 7, "Report"), spec(-101, 7, "Report"), false},
      {spec(-100, 7, "Report"), spec(-100, 7, "Reports"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bool(EqualFSSpec(&c.one, &c.two)), c.equal);
    EXPECT_EQ(bool(CompareFSSpecs(&c.two, &c.one)), c.equal);
  }
  EXPECT_FALSE(EqualFSSpec(nullptr, &cases[0].one));
}

TEST(SystemQueriesTest, IsFileRunningFindsAChildByItsProgram) {
  TempFolder temp;
  const std::string program = temp / "Napper";
  // A program of our own name: a copy of sleep.
  ASSERT_EQ(std::system(("cp /bin/sleep '" + program + "'").c_str()), 0);
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  FSSpec napper;
  ASSERT_EQ(FSPathMakeFSSpec(program, &napper), noErr);

  // A sentinel value: after a failed lookup it must still read 9, showing nothing was written.
  ProcessSerialNumber found{9, 9};
  EXPECT_FALSE(IsFileRunning(&napper, &found));
  EXPECT_EQ(found.highLongOfPSN, 9u);

  pid_t child = fork();
  if (child == 0) {
    // The child becomes the copied program for 30 seconds; if exec fails, _exit(127) ends it
    // without running the parent's exit handlers.
    execl(program.c_str(), "Napper", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  bool running = false;
  // Polls up to 100 times, 10 ms apart, because the child may not have exec'd yet when the first
  // lookup runs.
  for (int attempt = 0; attempt < 100 && !running; ++attempt) {
    running = IsFileRunning(&napper, &found);
    if (!running) usleep(10000);
  }
  EXPECT_TRUE(running);
  // The PSN's low long is kProcessNumberBase plus the child's pid.
  EXPECT_EQ(found.lowLongOfPSN, kProcessNumberBase + UInt32(child));
  EXPECT_TRUE(IsFileRunning(&napper, nullptr));
  kill(child, SIGKILL);
  // Reaps the killed child before checking that it no longer counts as running.
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(IsFileRunning(&napper, nullptr));
}

// SpeechAvailable depends only on an executable espeak-ng in a PATH directory. The script does
// nothing, and the temp root, where it is absent, must give false.
TEST(SystemQueriesTest, SpeechFollowsTheSynthesizerOnThePath) {
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFile("bin/espeak-ng", "#!/bin/sh\n"));
  chmod((temp / "bin/espeak-ng").c_str(), 0755);
  // Saved so PATH is restored at the end; an unset PATH comes back as an empty one.
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (temp / "bin").c_str(), 1);
  EXPECT_TRUE(SpeechAvailable());
  setenv("PATH", temp.Path().c_str(), 1);
  EXPECT_FALSE(SpeechAvailable());
  setenv("PATH", saved.c_str(), 1);
}

}  // namespace

namespace {

// OnLine fills up to the given number of specs for volumes from *index on and advances *index. A
// full page returns noErr and a short one nsvErr. With 2 volumes, the first page fills 2 with
// noErr, the next fills 0 with nsvErr, and index ends at 3. Each spec names a volume root.
TEST(VolumesTest, OnLinePagesThroughEveryVolume) {
  const UInt16 total = NumVolsOnLine();
  ASSERT_GE(total, 1);
  std::vector<SInt16> seen;
  SInt16 index = 1;
  OSErr err = noErr;
  // The page cap stops the loop if the routine never reports nsvErr.
  for (int page = 0; page < 1000 && err == noErr; ++page) {
    FSSpec slots[2];
    SInt16 filled = -1;
    err = OnLine(slots, 2, &filled, &index);
    ASSERT_TRUE(err == noErr ? filled == 2 : filled < 2) << err;
    for (SInt16 i = 0; i < filled; ++i) {
      // Copying the field into a local avoids binding a reference to a packed member.
      const SInt32 parID = slots[i].parID;  // a packed field: copied before comparing
      EXPECT_EQ(parID, fsRtParID);
      EXPECT_GT(slots[i].name[0], 0);
      seen.push_back(slots[i].vRefNum);
    }
  }
  EXPECT_EQ(err, nsvErr);
  EXPECT_EQ(seen.size(), total);
  EXPECT_EQ(index, SInt16(total + 1));

  SInt16 filled = 9;
  SInt16 start = 1;
  // A zero count with a null buffer succeeds, reports nothing filled and leaves the start index
  // alone.
  EXPECT_EQ(OnLine(nullptr, 0, &filled, &start), noErr);
  EXPECT_EQ(filled, 0);
  EXPECT_EQ(start, 1);
}

}  // namespace
