/*
 * Tests the Process Manager calls on this process and on child processes. The current process is
 * the fixed number kCurrentProcess, and its bundle is found from the main executable that the test
 * sets. Every other process is named by its pid added to kProcessNumberBase. The walk tests fork a
 * child that runs sleep and wait until it has executed. They then check that GetNextProcess visits
 * this process and the child in ascending order, and that GetProcessInformation reports the
 * child's executable, launcher and times.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "support/TempFolder.h"
#include "toolbox/CoreFoundationTesting.h"
#include "toolbox/Processes.h"
#include "toolbox/Time.h"

namespace {

class ProcessesTest : public ::testing::Test {
 protected:
  // Each test sets its own main executable, and this reset keeps it from reaching other tests.
  void TearDown() override { CFBundleTestingSetMainExecutable(""); }
  TempFolder temp;
};

TEST_F(ProcessesTest, CurrentProcessBundleIsTheMainBundle) {
  ASSERT_TRUE(temp.MakeFolder("Quillby.app/Contents/MacOS"));
  CFBundleTestingSetMainExecutable(temp / "Quillby.app/Contents/MacOS/Quillby");

  // The starting {9, 9} shows that both halves get overwritten.
  ProcessSerialNumber psn{9, 9};
  ASSERT_EQ(GetCurrentProcess(&psn), noErr);
  EXPECT_EQ(psn.highLongOfPSN, 0u);
  // GetCurrentProcess gives the constant form {0, kCurrentProcess} and not a number made from the
  // pid.
  EXPECT_EQ(psn.lowLongOfPSN, static_cast<UInt32>(kCurrentProcess));

  FSRef location;
  ASSERT_EQ(GetProcessBundleLocation(&psn, &location), noErr);
  std::string path;
  ASSERT_EQ(FSRefGetPOSIXPath(&location, path), noErr);
  // The bundle location is the .app folder that holds Contents/MacOS/<executable>.
  EXPECT_EQ(path, temp / "Quillby.app");
}

TEST_F(ProcessesTest, OtherProcessesAndMissingBundlesAreRefused) {
  FSRef location;
  // A small number, a nonzero high half and kNoProcess each fail to name a process whose bundle
  // can be given.
  const ProcessSerialNumber others[] = {{0, 3}, {1, kCurrentProcess}, {0, kNoProcess}};
  for (const ProcessSerialNumber& other : others)
    EXPECT_EQ(GetProcessBundleLocation(&other, &location), procNotFound);

  CFBundleTestingSetMainExecutable(temp / "Gone.app/Contents/MacOS/Gone");
  ProcessSerialNumber current{0, kCurrentProcess};
  // A main executable inside a missing bundle gives fnfErr.
  EXPECT_EQ(GetProcessBundleLocation(&current, &location), fnfErr);
  EXPECT_EQ(GetProcessBundleLocation(&current, nullptr), paramErr);
  EXPECT_EQ(GetCurrentProcess(nullptr), paramErr);
}

}  // namespace

namespace {

// A child that sleeps until the test ends it.
class ChildProcess {
 public:
  ChildProcess() {
    // In the child, execl replaces the test binary with sleep. If the exec fails, _exit ends the
    // child at once and skips atexit handlers, so the child never goes on to run the tests. A
    // failed fork leaves mPid at -1.
    mPid = fork();
    if (mPid == 0) {
      execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~ChildProcess() {
    if (mPid > 0) {
      // SIGKILL ends the sleep at once, and waitpid reaps the child so its pid no longer names a
      // process once the object is gone.
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
  }
  pid_t Pid() const { return mPid; }

 private:
  pid_t mPid = -1;
};

ProcessSerialNumber NumberOfPid(pid_t pid) {
  // For example, pid 1234 becomes {0, kProcessNumberBase + 1234}.
  return {0, kProcessNumberBase + UInt32(pid)};
}

// Waits until the child runs its own program rather than this one.
bool WaitForExec(pid_t pid, const std::string& name) {
  // Just after fork the child still runs this test binary, so its name has to be polled. 500 tries
  // 10 ms apart give it about 5 seconds to become sleep.
  for (int attempt = 0; attempt < 500; ++attempt) {
    Str255 processName{};
    ProcessInfoRec info{};
    info.processInfoLength = sizeof info;
    info.processName = processName;
    ProcessSerialNumber psn = NumberOfPid(pid);
    if (GetProcessInformation(&psn, &info) == noErr &&
        std::string(reinterpret_cast<char*>(processName + 1), processName[0]) == name)
      return true;
    usleep(10000);
  }
  return false;
}

TEST(ProcessWalkTest, TheWalkFindsThisProcessAndAChild) {
  ChildProcess child;
  ASSERT_GT(child.Pid(), 0);
  ASSERT_TRUE(WaitForExec(child.Pid(), "sleep"));

  ProcessSerialNumber current{0, kCurrentProcess};
  bool sawSelf = false, sawChild = false;
  UInt32 previous = 0;
  // The walk starts from kNoProcess. Each call replaces psn with the next number up, until
  // procNotFound ends it and resets psn to kNoProcess.
  ProcessSerialNumber psn{0, kNoProcess};
  OSErr err;
  while ((err = GetNextProcess(&psn)) == noErr) {
    EXPECT_GT(psn.lowLongOfPSN, previous) << "ascending order";
    previous = psn.lowLongOfPSN;
    Boolean same = false;
    // SameProcess matches this process's pid-based number against the constant kCurrentProcess
    // form.
    ASSERT_EQ(SameProcess(&psn, &current, &same), noErr);
    sawSelf |= same;
    sawChild |= psn.lowLongOfPSN == NumberOfPid(child.Pid()).lowLongOfPSN;
  }
  EXPECT_EQ(err, procNotFound);
  EXPECT_EQ(psn.lowLongOfPSN, UInt32(kNoProcess));
  EXPECT_TRUE(sawSelf);
  EXPECT_TRUE(sawChild);
}

TEST(ProcessWalkTest, InformationOfAChild) {
  ChildProcess child;
  ASSERT_GT(child.Pid(), 0);
  ASSERT_TRUE(WaitForExec(child.Pid(), "sleep"));

  Str255 name{};
  FSSpec executable{};
  ProcessInfoRec info{};
  info.processInfoLength = sizeof info;
  info.processName = name;
  info.processAppSpec = &executable;
  ProcessSerialNumber psn = NumberOfPid(child.Pid());
  ASSERT_EQ(GetProcessInformation(&psn, &info), noErr);

  EXPECT_EQ(info.processNumber.lowLongOfPSN, psn.lowLongOfPSN);
  EXPECT_EQ(info.processType, UInt32(kProcessTypeApplication));
  std::string path;
  ASSERT_EQ(FSSpecGetPOSIXPath(&executable, path), noErr);
  char resolved[4096];
  ASSERT_NE(realpath("/bin/sleep", resolved), nullptr);
  // realpath is needed because /bin/sleep may be a link, and the reported executable is compared
  // as a resolved path.
  EXPECT_EQ(path, resolved);

  // The child was launched by this process, after it, and has hardly run.
  Boolean same = false;
  ProcessSerialNumber self{0, kCurrentProcess};
  ASSERT_EQ(SameProcess(&info.processLauncher, &self, &same), noErr);
  EXPECT_TRUE(same);
  // The signed difference allows any launch before now, and at most 60 ticks, one second, after
  // it.
  EXPECT_LE(SInt32(info.processLaunchDate - TickCount()), 60);
  // 60u * 5 is 300 ticks, five seconds of running at most.
  EXPECT_LT(info.processActiveTime, 60u * 5);

  // This process started at tick 0 within the tick clock's resolution.
  ProcessInfoRec own{};
  own.processInfoLength = sizeof own;
  ASSERT_EQ(GetProcessInformation(&self, &own), noErr);
  // Without a name or spec pointer in own, GetProcessInformation still fills the launch date.
  EXPECT_LE(std::abs(SInt32(own.processLaunchDate)), SInt32(TickCount()) + 120);
}

TEST(ProcessWalkTest, GoneAndMalformedProcesses) {
  pid_t gone;
  {
    ChildProcess child;
    // The child is killed and reaped when this block ends, so the saved pid no longer names a
    // running process.
    gone = child.Pid();
  }
  ProcessSerialNumber psn = NumberOfPid(gone);
  ProcessInfoRec info{};
  info.processInfoLength = sizeof info;
  EXPECT_EQ(GetProcessInformation(&psn, &info), procNotFound);

  // A nonzero high half and a number outside the pid-based form are both refused.
  // GetProcessInformation gives procNotFound and GetNextProcess gives paramErr.
  const ProcessSerialNumber malformed[] = {{1, kProcessNumberBase + 1}, {0, 7}};
  for (ProcessSerialNumber bad : malformed) {
    EXPECT_EQ(GetProcessInformation(&bad, &info), procNotFound);
    EXPECT_EQ(GetNextProcess(&bad), paramErr);
  }
  Boolean same = true;
  ProcessSerialNumber none{0, kNoProcess};
  // kNoProcess is never the same process, even as itself, so same is set to false.
  ASSERT_EQ(SameProcess(&none, &none, &same), noErr);
  EXPECT_FALSE(same);
  // Each call refuses a null argument with paramErr.
  EXPECT_EQ(GetNextProcess(nullptr), paramErr);
  EXPECT_EQ(GetProcessInformation(&none, nullptr), paramErr);
  EXPECT_EQ(SameProcess(&none, nullptr, &same), paramErr);
}

}  // namespace
