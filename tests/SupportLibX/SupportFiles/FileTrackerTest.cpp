/*
 * Checks the FileTracker record from end to end: creating and disposing it, which of its FSSpec
 * and FSRef forms are valid, opening and closing its data and resource forks, the open and save
 * dialogs, and DoesFileExist. SetUp installs a HeadlessHost, and the answers queued on it supply
 * the user's choice in each dialog. The tests that exercise allocation use the testing allocator's
 * budget and its failure counts. After each one they compare the count of live blocks with the
 * count before, which catches leaked partial trackers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SupportFiles/SupportFiles.h"
#include "host/HeadlessHost.h"
#include "support/FilePaths.h"
#include "support/TempFolder.h"
#include "toolbox/FilesTesting.h"
#include "toolbox/Memory.h"
#include "toolbox/MemoryTesting.h"

namespace {

// Reads the whole file as raw bytes. If the file cannot be opened, the result is an empty string.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Releases a tracker when the test ends, closing its forks first.
struct TrackerGuard {
  explicit TrackerGuard(FileTrackerPtr made) : tracker(made) {}
  // CloseFile is only called for a non-null tracker because it answers paramErr for null.
  // DisposeFileTracker accepts null, as the test of missing trackers shows.
  ~TrackerGuard() {
    if (tracker) CloseFile(tracker);
    DisposeFileTracker(tracker);
  }
  FileTrackerPtr operator->() const { return tracker; }
  FileTrackerPtr tracker;
};

class FileTrackerTest : public ::testing::Test {
 protected:
  FSSpec SpecOf(const std::string& path) {
    FSSpec spec{};
    OSErr result = FSPathMakeFSSpec(path, &spec);
    // fnfErr is accepted here because an FSSpec can name a file that is still to be made, like
    // later.txt below.
    EXPECT_TRUE(result == noErr || result == fnfErr) << path;
    return spec;
  }
  FSRef RefOf(const std::string& path) {
    FSRef ref{};
    // FSPathMakeRef needs the object to exist, so the refs of files that a test deletes are taken
    // before the deletion.
    EXPECT_EQ(noErr, FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr));
    return ref;
  }
  void SetUp() override { host = &HeadlessHost::Install(); }
  void TearDown() override { InstallHost(nullptr); }
  // Queues this path as the answer to the next file dialog the host is shown.
  void Answer(const std::string& path) { host->ScriptFileAnswer({false, path}); }

  TempUserFolders user;
  // This member refers into user, so it depends on user being declared first: members are
  // initialized in declaration order.
  const TempFolder& temp = user.Root();
  HeadlessHost* host = nullptr;
};

TEST_F(FileTrackerTest, ANewTrackerIsEmptyWithItsOwnBuffers) {
  TrackerGuard theFT(NewClearFileTracker());
  ASSERT_NE(nullptr, theFT.tracker);
  EXPECT_NE(nullptr, theFT->fsSpec);
  EXPECT_NE(nullptr, theFT->fsRef);
  EXPECT_EQ(0u, theFT->version);
  EXPECT_EQ(0u, theFT->flags);
  EXPECT_FALSE(theFT->fsSpecIsValid || theFT->fsRefIsValid);
  EXPECT_FALSE(theFT->openDataFork || theFT->openResFork);
  EXPECT_EQ(0, theFT->dataForkRef);
  EXPECT_EQ(0, theFT->resForkRef);
}

TEST_F(FileTrackerTest, NoTrackerWhenAnyOfItsAllocationsFails) {
  MemoryFailureReset reset;
  long blocksBefore = LiveMemoryBlocks();
  // The record, then its FSSpec and FSRef buffers: let the first few through.
  const Size allowed[] = {0, sizeof(FileTracker), sizeof(FileTracker) + sizeof(FSSpec)};
  for (Size room : allowed) {
    SCOPED_TRACE(room);
    SetMemoryBudget(LiveMemoryBytes() + room);
    EXPECT_EQ(nullptr, NewClearFileTracker());
    ResetMemoryFailures();
    EXPECT_EQ(blocksBefore, LiveMemoryBlocks());
  }
  // The first allocation that NewFileTrackerWith makes is failed, so it must return null.
  FailNextAllocations(1);
  EXPECT_EQ(nullptr, NewFileTrackerWith(nullptr, nullptr));
}

TEST_F(FileTrackerTest, ClearingForgetsForksWithoutClosingThemAndKeepsTheRest) {
  ASSERT_TRUE(temp.MakeFile("a.txt", "12345"));
  FSSpec spec = SpecOf(temp / "a.txt");
  TrackerGuard theFT(NewFileTrackerWith(&spec, nullptr));
  ASSERT_EQ(noErr, OpenDataFork(theFT.tracker));
  SInt16 forkRef = theFT->dataForkRef;
  ASSERT_NE(0, forkRef);
  theFT->version = 7;
  theFT->flags = kFileTrackerReplacing;

  // Clearing resets the fork refs, the lengths and the validity flags. It keeps version, flags and
  // the buffers' contents, and it does not close the fork.
  ClearFileTracker(theFT.tracker);
  EXPECT_EQ(0, theFT->dataForkRef);
  EXPECT_EQ(0, theFT->dataForkLen);
  EXPECT_FALSE(theFT->openDataFork || theFT->fsSpecIsValid || theFT->fsRefIsValid);
  EXPECT_EQ(7u, theFT->version);
  EXPECT_EQ(UInt32(kFileTrackerReplacing), theFT->flags);
  EXPECT_EQ(temp / "a.txt", PathOfSpec(*theFT->fsSpec));  // the buffer's contents stay

  SInt64 size = 0;
  EXPECT_EQ(noErr, FSGetForkSize(forkRef, &size));  // still open
  // The tracker no longer knows about this fork, so the guard's CloseFile would not close it; the
  // test closes it itself.
  EXPECT_EQ(noErr, FSCloseFork(forkRef));
  ClearFileTracker(nullptr);
}

TEST_F(FileTrackerTest, CopyGivesAnEmptyTracker) {
  ASSERT_TRUE(temp.MakeFile("a.txt"));
  FSSpec spec = SpecOf(temp / "a.txt");
  TrackerGuard original(NewFileTrackerWith(&spec, nullptr));
  // A copy is made even from a null tracker. Each copy gets its own buffers, and neither of its
  // forms is marked valid.
  for (FileTrackerPtr given : {original.tracker, static_cast<FileTrackerPtr>(nullptr)}) {
    TrackerGuard copy(CopyFileTracker(given));
    ASSERT_NE(nullptr, copy.tracker);
    EXPECT_NE(original->fsSpec, copy->fsSpec);
    EXPECT_FALSE(copy->fsSpecIsValid || copy->fsRefIsValid);
  }
}

TEST_F(FileTrackerTest, MadeFromALocationKnowsTheFormsThatCanBeHad) {
  ASSERT_TRUE(temp.MakeFile("here.txt"));
  ASSERT_TRUE(temp.MakeFile("gone.txt"));
  FSSpec hereSpec = SpecOf(temp / "here.txt");
  FSSpec laterSpec = SpecOf(temp / "later.txt");
  FSRef hereRef = RefOf(temp / "here.txt");
  FSRef goneRef = RefOf(temp / "gone.txt");
  std::filesystem::remove(temp / "gone.txt");

  struct Case {
    const char* name;
    const FSSpec* spec;
    const FSRef* ref;
    bool specValid;
    bool refValid;
    std::string path;  // where the valid forms lead
  };
  // An FSSpec can name a file that does not exist yet, but an FSRef cannot. So a spec of later.txt
  // yields only a valid spec, and a ref of the deleted gone.txt yields only a valid ref. A spec or
  // ref of an existing file yields both forms.
  const Case cases[] = {
      {"spec of a file", &hereSpec, nullptr, true, true, temp / "here.txt"},
      {"spec of a file still to make", &laterSpec, nullptr, true, false, temp / "later.txt"},
      {"ref of a file", nullptr, &hereRef, true, true, temp / "here.txt"},
      {"ref of a file since deleted", nullptr, &goneRef, false, true, temp / "gone.txt"},
      {"both", &hereSpec, &hereRef, true, true, temp / "here.txt"},
      {"neither", nullptr, nullptr, false, false, ""},
  };
  long blocksBefore = LiveMemoryBlocks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      TrackerGuard theFT(NewFileTrackerWith(c.spec, c.ref));
      ASSERT_NE(nullptr, theFT.tracker);
      EXPECT_EQ(c.specValid, theFT->fsSpecIsValid);
      EXPECT_EQ(c.refValid, theFT->fsRefIsValid);
      if (c.specValid) {
        EXPECT_EQ(c.path, PathOfSpec(*theFT->fsSpec));
      }
      if (c.refValid) {
        EXPECT_EQ(c.path, PathOfRef(*theFT->fsRef));
      }
    }
    // Once each guard has disposed its tracker, the live block count matches the count before the
    // loop, so nothing the tracker allocated is left behind.
    EXPECT_EQ(blocksBefore, LiveMemoryBlocks());  // the alias went with it
  }
}

TEST_F(FileTrackerTest, EveryRoutineRefusesAMissingTrackerOrLocation) {
  EXPECT_EQ(paramErr, OpenFile(nullptr));
  EXPECT_EQ(paramErr, OpenDataFork(nullptr));
  EXPECT_EQ(paramErr, OpenResourceFork(nullptr));
  EXPECT_EQ(paramErr, OpenBothForks(nullptr));
  EXPECT_EQ(paramErr, CloseFile(nullptr));
  EXPECT_EQ(paramErr, SimpleGetFile(nullptr));
  EXPECT_FALSE(DoesFileExist(nullptr, nullptr));
  DisposeFileTracker(nullptr);

  TrackerGuard empty(NewClearFileTracker());
  // A tracker with no valid location is refused with paramErr. No fork is opened and no dialog is
  // put to the user instead.
  EXPECT_EQ(paramErr, OpenBothForks(empty.tracker));
  EXPECT_EQ(0, empty->dataForkRef);
  EXPECT_FALSE(DoesFileExist(empty.tracker, nullptr));
  EXPECT_TRUE(host->FileQuestions().empty());
}

TEST_F(FileTrackerTest, OpensTheDataForkWithItsLengthAndClosesAndReopens) {
  ASSERT_TRUE(temp.MakeFile("data.txt", "twelve bytes"));
  FSSpec spec = SpecOf(temp / "data.txt");
  TrackerGuard theFT(NewFileTrackerWith(&spec, nullptr));
  const long forksBefore = FilesTestingOpenForkCount();
  ASSERT_EQ(noErr, OpenDataFork(theFT.tracker));
  // A tracker made from a spec leaves dataForkPerm at 0 when the data fork is opened.
  EXPECT_EQ(0, theFT->dataForkPerm);
  EXPECT_NE(0, theFT->dataForkRef);
  EXPECT_EQ(12, theFT->dataForkLen);
  EXPECT_EQ(0, theFT->resForkRef);

  // Opening the other fork leaves the open one as it is.
  SInt16 dataRef = theFT->dataForkRef;
  ASSERT_EQ(noErr, OpenBothForks(theFT.tracker));
  EXPECT_EQ(dataRef, theFT->dataForkRef);
  EXPECT_NE(0, theFT->resForkRef);
  // The resource fork of a plain file is empty, so its length is 0.
  EXPECT_EQ(0, theFT->resForkLen);
  // One open fork for the data and one for the resources.
  EXPECT_EQ(forksBefore + 2, FilesTestingOpenForkCount());

  EXPECT_EQ(noErr, CloseFile(theFT.tracker));
  EXPECT_EQ(0, theFT->dataForkRef);
  EXPECT_EQ(0, theFT->resForkRef);
  EXPECT_EQ(forksBefore, FilesTestingOpenForkCount());
  // Calling CloseFile a second time, with no forks open, still gives noErr.
  EXPECT_EQ(noErr, CloseFile(theFT.tracker));  // nothing open

  // The open flags outlive the close, so OpenFile reopens both forks.
  EXPECT_TRUE(theFT->openDataFork && theFT->openResFork);
  ASSERT_EQ(noErr, OpenFile(theFT.tracker));
  EXPECT_NE(0, theFT->dataForkRef);
  EXPECT_NE(0, theFT->resForkRef);
}

TEST_F(FileTrackerTest, AForkThatOpenedStaysOpenWhenTheOtherFails) {
  ASSERT_TRUE(temp.MakeFile("data.txt", "abc"));
  FSSpec spec = SpecOf(temp / "data.txt");
  TrackerGuard theFT(NewFileTrackerWith(&spec, nullptr));
  theFT->resForkPerm = 0x0107;  // only the low byte counts: 7 is no permission
  // The low byte 1 is fsRdPerm, so the data fork opens read-only and the high byte 3 has no
  // effect.
  theFT->dataForkPerm = 0x0301;
  EXPECT_EQ(paramErr, OpenBothForks(theFT.tracker));
  EXPECT_EQ(0, theFT->resForkRef);
  // The data fork opened before the resource fork failed, and it is kept open.
  ASSERT_NE(0, theFT->dataForkRef);
  EXPECT_EQ(3, theFT->dataForkLen);
  // Opened for reading only: writing is refused.
  SInt32 count = 1;
  EXPECT_EQ(wrPermErr, FSWrite(theFT->dataForkRef, &count, "x"));
}

TEST_F(FileTrackerTest, ATrackerWithOnlyASpecOpensThatFileOrNone) {
  ASSERT_TRUE(temp.MakeFile("right.txt", "right"));
  ASSERT_TRUE(temp.MakeFile("wrong.txt", "wrong!"));
  TrackerGuard theFT(NewClearFileTracker());
  *theFT->fsRef = RefOf(temp / "wrong.txt");  // stale contents of the buffer
  *theFT->fsSpec = SpecOf(temp / "right.txt");
  // Only the spec is marked valid, so opening must ignore the stale ref. A length of 5 shows that
  // right.txt was opened rather than the 6-byte wrong.txt. After the open the ref has been filled
  // in and marked valid.
  theFT->fsSpecIsValid = true;
  ASSERT_EQ(noErr, OpenDataFork(theFT.tracker));
  EXPECT_EQ(5, theFT->dataForkLen);
  EXPECT_TRUE(theFT->fsRefIsValid);
  CloseFile(theFT.tracker);

  TrackerGuard missing(NewClearFileTracker());
  *missing->fsRef = RefOf(temp / "wrong.txt");
  *missing->fsSpec = SpecOf(temp / "absent.txt");
  missing->fsSpecIsValid = true;
  // The spec names a missing file, and the stale but valid-looking ref does not take its place.
  EXPECT_EQ(fnfErr, OpenDataFork(missing.tracker));
  EXPECT_EQ(0, missing->dataForkRef);
}

TEST_F(FileTrackerTest, OpenDialogLocatesTheChosenFileOrLeavesTheTrackerEmpty) {
  ASSERT_TRUE(temp.MakeFile("chosen.txt"));
  // 70 characters exceed the 63 that an FSSpec name can hold.
  const std::string longName(70, 'x');
  ASSERT_TRUE(temp.MakeFile(longName));
  struct Case {
    const char* name;
    bool answered;
    std::string path;
    OSErr expected;
  };
  const Case cases[] = {
      {"choose", true, temp / "chosen.txt", noErr},
      {"cancel", false, "", userCanceledErr},
      {"chosen file gone", true, temp / "gone.txt", fnfErr},
      {"name no FSSpec can hold", true, temp / longName, kSLibNoUsableFileErr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the cancel case nothing is queued, so the dialog has no answer and reports
    // userCanceledErr.
    if (c.answered) Answer(c.path);
    TrackerGuard theFT(NewClearFileTracker());
    EXPECT_EQ(c.expected, SimpleGetFile(theFT.tracker));
    EXPECT_EQ(c.expected == noErr, theFT->fsSpecIsValid);
    EXPECT_EQ(c.expected == noErr, theFT->fsRefIsValid);
    // Choosing a file only locates it. No fork is opened.
    EXPECT_EQ(0, theFT->dataForkRef);
    if (c.expected == noErr) {
      EXPECT_EQ(c.path, PathOfSpec(*theFT->fsSpec));
      EXPECT_EQ(c.path, PathOfRef(*theFT->fsRef));
    }
  }
  // Every question was an open question.
  for (const auto& question : host->FileQuestions()) EXPECT_FALSE(question.save);
}

TEST_F(FileTrackerTest, SaveDialogCreatesTheFileOrReplacesTheOneChosen) {
  ASSERT_TRUE(temp.MakeFile("existing.txt", "keep me"));
  ASSERT_TRUE(temp.MakeFolder("a folder"));
  const std::string longName(70, 'y');
  TrackerGuard given(NewClearFileTracker());

  struct Case {
    const char* name;
    bool answered;
    std::string path;
    bool madeTracker;
    bool replacing;
  };
  const Case cases[] = {
      {"new file", true, temp / "new.txt", true, false},
      {"replace", true, temp / "existing.txt", true, true},
      {"cancel", false, "", false, false},
      {"name no FSSpec can hold", true, temp / longName, false, false},
      {"a folder is not replaced", true, temp / "a folder", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.answered) Answer(c.path);
    // Every case passes the same tracker. A new tracker comes back only when a file was chosen;
    // otherwise the tracker given is returned as it is.
    FileTrackerPtr result = SimplePutFile(given.tracker, nullptr, nullptr);
    if (!c.madeTracker) {
      EXPECT_EQ(given.tracker, result);
      continue;
    }
    ASSERT_NE(given.tracker, result);
    TrackerGuard made(result);
    EXPECT_TRUE(made->fsSpecIsValid && made->fsRefIsValid);
    EXPECT_EQ(c.path, PathOfSpec(*made->fsSpec));
    // kFileTrackerReplacing is set only when the chosen path already named a file.
    EXPECT_EQ(c.replacing ? UInt32(kFileTrackerReplacing) : 0u, made->flags);
    EXPECT_EQ(0, made->dataForkRef);
  }
  // A name too long for an FSSpec leaves no file behind. Replacing a file does not empty it at the
  // time it is chosen.
  EXPECT_FALSE(std::filesystem::exists(temp / longName));
  EXPECT_EQ("keep me", Contents(temp / "existing.txt"));
  FSSpec created = SpecOf(temp / "new.txt");
  FInfo info{};
  ASSERT_EQ(noErr, FSpGetFInfo(&created, &info));
  // The file made for new.txt is given the type TEXT.
  EXPECT_EQ(OSType('TEXT'), info.fdType);
  EXPECT_EQ(FourCC("\x3F\x3F\x3F\x3F"), info.fdCreator);  // no creator in particular
  EXPECT_TRUE(host->FileQuestions().at(0).save);

  // With no tracker and no queued answer, the result is null.
  EXPECT_EQ(nullptr, SimplePutFile(nullptr, nullptr, nullptr));  // cancelled
}

TEST_F(FileTrackerTest, TheOpenDialogsFilterTakesEveryItem) {
  AEDesc item;
  AEInitializeDesc(&item);
  // The filter accepts the item even when it is null.
  EXPECT_TRUE(SLIBtheFilterProc(&item, nullptr, nullptr, kNavFilteringBrowserList));
  EXPECT_TRUE(SLIBtheFilterProc(nullptr, nullptr, nullptr, kNavFilteringBrowserList));
}

TEST_F(FileTrackerTest, DoesFileExistAsksTheAliasThenTheRefThenTheSpec) {
  ASSERT_TRUE(temp.MakeFile("here.txt"));
  ASSERT_TRUE(temp.MakeFile("gone.txt"));
  FSRef hereRef = RefOf(temp / "here.txt");
  FSRef goneRef = RefOf(temp / "gone.txt");
  AliasHandle hereAlias = nullptr;
  AliasHandle goneAlias = nullptr;
  ASSERT_EQ(noErr, FSNewAlias(nullptr, &hereRef, &hereAlias));
  ASSERT_EQ(noErr, FSNewAlias(nullptr, &goneRef, &goneAlias));
  // The spec of gone.txt is taken while the file still exists. The refs and aliases made above
  // also point at it.
  FSSpec goneSpec = SpecOf(temp / "gone.txt");
  std::filesystem::remove(temp / "gone.txt");
  FSSpec hereSpec = SpecOf(temp / "here.txt");

  TrackerGuard located(NewFileTrackerWith(&hereSpec, &hereRef));
  TrackerGuard refGone(NewFileTrackerWith(nullptr, &goneRef));
  TrackerGuard specOnly(NewClearFileTracker());
  *specOnly->fsSpec = hereSpec;
  specOnly->fsSpecIsValid = true;
  TrackerGuard specGone(NewClearFileTracker());
  *specGone->fsSpec = goneSpec;
  specGone->fsSpecIsValid = true;

  struct Case {
    const char* name;
    FileTrackerPtr tracker;
    AliasHandle alias;
    bool exists;
  };
  // The alias is asked first. So located, whose ref is of a real file, reports false with the
  // alias of the gone file, and refGone reports true with the alias of an existing file. Without
  // an alias the ref decides, and when the ref is not valid the spec decides. The last case shows
  // that an alias alone is enough.
  const Case cases[] = {
      {"alias of a file", refGone.tracker, hereAlias, true},
      {"alias of a gone file", located.tracker, goneAlias, false},
      {"ref of a file", located.tracker, nullptr, true},
      {"ref of a gone file", refGone.tracker, nullptr, false},
      {"spec of a file", specOnly.tracker, nullptr, true},
      {"spec of a gone file", specGone.tracker, nullptr, false},
      {"alias and no tracker", nullptr, hereAlias, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.exists, DoesFileExist(c.tracker, c.alias));
  }
  // The aliases belong to the test, so the test disposes them as handles.
  DisposeHandle(reinterpret_cast<Handle>(hereAlias));
  DisposeHandle(reinterpret_cast<Handle>(goneAlias));
}

}  // namespace
