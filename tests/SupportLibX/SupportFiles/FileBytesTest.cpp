#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "RecordFileFixture.h"
#include "SupportFiles/FileBytes.h"
#include "toolbox/MemoryTesting.h"

namespace {

class FileBytes : public RecordFileTest {
 protected:
  std::string RandomBytes(size_t count, unsigned seed) const {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = char(random());
    return bytes;
  }

  // The files left in the folder where temporary files are made.
  size_t TemporaryFilesLeft() const {
    size_t count = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(mFolder.Path(), error);
         it != std::filesystem::recursive_directory_iterator(); ++it)
      if (it->is_regular_file() && it->path().filename() != "file") ++count;
    return count;
  }
};

// The same edits give the same file whether the tail waits in memory or in a
// temporary file fed through a transfer buffer of any size.
TEST_F(FileBytes, EditsGiveTheSameFileWhereverTheTailWaits) {
  const std::string base = RandomBytes(50000, 1);
  struct Case {
    bool expand;
    SInt32 from, by;
  } cases[] = {
      {false, 2, 3}, {false, 4, 0},    {false, 49997, 3}, {false, 0, 50000}, {false, 100, 20000},
      {true, 2, 3},  {true, 50000, 4}, {true, 0, 0},      {true, 1000, 17},  {true, 0, 70000},
  };
  // Memory for the tail: as much as wanted, a 16384-byte buffer, a 4096-byte one.
  const Size budgets[] = {-1, 20000, 5000};
  for (const Case& c : cases) {
    std::string expected = base;
    if (c.expand) {
      // The new bytes keep what lay there: the start of the old tail, or zeros
      // where the file grew.
      const std::string tail = base.substr(size_t(c.from));
      expected.resize(base.size() + size_t(c.by), '\0');
      expected.replace(size_t(c.from + c.by), tail.size(), tail);
    } else {
      expected.erase(size_t(c.from), size_t(c.by));
    }
    for (Size budget : budgets) {
      MemoryFailureReset reset;
      WriteWhole(Path("file"), base);
      const SInt16 refNum = OpenFork("file");
      if (budget >= 0) SetMemoryBudget(LiveMemoryBytes() + budget);
      const OSErr err =
          c.expand ? ExpandFile(refNum, c.from, c.by) : CompressFile(refNum, c.from, c.by);
      ResetMemoryFailures();
      EXPECT_EQ(err, noErr);
      FSClose(refNum);
      EXPECT_TRUE(ReadWhole(Path("file")) == expected)
          << (c.expand ? "expand " : "compress ") << c.by << " at " << c.from << ", budget "
          << budget;
      EXPECT_EQ(TemporaryFilesLeft(), 0u);
    }
  }
}

// Tails of more than 8 MiB move within the file, piece by piece; the file
// comes out the same as through a holding place.
TEST_F(FileBytes, LargeTailsMoveInPlaceToTheSameFile) {
  const std::string base = RandomBytes((9 << 20) + 333, 4);
  struct Case {
    bool expand;
    SInt32 from, by;
  } cases[] = {{true, 0, 1}, {true, 5, (1 << 20) + 7}, {false, 0, 1}, {false, 3, (2 << 20) + 1}};
  for (const Case& c : cases) {
    std::string expected = base;
    if (c.expand) {
      expected.resize(base.size() + size_t(c.by), '\0');
      expected.replace(size_t(c.from + c.by), base.size() - size_t(c.from),
                       base.substr(size_t(c.from)));
    } else {
      expected.erase(size_t(c.from), size_t(c.by));
    }
    WriteWhole(Path("file"), base);
    const SInt16 refNum = OpenFork("file");
    EXPECT_EQ(c.expand ? ExpandFile(refNum, c.from, c.by) : CompressFile(refNum, c.from, c.by),
              noErr);
    FSClose(refNum);
    EXPECT_TRUE(ReadWhole(Path("file")) == expected) << c.expand << " " << c.by << " at " << c.from;
  }
}

