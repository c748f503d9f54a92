/*
 * Checks a file of keyed records laid end to end. Each record has a 20-byte big-endian header
 * holding its total length, its type and three compare values, and then its data. Saving, reading,
 * finding, counting, deleting and renumbering all walk this chain from the start. Saving a key
 * that is already stored resizes that record in place, and saving a new key appends a record.
 * Tests compare the file's raw bytes, and they use file size limits and memory budgets to check
 * that failures are reported and leave the file intact.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "RecordFileFixture.h"
#include "SupportFiles/FileBytes.h"
#include "SupportFiles/ForkIO.h"
#include "SupportFiles/KeyedEntryFile.h"
#include "toolbox/Memory.h"
#include "toolbox/MemoryTesting.h"

namespace {

// W is the wildcard. In a query or in a stored key it matches any value in that position.
constexpr UInt32 W = kGRAWildcard;

// The length field counts the 20-byte header, so data "abc" gives a length of 23.
std::string RecordBytes(GRACompare key, const std::string& data) {
  return Big32(UInt32(data.size() + 20)) + Big32(key.unitType) + Big32(key.compare1) +
         Big32(key.compare2) + Big32(key.compare3) + data;
}

class KeyedEntryFile : public RecordFileTest {
 protected:
  // Closes the fork and clears any memory failures a test left set, before the base class tidies
  // the folder.
  void TearDown() override {
    if (mRefNum) FSClose(mRefNum);
    ResetMemoryFailures();
    RecordFileTest::TearDown();
  }

  void OpenWith(const std::string& bytes) {
    if (mRefNum) FSClose(mRefNum);
    WriteWhole(Path("keyed"), bytes);
    mRefNum = OpenFork("keyed");
  }

  std::string FileBytes() const { return ReadWhole(Path("keyed")); }

  OSErr Save(GRACompare key, const std::string& data) {
    return SaveEntry(mRefNum, key, data.data(), SInt32(data.size()));
  }

  // ReadEntry returns a new handle or null. Its bytes are copied and the handle is disposed.
  std::optional<std::string> Read(GRACompare key) {
    Handle h = ReadEntry(mRefNum, key);
    if (!h) return std::nullopt;
    std::string bytes(*h, size_t(GetHandleSize(h)));
    DisposeHandle(h);
    return bytes;
  }

  SInt16 mRefNum = 0;
};

TEST_F(KeyedEntryFile, WritesTheTwentyThreeByteExampleAndAppendsBehindIt) {
  OpenWith("");
  SInt32 length = -1;
  // In an empty file nothing is found, and the length is set to 0.
  EXPECT_EQ(FindEntry(mRefNum, {'TEXT', 1, 0, 0}, &length), eofErr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(CountEntries(mRefNum), 0);
  ASSERT_EQ(Save({'TEXT', 1, 0, 0}, "abc"), noErr);
  // The length 0x17 is 20 + 3, followed by the four-character type, the compare values 1, 0 and 0,
  // and the three data bytes.
  EXPECT_EQ(FileBytes(), Hex("00000017 54455854 00000001 00000000 00000000 616263"));
  ASSERT_EQ(Save({'TEXT', 2, 0, 0}, "de"), noErr);
  EXPECT_EQ(FileBytes(),
            RecordBytes({'TEXT', 1, 0, 0}, "abc") + RecordBytes({'TEXT', 2, 0, 0}, "de"));
  EXPECT_EQ(FindEntry(mRefNum, {'TEXT', 2, 0, 0}, &length), noErr);
  EXPECT_EQ(length, 2);
  SInt64 mark = 0;
  FSGetForkPosition(mRefNum, &mark);
  // The mark sits after the 23-byte first record and the 20-byte header of the second.
  EXPECT_EQ(mark, 23 + 20) << "a lookup leaves the mark at the record's data";
  EXPECT_EQ(CountEntries(mRefNum), 2);
}

TEST_F(KeyedEntryFile, ResavingResizesInPlaceAndReplacesTheKey) {
  OpenWith(RecordBytes({'TEXT', 1, 0, 0}, "0123456789") + RecordBytes({'TEXT', 7, 7, 7}, "later") +
           RecordBytes({'PICT', 2, 0, 0}, "last"));
  // "four" shortens the first record by 6 bytes, and the records after it move down.
  ASSERT_EQ(Save({'TEXT', 1, 0, 0}, "four"), noErr);
  // The wildcard type matches the stored TEXT 7 7 7, and the key is replaced, so the record now
  // stores W as its type.
  ASSERT_EQ(Save({W, 7, 7, 7}, "LATER!"), noErr);
  EXPECT_EQ(FileBytes(), RecordBytes({'TEXT', 1, 0, 0}, "four") +
                             RecordBytes({W, 7, 7, 7}, "LATER!") +
                             RecordBytes({'PICT', 2, 0, 0}, "last"));
  EXPECT_EQ(Read({'PICT', 2, W, W}), "last");
  EXPECT_EQ(Read({'ABCD', 7, 7, 7}), "LATER!") << "a stored wildcard matches any type";

  const std::string before = FileBytes();
  // Deleting a key that is not stored is noErr and changes nothing.
  EXPECT_EQ(DeleteEntry(mRefNum, {'TEXT', 9, 9, 9}), noErr);
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(DeleteEntry(mRefNum, {'TEXT', 1, 0, 0}), noErr);
  EXPECT_EQ(FileBytes(),
            RecordBytes({W, 7, 7, 7}, "LATER!") + RecordBytes({'PICT', 2, 0, 0}, "last"));
}

TEST_F(KeyedEntryFile, FindsByPlaceFromOne) {
  OpenWith(RecordBytes({'AAAA', 5, 5, 5}, "a") + RecordBytes({'BBBB', 6, 6, 6}, "bb"));
  GRACompare key{};
  SInt32 length = -1;
  EXPECT_EQ(FindIndexedEntry(mRefNum, 1, &key, &length), noErr);
  EXPECT_EQ(key.unitType, UInt32('AAAA'));
  EXPECT_EQ(length, 1);
  // Places count from 1, so 0, -1, and 3 in a two-record file all give eofErr and a length of 0.
  for (SInt32 index : {0, -1, 3}) {
    EXPECT_EQ(FindIndexedEntry(mRefNum, index, &key, &length), eofErr) << index;
    EXPECT_EQ(length, 0);
  }
  Handle h = ReadIndexedEntry(mRefNum, 2, &key);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(std::string(*h, 2), "bb");
  EXPECT_EQ(key.compare1, 6u);
  DisposeHandle(h);
  EXPECT_EQ(ReadIndexedEntry(mRefNum, 3, nullptr), nullptr);
}

TEST_F(KeyedEntryFile, RenumbersByPlaceAmongRecordsOfEveryType) {
  OpenWith(RecordBytes({'AAAA', 9, 9, 9}, "") + RecordBytes({'BBBB', 9, 9, 9}, "x") +
           RecordBytes({W, 9, 9, 9}, "") + RecordBytes({'AAAA', 9, 9, 9}, "yz"));
  // With these arguments, each record whose type matches AAAA (the stored W included) gets its
  // 0-based place in the whole file as compare1 and compare3. The BBBB record keeps its key but
  // still takes up place 1, so the matches become 0, 2 and 3 while compare2 stays 9.
  ReIndexEntries(mRefNum, 'AAAA', true, false, true);
  EXPECT_EQ(FileBytes(), RecordBytes({'AAAA', 0, 9, 0}, "") + RecordBytes({'BBBB', 9, 9, 9}, "x") +
                             RecordBytes({W, 2, 9, 2}, "") + RecordBytes({'AAAA', 3, 9, 3}, "yz"));
}

// A damaged chain ends the walk as the end of the file does: no endless walk
// on a length of 0, no read past the end.
TEST_F(KeyedEntryFile, StopsAtRecordsThatCannotBeWhole) {
  const std::string good = RecordBytes({'TEXT', 1, 0, 0}, "ok");
  struct Case {
    const char* what;
    std::string tail;
    slibKeyedEntryWalker::Stop stop;
  } cases[] = {
      {"length 0", Big32(0) + std::string(16, 'k'), slibKeyedEntryWalker::Stop::lengthTooSmall},
      {"length 19", Big32(19) + std::string(16, 'k'), slibKeyedEntryWalker::Stop::lengthTooSmall},
      {"past the end", Big32(100) + std::string(30, 'k'), slibKeyedEntryWalker::Stop::pastEnd},
      {"short header", std::string(10, 'k'), slibKeyedEntryWalker::Stop::shortHeader},
      {"nothing", "", slibKeyedEntryWalker::Stop::end},
  };
  for (const Case& c : cases) {
    OpenWith(good + c.tail);
    EXPECT_EQ(CountEntries(mRefNum), 1) << c.what;
    EXPECT_EQ(FindEntry(mRefNum, {'ZZZZ', 1, 0, 0}, nullptr), eofErr) << c.what;
    slibKeyedEntryWalker walker(mRefNum);
    SInt64 start = 0;
    GRAHeader header;
    // The first Next yields the good record, and the second reports eofErr with the reason for
    // stopping.
    EXPECT_EQ(walker.Next(&start, &header), noErr);
    EXPECT_EQ(walker.Next(&start, &header), eofErr);
    EXPECT_EQ(walker.StopReason(), c.stop) << c.what;
    EXPECT_EQ(walker.StopOffset(), SInt64(good.size()));
  }
}

// A resize that fails (the file may not grow) is reported and the file is
// left as it was; so is an append that does not fit.
TEST_F(KeyedEntryFile, AFailedSaveLosesNothing) {
  const std::string before =
      RecordBytes({'TEXT', 1, 0, 0}, std::string(500, 'a')) + RecordBytes({'TEXT', 2, 0, 0}, "b");
  OpenWith(before);
  // The limit runs in a child process so that it does not bind the test process. With SIGXFSZ
  // ignored, a write beyond the limit returns an error instead of ending the process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {before.size(), before.size()};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The 600 c's would grow the first record by 100 bytes, and the new key would append 23 bytes.
    // Both exceed the limit of before.size(), so both saves must fail, and the child's exit code 0
    // reports that they did.
    const bool fine = Save({'TEXT', 1, 0, 0}, std::string(600, 'c')) != noErr &&
                      Save({'TEXT', 3, 0, 0}, "new") != noErr;
    _exit(fine ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(FileBytes(), before);
  // A negative data length is refused before anything is written.
  EXPECT_EQ(SaveEntry(mRefNum, {'TEXT', 1, 0, 0}, "x", -1), paramErr);

  // A delete that cannot move the tail (no memory for it nor for a transfer
  // buffer) reports it.
  SetMemoryBudget(LiveMemoryBytes() + 10);
  EXPECT_EQ(DeleteEntry(mRefNum, {'TEXT', 1, 0, 0}), kNoEditBufferErr);
  ResetMemoryFailures();
  EXPECT_EQ(FileBytes(), before);
  // Reading needs a new handle, and when that allocation fails the read gives null.
  FailNextAllocations(1);
  EXPECT_EQ(Read({'TEXT', 1, 0, 0}), std::nullopt);
}

// The walk reads the file in large steps; it must find what a walk of one
// positioning and one 20-byte read per record finds, also across the steps.
TEST_F(KeyedEntryFile, BufferedWalkAgreesWithOneReadPerHeader) {
  std::mt19937 random(11);
  for (int round = 0; round < 4; ++round) {
    std::string bytes;
    const int records = 200 + int(random() % 300);
    for (int i = 0; i < records; ++i) {
      // Mostly small records, a few larger than the walk's step.
      const size_t length = random() % 50 == 0 ? 70000 + random() % 5000 : random() % 400;
      bytes += RecordBytes({'TYP0' + UInt32(random() % 3), UInt32(random() % 20), 0, 0},
                           std::string(length, 'd'));
    }
    // Odd rounds end with a header of length 0, which must stop the walk at that point.
    if (round % 2) bytes += Big32(0) + "broken tail";
    OpenWith(bytes);
    // The plain walk, one header at a time.
    std::vector<std::pair<SInt64, GRACompare>> plain;
    // The reference walk stops on a short read, on a length below 20, or on a record that runs
    // past the end. These are the same rules the buffered walk follows.
    for (SInt64 at = 0;;) {
      UInt8 header[20];
      if (slibReadAt(mRefNum, at, header, 20) != noErr) break;
      const UInt32 length = slibGet32(header);
      if (length < 20 || at + length > SInt64(bytes.size())) break;
      plain.push_back({at, {slibGet32(header + 4), slibGet32(header + 8), 0, 0}});
      at += length;
    }
    ASSERT_EQ(CountEntries(mRefNum), SInt32(plain.size()));
    for (int probe = 0; probe < 40; ++probe) {
      const SInt32 index = SInt32(random() % plain.size()) + 1;
      GRACompare key{};
      SInt32 length = 0;
      ASSERT_EQ(FindIndexedEntry(mRefNum, index, &key, &length), noErr);
      EXPECT_EQ(key.unitType, plain[size_t(index - 1)].second.unitType);
      // The query uses wildcards for compare2 and compare3. The expected hit is the first match in
      // file order, because FindEntry stops at the first record that matches.
      const GRACompare query = {'TYP0' + UInt32(random() % 3), UInt32(random() % 20), W, W};
      SInt64 expected = -1;
      for (const auto& [at, k] : plain)
        if (CompareCriteria(&query, &k)) {
          expected = at;
          break;
        }
      const OSErr err = FindEntry(mRefNum, query, nullptr);
      SInt64 mark = 0;
      FSGetForkPosition(mRefNum, &mark);
      // On a hit, FindEntry leaves the mark at the record's data, 20 bytes past its start.
      if (expected < 0)
        EXPECT_EQ(err, eofErr);
      else
        EXPECT_EQ(mark, expected + 20);
    }
  }
}

}  // namespace
