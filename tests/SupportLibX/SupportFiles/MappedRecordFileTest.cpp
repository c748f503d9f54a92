/*
 * Checks the mapped record file end to end through its public calls, comparing the bytes on disk
 * with layouts built here. A file is a 16-byte big-endian header (version, map offset, entry
 * count, permissions), then the entry data packed from offset 16 in map order, then a map of
 * 24-byte records (length, offset, type and three criteria). Lookups take the first map record
 * whose key matches, with wildcards on either side, and a save either rewrites that entry or
 * appends a new one. TearDown closes every map and lifts memory failures, so an assertion that
 * stops a test early leaves nothing open for the next one.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "RecordFileFixture.h"
#include "SupportFiles/MappedRecordFile.h"
#include "SupportFiles/MappedRecordQueries.h"
#include "toolbox/Memory.h"
#include "toolbox/MemoryTesting.h"

namespace {

constexpr UInt32 W = kGRAWildcard;

class MappedRecordFile : public RecordFileTest {
 protected:
  // Runs before the fixture's own teardown so maps left open by a failed assertion are closed and
  // any memory limit is lifted.
  void TearDown() override {
    CloseAllMappedFiles();
    ResetMemoryFailures();
    RecordFileTest::TearDown();
  }

  // Makes the file `name` and opens it.
  SInt16 Create(const std::string& name = "records") {
    const FSSpec spec = Spec(name);
    // An EXPECT rather than an ASSERT: an existing file shows up as a create error and the open is
    // still tried.
    EXPECT_EQ(CreateMFile(&spec, 'RSED', 'DATA'), noErr);
    return Open(name);
  }

  // Returns the number OpenMFile gave; -1 remains only if OpenMFile never writes it, and the
  // refused opens below come back as 0.
  SInt16 Open(const std::string& name = "records", OSErr expected = noErr) {
    const FSSpec spec = Spec(name);
    SInt16 refNum = -1;
    EXPECT_EQ(OpenMFile(&spec, fsRdWrPerm, &refNum), expected) << name;
    return refNum;
  }

  static OSErr Save(SInt16 refNum, GRACompare key, const std::string& data) {
    // The size goes in as SInt32, so strings saved through this helper stay far below 2 GiB.
    return SaveMEntry(refNum, key, data.data(), SInt32(data.size()));
  }

  // The entry's bytes, or nullopt when the read gives none.
  static std::optional<std::string> Read(SInt16 refNum, GRACompare key) {
    // ReadMEntry hands back a handle the caller owns, so it is copied and disposed at once.
    Handle h = ReadMEntry(refNum, key);
    if (!h) return std::nullopt;
    std::string bytes(*h, size_t(GetHandleSize(h)));
    DisposeHandle(h);
    return bytes;
  }

  // Builds the header as stored; for example, Header(19, 1) is one 3-byte entry with the map at 16
  // + 3.
  static std::string Header(UInt32 mapAt, UInt32 count, UInt32 permissions = 0) {
    return Big32(kMFileVersion) + Big32(mapAt) + Big32(count) + Big32(permissions);
  }
  // Builds one 24-byte map record: data length, data offset, then the key's four fields, each
  // big-endian.
  static std::string Record(UInt32 length, UInt32 at, GRACompare key) {
    return Big32(length) + Big32(at) + Big32(key.unitType) + Big32(key.compare1) +
           Big32(key.compare2) + Big32(key.compare3);
  }
};

TEST_F(MappedRecordFile, MakesTheSmallestFileAndTheFortyThreeByteExample) {
  // An empty file is only the header, with the map at 16 and no entries. Saving "abc" puts the
  // data at 16 and the map at 19, so the file is 16 + 3 + 24 = 43 bytes. Closing the only open
  // file leaves gFileMaps empty.
  const SInt16 refNum = Create();
  EXPECT_EQ(ReadWhole(Path("records")), Hex("00010000 00000010 00000000 00000000"));
  ASSERT_EQ(Save(refNum, {'TEXT', 1, 0, 0}, "abc"), noErr);
  ASSERT_EQ(CloseMFile(refNum), noErr);
  EXPECT_EQ(gFileMaps, nullptr);
  EXPECT_EQ(ReadWhole(Path("records")), Hex(R"(
      00 01 00 00  00 00 00 13  00 00 00 01  00 00 00 00
      61 62 63
      00 00 00 03  00 00 00 10  54 45 58 54  00 00 00 01  00 00 00 00  00 00 00 00)"));
}

TEST_F(MappedRecordFile, PacksEntriesOfFiveZeroAndSevenBytes) {
  SInt16 refNum = Create();
  ASSERT_EQ(Save(refNum, {'TEXT', 1, 0, 0}, "AAAAA"), noErr);
  ASSERT_EQ(Save(refNum, {'TEXT', 2, 0, 0}, ""), noErr);
  ASSERT_EQ(Save(refNum, {'PICT', 3, 4, 5}, "BBBBBBB"), noErr);
  ASSERT_EQ(CloseMFile(refNum), noErr);
  const std::string data = "AAAAABBBBBBB";
  // Data is packed with no gaps: 5 bytes at 16, the empty entry at 21 sharing its offset with the
  // next one, 7 bytes at 21, and the map at 16 + 12 = 28.
  EXPECT_EQ(ReadWhole(Path("records")), Header(28, 3) + data + Record(5, 16, {'TEXT', 1, 0, 0}) +
                                            Record(0, 21, {'TEXT', 2, 0, 0}) +
                                            Record(7, 21, {'PICT', 3, 4, 5}));

  // Deleting the middle one keeps the order, repacks, and leaves the file's
  // length: 24 bytes of no meaning behind the shorter map.
  refNum = Open();
  EXPECT_EQ(Read(refNum, {'PICT', W, W, W}), "BBBBBBB");
  ASSERT_EQ(DeleteMEntry(refNum, {'TEXT', 2, 0, 0}), noErr);
  ASSERT_EQ(CloseMFile(refNum), noErr);
  const std::string file = ReadWhole(Path("records"));
  // The file stays at 16 + 12 + 3 × 24 = 100 bytes, while the header, the data and two records
  // fill only the first 76.
  ASSERT_EQ(file.size(), 100u);
  EXPECT_EQ(file.substr(0, 76), Header(28, 2) + data + Record(5, 16, {'TEXT', 1, 0, 0}) +
                                    Record(7, 21, {'PICT', 3, 4, 5}));
}

// Each layout must be refused before any map is kept or any byte is written. The bounds must hold
// without 32-bit wrap: 0xFFFFFFF0 + 24 and 0x0AAAAAAB × 24 both wrap to 8, which would seem to
// fit. Entries must lie between 16 and the map offset, and their lengths together must fit that
// span: two 3-byte entries need 6 bytes where only 3 exist.
TEST_F(MappedRecordFile, RefusesFilesThatAreNotWhole) {
  struct Case {
    const char* what;
    std::string bytes;
    OSErr expected;
  } cases[] = {
      {"empty", "", kMFileShortHeaderErr},
      {"15 bytes", Header(16, 0).substr(0, 15), kMFileShortHeaderErr},
      {"version 2", Hex("00020000 00000010 00000000 00000000"), kMFileVersionErr},
      {"map past the end", Header(16, 1) + std::string(23, '\0'), eofErr},
      {"map behind the end", Header(0xFFFFFFF0, 1) + std::string(24, '\0'), eofErr},
      {"map size overflows", Header(16, 0x0AAAAAAB) + std::string(24, '\0'), eofErr},
      {"most entries", Header(16, 0xFFFFFFFF) + std::string(48, '\0'), eofErr},
      {"map inside the header", Header(8, 0) + std::string(8, '\0'), eofErr},
      {"entry past the data", Header(19, 1) + "abc" + Record(4, 16, {'TEXT', 1, 0, 0}), eofErr},
      {"entry in the header", Header(19, 1) + "abc" + Record(3, 15, {'TEXT', 1, 0, 0}), eofErr},
      {"entries overlap, too long together",
       Header(19, 2) + "abc" + Record(3, 16, {'TEXT', 1, 0, 0}) + Record(3, 16, {'TEXT', 2, 0, 0}),
       eofErr},
  };
  for (const Case& c : cases) {
    WriteWhole(Path("bad"), c.bytes);
    // A refused open gives reference number 0.
    EXPECT_EQ(Open("bad", c.expected), 0) << c.what;
    EXPECT_EQ(gFileMaps, nullptr) << c.what;
    EXPECT_EQ(ReadWhole(Path("bad")), c.bytes) << c.what;
  }
}

TEST_F(MappedRecordFile, PermissionsBitTwoRefusesChangesButNotReads) {
  // A permissions value of 2 locks the file. Every change gives kMFileLockedErr, whether it would
  // rewrite an entry or append one, but reads and counts still work.
  WriteWhole(Path("records"), Header(19, 1, 2) + "abc" + Record(3, 16, {'TEXT', 1, 0, 0}));
  const std::string before = ReadWhole(Path("records"));
  const SInt16 refNum = Open();
  EXPECT_EQ(Save(refNum, {'TEXT', 1, 0, 0}, "xyz"), kMFileLockedErr);
  EXPECT_EQ(Save(refNum, {'TEXT', 9, 0, 0}, "xyz"), kMFileLockedErr);
  EXPECT_EQ(DeleteMEntry(refNum, {'TEXT', 1, 0, 0}), kMFileLockedErr);
  EXPECT_EQ(Read(refNum, {'TEXT', 1, 0, 0}), "abc");
  EXPECT_EQ(CountMEntries(refNum, 'TEXT'), 1);
  EXPECT_EQ(CloseMFile(refNum), noErr);
  EXPECT_EQ(ReadWhole(Path("records")), before);
}

TEST_F(MappedRecordFile, ResizingAnEntryMovesTheLaterOnes) {
  SInt16 refNum = Create();
  ASSERT_EQ(Save(refNum, {'TEXT', 1, 0, 0}, "one"), noErr);
  ASSERT_EQ(Save(refNum, {'TEXT', 2, 0, 0}, "two"), noErr);
  ASSERT_EQ(Save(refNum, {'TEXT', 3, 0, 0}, "three"), noErr);
  ASSERT_EQ(CloseMFile(refNum), noErr);

  refNum = Open();
  // The same length writes only the data: the map stays unchanged and unwritten.
  ASSERT_EQ(Save(refNum, {'TEXT', 2, 0, 0}, "TWO"), noErr);
  EXPECT_EQ((**abcdefGetFileMap(refNum)).flags & kFileMapChangedMask, 0);
  // The longer first entry pushes the later data up by 10 bytes, and the shorter second pulls the
  // third down by 2. The third's bytes must still read back intact.
  ASSERT_EQ(Save(refNum, {'TEXT', 1, 0, 0}, "first, longer"), noErr);
  ASSERT_EQ(Save(refNum, {'TEXT', 2, 0, 0}, "2"), noErr);
  EXPECT_EQ(Read(refNum, {'TEXT', 3, 0, 0}), "three");
  EXPECT_EQ(IndexToMEntry(refNum, {'TEXT', 3, 0, 0}), noErr);
  SInt64 mark = 0;
  FSGetForkPosition(refNum, &mark);
  // IndexToMEntry leaves the fork's mark at the entry's data: 16 + 13 ("first, longer") + 1 ("2")
  // = 30.
  EXPECT_EQ(mark, 16 + 13 + 1);
  EXPECT_EQ(IndexToMEntry(refNum, {'TEXT', 4, 0, 0}), kMEntryNotFoundErr);
  // A handle's whole contents; its lock state stays as it was.
  Handle three = NewHandle(5);
  BlockMoveData("THREE", *three, 5);
  HLock(three);
  ASSERT_EQ(SaveMEntryHandle(refNum, {'TEXT', 3, 0, 0}, three), noErr);
  EXPECT_NE(HGetState(three) & kHandleLockedMask, 0);
  DisposeHandle(three);
  ASSERT_EQ(CloseMFile(refNum), noErr);
  // Header(35, 3) because 16 + 13 + 1 + 5 = 35. The compared span is the header, the 19 data bytes
  // and three records.
  EXPECT_EQ(ReadWhole(Path("records")).substr(0, 16 + 19 + 72),
            Header(35, 3) + "first, longer2THREE" + Record(13, 16, {'TEXT', 1, 0, 0}) +
                Record(1, 29, {'TEXT', 2, 0, 0}) + Record(5, 30, {'TEXT', 3, 0, 0}));
}

TEST_F(MappedRecordFile, WildcardsMatchOnBothSidesAndStoredKeysStay) {
  // The wildcard key matches the stored TEXT entry, so its data is replaced and the stored type
  // stays TEXT. A key that matches nothing is appended with its wildcard stored, and that entry
  // then answers any type.
  SInt16 refNum = Create();
  ASSERT_EQ(Save(refNum, {'TEXT', 1, 2, 3}, "text"), noErr);
  ASSERT_EQ(Save(refNum, {W, 1, 2, 3}, "TEXT"), noErr);  // rewrites the first
  ASSERT_EQ(Save(refNum, {W, 7, 7, 7}, "any"), noErr);   // a new entry of type "****"
  EXPECT_EQ(Read(refNum, {'PICT', 7, 7, 7}), "any");
  EXPECT_EQ(Read(refNum, {'TEXT', W, W, W}), "TEXT");
  // A concrete stored type never answers a different concrete type.
  EXPECT_EQ(Read(refNum, {'PICT', 1, 2, 3}), std::nullopt);
  ASSERT_EQ(CloseMFile(refNum), noErr);
  EXPECT_EQ(
      ReadWhole(Path("records")),
      Header(23, 2) + "TEXTany" + Record(4, 16, {'TEXT', 1, 2, 3}) + Record(3, 20, {W, 7, 7, 7}));
}

TEST_F(MappedRecordFile, ReadingWithZeroSearchesEveryOpenFileInOrder) {
  // Reference number 0 reads from the open files in the order they were opened, and the first
  // match wins. abcdefGetFileMap(0) gives the earliest open map, which moves on to the next one
  // when that file closes.
  const SInt16 first = Create("first");
  const SInt16 second = Create("second");
  ASSERT_EQ(Save(first, {'TEXT', 1, 0, 0}, "first's"), noErr);
  ASSERT_EQ(Save(second, {'TEXT', 1, 0, 0}, "second's"), noErr);
  ASSERT_EQ(Save(second, {'TEXT', 2, 0, 0}, "only second's"), noErr);
  EXPECT_EQ(Read(0, {'TEXT', 1, 0, 0}), "first's");
  EXPECT_EQ(Read(0, {'TEXT', 2, 0, 0}), "only second's");
  EXPECT_EQ(Read(first, {'TEXT', 2, 0, 0}), std::nullopt);
  EXPECT_EQ(abcdefGetFileMap(0), abcdefGetFileMap(first));
  EXPECT_EQ(CloseMFile(first), noErr);
  EXPECT_EQ(abcdefGetFileMap(0), abcdefGetFileMap(second));
}

TEST_F(MappedRecordFile, ANumberWithNoOpenMapIsRefusedPlainly) {
  const SInt16 refNum = Create();
  ASSERT_EQ(Save(refNum, {'TEXT', 1, 0, 0}, "abc"), noErr);
  // An unknown reference number gives fnfErr from every call that returns an error and empty
  // results from the others. Number 0, which searches all files for reads, is refused for saves.
  const SInt16 stranger = refNum + 7;
  EXPECT_EQ(CloseMFile(stranger), fnfErr);
  EXPECT_EQ(Save(stranger, {'TEXT', 1, 0, 0}, "x"), fnfErr);
  EXPECT_EQ(Save(0, {'TEXT', 1, 0, 0}, "x"), fnfErr);
  EXPECT_EQ(DeleteMEntry(stranger, {'TEXT', 1, 0, 0}), fnfErr);
  EXPECT_EQ(IndexToMEntry(stranger, {'TEXT', 1, 0, 0}), fnfErr);
  EXPECT_EQ(Read(stranger, {'TEXT', 1, 0, 0}), std::nullopt);
  EXPECT_EQ(CountMEntries(stranger, 'TEXT'), 0);
  EXPECT_EQ(CollectTypeEntries(stranger, CompareArray{}), nullptr);
  // A missing key in a known file gives a different error and leaves its entries alone.
  EXPECT_EQ(DeleteMEntry(refNum, {'TEXT', 2, 0, 0}), kMEntryNotFoundErr);
  EXPECT_EQ(Read(refNum, {'TEXT', 1, 0, 0}), "abc");
}

TEST_F(MappedRecordFile, CreateLeavesAnExistingFileAndInitEmptiesOne) {
  WriteWhole(Path("records"), "precious");
  const FSSpec spec = Spec("records");
  // CreateMFile refuses an existing file with dupFNErr and leaves its bytes as they were.
  // InitMFile overwrites any file with the empty 16-byte header.
  EXPECT_EQ(CreateMFile(&spec, 'RSED', 'DATA'), dupFNErr);
  EXPECT_EQ(ReadWhole(Path("records")), "precious");
  EXPECT_EQ(InitMFile(&spec), noErr);
  EXPECT_EQ(ReadWhole(Path("records")), Header(16, 0));
}

// Saves, rewrites and deletes under random keys (wildcards in queries and
// in stored keys, duplicates) follow a plain model of the map: the first
// match in map order; and the closed file is byte for byte the model's.
TEST_F(MappedRecordFile, FollowsAPlainModelOnRandomWork) {
  struct Entry {
    GRACompare key;
    std::string data;
  };
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 random(seed);
    // Narrow ranges (2 types, then 5, 2 and 2 criteria) make duplicate keys, rewrites of an
    // existing match and stored wildcards frequent.
    auto key = [&](int wildPercent) {
      auto field = [&](UInt32 range, UInt32 base) {
        return int(random() % 100) < wildPercent ? W : base + UInt32(random() % range);
      };
      return GRACompare{field(2, 'TYPA'), field(5, 0), field(2, 0), field(2, 0)};
    };
    auto firstMatch = [](const std::vector<Entry>& model, const GRACompare& q) -> long {
      for (size_t i = 0; i < model.size(); ++i)
        if (CompareCriteria(&q, &model[i].key)) return long(i);
      return -1;
    };
    std::vector<Entry> model;
    const std::string name = "random" + std::to_string(seed);
    SInt16 refNum = Create(name);
    for (int round = 0; round < 4; ++round) {
      for (int step = 0; step < 150; ++step) {
        // Every third query has 20% wildcard fields and the rest 5%, so some saves store
        // wildcards.
        const GRACompare q = key(step % 3 == 0 ? 20 : 5);
        const unsigned op = random() % 10;
        // The model's first match decides each outcome: a save rewrites it or appends the query as
        // a new key, a delete removes it or expects kMEntryNotFoundErr, and a read returns its
        // data or none.
        const long at = firstMatch(model, q);
        if (op < 5) {
          const std::string data(random() % 40, char('a' + random() % 26));
          ASSERT_EQ(Save(refNum, q, data), noErr);
          if (at < 0)
            model.push_back({q, data});
          else
            model[size_t(at)].data = data;
        } else if (op < 7) {
          ASSERT_EQ(DeleteMEntry(refNum, q), at < 0 ? OSErr(kMEntryNotFoundErr) : OSErr(noErr));
          if (at >= 0) model.erase(model.begin() + at);
        } else {
          const auto read = Read(refNum, q);
          if (at < 0)
            ASSERT_EQ(read, std::nullopt);
          else
            ASSERT_EQ(read, model[size_t(at)].data) << "seed " << seed << " step " << step;
        }
      }
      ASSERT_EQ(CloseMFile(refNum), noErr);
      std::string data, map;
      // Rebuilds the expected file: data packed from 16 in model order, each record holding the
      // running offset, and the map right after the last data byte.
      UInt32 position = 16;
      for (const Entry& e : model) {
        data += e.data;
        map += Record(UInt32(e.data.size()), position, e.key);
        position += UInt32(e.data.size());
      }
      const std::string expected = Header(position, UInt32(model.size())) + data + map;
      // Only the expected prefix is compared, because deletes shorten the map without shortening
      // the file.
      ASSERT_EQ(ReadWhole(Path(name)).substr(0, expected.size()), expected) << "seed " << seed;
      // Reopening each round shows that the written file reads back as the model.
      refNum = Open(name);
    }
  }
}

// Memory refused: opening and saving give memFullErr and change nothing;
// reads give none.
TEST_F(MappedRecordFile, RefusedMemoryChangesNothing) {
  SInt16 refNum = Create();
  ASSERT_EQ(Save(refNum, {'TEXT', 1, 0, 0}, "abc"), noErr);
  ASSERT_EQ(CloseMFile(refNum), noErr);
  const std::string before = ReadWhole(Path("records"));

  // One and then two refused allocations during open both give memFullErr and leave no map
  // registered.
  for (long failures : {1, 2}) {
    FailNextAllocations(failures);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Open("records", memFullErr), 0);
    ::testing::internal::GetCapturedStderr();
    ResetMemoryFailures();
    EXPECT_EQ(gFileMaps, nullptr);
  }

  refNum = Open();
  FailNextAllocations(1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Save(refNum, {'TEXT', 2, 0, 0}, "new"), memFullErr);
  // A new entry whose handle cannot be sized gives memFullErr and prints exactly this line.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), " couldn't set size of entry handle!\n");
  FailNextAllocations(1);
  // A read whose handle cannot be allocated returns none.
  EXPECT_EQ(Read(refNum, {'TEXT', 1, 0, 0}), std::nullopt);
  ResetMemoryFailures();
  // Neither failure added a record or set kFileMapChangedMask, so the close writes nothing and the
  // file keeps its earlier bytes.
  EXPECT_EQ(CountMEntries(refNum, 'TEXT'), 1);
  EXPECT_EQ((**abcdefGetFileMap(refNum)).flags & kFileMapChangedMask, 0);
  ASSERT_EQ(CloseMFile(refNum), noErr);
  EXPECT_EQ(ReadWhole(Path("records")), before);
}

// A read that fails gives none, not a handle of whatever the block held.
TEST_F(MappedRecordFile, AFailedReadGivesNone) {
  SInt16 refNum = Create();
  ASSERT_EQ(Save(refNum, {'TEXT', 1, 0, 0}, "abc"), noErr);
  ASSERT_EQ(Save(refNum, {'TEXT', 2, 0, 0}, "defgh"), noErr);
  // Cutting the file to 20 bytes keeps the first entry (16 to 19) whole and leaves the second,
  // which runs from 19 to 24, short.
  std::filesystem::resize_file(Path("records"), 20);
  EXPECT_EQ(Read(refNum, {'TEXT', 1, 0, 0}), "abc");
  EXPECT_EQ(Read(refNum, {'TEXT', 2, 0, 0}), std::nullopt);
  // Index 1 among TEXT entries is the truncated second entry, so the positional read fails the
  // same way.
  EXPECT_EQ(ReadIndexedMEntry(refNum, 1, 'TEXT', nullptr), nullptr);
}

// A save or delete whose file edit fails returns the error and leaves the
// map and every entry as they were: the file may not grow (its size limit),
// or memory for the tail is short and no temporary file can be made.
TEST_F(MappedRecordFile, AFailedResizeLosesNothing) {
  SInt16 refNum = Create();
  ASSERT_EQ(Save(refNum, {'TEXT', 1, 0, 0}, std::string(3000, 'a')), noErr);
  ASSERT_EQ(Save(refNum, {'TEXT', 2, 0, 0}, std::string(3000, 'b')), noErr);
  ASSERT_EQ(CloseMFile(refNum), noErr);
  const std::string before = ReadWhole(Path("records"));

  // The size limit is set in a child so the test process keeps no limit. SIGXFSZ is ignored so a
  // write past the limit returns an error instead of killing the child.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    // The limit is the file's current size, so a save 100 bytes longer cannot grow the file.
    const rlimit limit = {before.size(), before.size()};
    setrlimit(RLIMIT_FSIZE, &limit);
    const SInt16 ref = Open();
    bool fine = Save(ref, {'TEXT', 1, 0, 0}, std::string(3100, 'c')) != noErr;
    fine = fine && Read(ref, {'TEXT', 1, 0, 0}) == std::string(3000, 'a');
    fine = fine && Read(ref, {'TEXT', 2, 0, 0}) == std::string(3000, 'b');
    fine = fine && CloseMFile(ref) == noErr;
    // The exit status carries the child's result, and _exit skips the test framework's exit
    // handling.
    _exit(fine ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadWhole(Path("records")), before);

  // Memory for the tail refused, and the temporary folder unusable.
  std::filesystem::remove_all(Path("env-TMPDIR"));
  std::filesystem::remove_all(Path("env-XDG_RUNTIME_DIR"));
  WriteWhole(Path("env-TMPDIR"), "not a folder");
  WriteWhole(Path("env-XDG_RUNTIME_DIR"), "not a folder");
  refNum = Open();
  // About 2000 spare bytes is less than the 3000-byte second entry, which has to move when the
  // first one shrinks or is deleted.
  SetMemoryBudget(LiveMemoryBytes() + 2000);
  EXPECT_NE(Save(refNum, {'TEXT', 1, 0, 0}, "short"), noErr);
  EXPECT_NE(DeleteMEntry(refNum, {'TEXT', 1, 0, 0}), noErr);
  ResetMemoryFailures();
  // Both failed edits leave two TEXT entries and the second entry's data whole.
  EXPECT_EQ(CountMEntries(refNum, 'TEXT'), 2);
  EXPECT_EQ(Read(refNum, {'TEXT', 2, 0, 0}), std::string(3000, 'b'));
  ASSERT_EQ(CloseMFile(refNum), noErr);
  EXPECT_EQ(ReadWhole(Path("records")), before);
}

// A close that cannot write the changed map says so, and writes no header
// that would point at a map that is not there.
TEST_F(MappedRecordFile, ACloseThatCannotWriteReportsIt) {
  SInt16 refNum = Create();
  ASSERT_EQ(Save(refNum, {'TEXT', 1, 0, 0}, "abc"), noErr);
  ASSERT_EQ(CloseMFile(refNum), noErr);
  const std::string before = ReadWhole(Path("records"));
  const FSSpec spec = Spec("records");
  // The file is opened read-only, so the map that ReIndexMEntries changes cannot be written back,
  // and the close must fail.
  ASSERT_EQ(OpenMFile(&spec, fsRdPerm, &refNum), noErr);
  ReIndexMEntries(refNum, 'TEXT', false, true, false);  // the map changes: compare2 1
  EXPECT_NE(CloseMFile(refNum), noErr);
  // The map is released even though the close failed.
  EXPECT_EQ(gFileMaps, nullptr);
  EXPECT_EQ(ReadWhole(Path("records")), before);
}

// A file closed just before the process is killed keeps every entry.
TEST_F(MappedRecordFile, AClosedFileSurvivesTheProcessBeingKilled) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child writes 50 entries of 0 to 49 bytes, closes the file, then kills itself so that no
  // exit code runs. _exit(2) runs only if the kill does not happen.
  if (child == 0) {
    const SInt16 ref = Create();
    for (UInt32 i = 0; i < 50; ++i)
      Save(ref, {'TEXT', i, 0, 0}, std::string(i, char('A' + i % 26)));
    if (CloseMFile(ref) != noErr) _exit(1);
    kill(getpid(), SIGKILL);
    _exit(2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  const SInt16 refNum = Open();
  // All 50 entries come back from the reopened file, including the empty one for i = 0.
  EXPECT_EQ(CountMEntries(refNum, 'TEXT'), 50);
  for (UInt32 i = 0; i < 50; ++i)
    EXPECT_EQ(Read(refNum, {'TEXT', i, 0, 0}), std::string(i, char('A' + i % 26)));
}

// Entries past 2 GiB are read and written; one that would end past
// 4 GiB - 1 is refused before anything is written. (Sparse files: the
// gigabytes cost no disk.)
TEST_F(MappedRecordFile, WorksPastTwoGigabytesAndStopsAtFour) {
  // 0x80000000 is 2 GiB, so the map offset 16 + 2 GiB does not fit in a signed 32-bit offset.
  const UInt32 bigLength = 0x80000000u;
  const UInt32 mapAt = 16 + bigLength;
  {
    std::ofstream make(Path("big"), std::ios::binary);
    make << Header(mapAt, 1);
  }
  // Grows the file to the map offset, then appends the single record after it.
  std::filesystem::resize_file(Path("big"), mapAt);
  {
    std::ofstream append(Path("big"), std::ios::binary | std::ios::app);
    append << Record(bigLength, 16, {'HUGE', 0, 0, 0});
  }
  SInt16 refNum = Open("big");
  // The 8 new bytes go where the map was, at mapAt, and the map moves after them.
  ASSERT_EQ(Save(refNum, {'TEXT', 1, 0, 0}, "past two"), noErr);
  EXPECT_EQ(Read(refNum, {'TEXT', 1, 0, 0}), "past two");
  // mapAt + 8 + 0x7FFFFFFF would pass 4 GiB - 1, so the length alone brings back paramErr.
  EXPECT_EQ(SaveMEntry(refNum, {'TEXT', 2, 0, 0}, "x", 0x7FFFFFFF), paramErr);
  EXPECT_EQ(Save(refNum, {'TEXT', 1, 0, 0}, "longer past two"), noErr);
  ASSERT_EQ(CloseMFile(refNum), noErr);
  // The 15-byte rewrite moves the map to mapAt + 15. The HUGE record stays first, followed by the
  // new entry at mapAt.
  EXPECT_EQ(ReadRange(Path("big"), 0, 16), Header(mapAt + 15, 2));
  EXPECT_EQ(ReadRange(Path("big"), mapAt, 15 + 48), "longer past two" +
                                                        Record(bigLength, 16, {'HUGE', 0, 0, 0}) +
                                                        Record(15, mapAt, {'TEXT', 1, 0, 0}));
}

}  // namespace