TEST_F(FileBytes, RefusesRangesOutsideTheFileAndReportsNoBuffer) {
  const std::string base = RandomBytes(40000, 2);
  WriteWhole(Path("file"), base);
  const SInt16 refNum = OpenFork("file");
  EXPECT_EQ(CompressFile(refNum, 39999, 2), paramErr);
  EXPECT_EQ(CompressFile(refNum, -1, 2), paramErr);
  EXPECT_EQ(CompressFile(refNum, 2, -1), paramErr);
  EXPECT_EQ(ExpandFile(refNum, 40001, 2), paramErr);
  EXPECT_EQ(ExpandFile(refNum, 0, -2), paramErr);
  {
    MemoryFailureReset reset;
    SetMemoryBudget(LiveMemoryBytes() + 1000);
    EXPECT_EQ(CompressFile(refNum, 0, 10), kNoEditBufferErr);
    EXPECT_EQ(ExpandFile(refNum, 0, 10), kNoEditBufferErr);
  }
  FSClose(refNum);
  EXPECT_TRUE(ReadWhole(Path("file")) == base);
  EXPECT_EQ(TemporaryFilesLeft(), 0u);
}

// Shortening the file is the last step of a removal; its failure is reported.
TEST_F(FileBytes, CompressReportsAFileThatCannotBeShortened) {
  WriteWhole(Path("file"), "0123456789");
  const SInt16 refNum = OpenFork("file", fsRdPerm);
  EXPECT_NE(CompressFile(refNum, 7, 3), noErr);
  FSClose(refNum);
  EXPECT_EQ(ReadWhole(Path("file")), "0123456789");
}

// A file that may not grow (the process's file size limit) is left as it
// was: the tail is put back and the old length restored.
TEST_F(FileBytes, ExpandThatCannotGrowTheFileLeavesItAsItWas) {
  for (size_t size : {size_t(30000), size_t(9 << 20)}) {
    const std::string base = RandomBytes(size, 3);
    WriteWhole(Path("file"), base);
    for (Size budget : {Size(-1), Size(20000)}) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {base.size(), base.size()};
        setrlimit(RLIMIT_FSIZE, &limit);
        const SInt16 refNum = OpenFork("file");
        if (budget >= 0) SetMemoryBudget(LiveMemoryBytes() + budget);
        const OSErr err = ExpandFile(refNum, 10, 100);
        FSClose(refNum);
        _exit(err == noErr ? 1 : 0);
      }
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure is reported";
      EXPECT_TRUE(ReadWhole(Path("file")) == base);
      EXPECT_EQ(TemporaryFilesLeft(), 0u);
    }
  }
}

// Positions past 2 GiB work: a sparse file of a little over 2 GiB.
TEST_F(FileBytes, WorksAtPositionsPastTwoGigabytes) {
  const SInt64 at = 0x80000000ll + 100;
  { std::ofstream make(Path("file"), std::ios::binary); }
  std::filesystem::resize_file(Path("file"), std::uintmax_t(at));
  const SInt16 refNum = OpenFork("file");
  ByteCount actual = 0;
  ASSERT_EQ(FSWriteFork(refNum, fsFromStart, at, 6, "abcdef", &actual), noErr);
  EXPECT_EQ(slibExpandFile64(refNum, at + 2, 3), noErr);
  EXPECT_EQ(slibCompressFile64(refNum, at, 1), noErr);
  SInt64 length = 0;
  FSGetForkSize(refNum, &length);
  EXPECT_EQ(length, at + 8);
  char tail[8] = {};
  ASSERT_EQ(FSReadFork(refNum, fsFromStart, at, 8, tail, &actual), noErr);
  EXPECT_EQ(std::string(tail, 8), "bcdecdef");
  FSClose(refNum);
}

}  // namespace
