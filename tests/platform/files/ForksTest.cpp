/*
 * Exercises opening, reading, writing, sizing, allocating and closing data and resource forks. The
 * ForksTest fixture creates an empty file in SetUp. TearDown requires every fork to be closed and
 * then resets toolbox state, so each test must close every refNum it opens. The tests trace the
 * mark and length through each call, check which pairs of access permissions may share a file, map
 * refused permissions and the file-size limit to File Manager errors, and read fork details back
 * through PBGetFCBInfoSync.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <string>

#include "FileTesting.h"
#include "support/TempFolder.h"
#include "toolbox/Files.h"
#include "toolbox/FilesTesting.h"
#include "toolbox/ToolboxTesting.h"

namespace {

class ForksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp.Path().empty());
    spec = SpecOf(temp / "file");
    // The file must exist before either of its forks can be opened.
    ASSERT_EQ(FSpCreate(&spec, 'ttxt', 'TEXT', smSystemScript), noErr);
  }
  void TearDown() override {
    // Any fork left open fails the test here.
    EXPECT_EQ(FilesTestingOpenForkCount(), 0);
    ResetToolboxForTesting();
  }

  TempFolder temp;
  FSSpec spec{};
};

TEST_F(ForksTest, ReadsAndWritesAtEveryPositionMode) {
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &refNum), noErr);
  // WriteAll writes from offset 0 and leaves the mark after the last byte, which is 10 here.
  ASSERT_EQ(WriteAll(refNum, "0123456789"), noErr);
  SInt32 position = -1;
  EXPECT_EQ(GetFPos(refNum, &position), noErr);
  EXPECT_EQ(position, 10);

  struct Case {
    SInt16 mode;
    SInt32 offset;
    OSErr expected;
    SInt32 position;  // afterwards
  };
  // Each case starts from the mark the previous case left. From 3, +2 gives 5 and -5 gives 0. From
  // the 10-byte end, -1 gives 9. fsAtMark ignores its offset. 11 is past the end (eofErr) and
  // negative targets give posErr, and all three leave the mark at 10.
  const Case cases[] = {
      {fsFromStart, 3, noErr, 3},    {fsFromMark, 2, noErr, 5},     {fsFromMark, -5, noErr, 0},
      {fsFromLEOF, -1, noErr, 9},    {fsAtMark, 100, noErr, 9},     {fsFromLEOF, 0, noErr, 10},
      {fsFromStart, 11, eofErr, 10}, {fsFromStart, -1, posErr, 10}, {fsFromMark, -11, posErr, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.offset);
    EXPECT_EQ(SetFPos(refNum, c.mode, c.offset), c.expected);
    EXPECT_EQ(GetFPos(refNum, &position), noErr);
    EXPECT_EQ(position, c.position);
  }

  // A read past the end gives the bytes that were there.
  char buffer[8] = {};
  SInt32 count = 8;
  ASSERT_EQ(SetFPos(refNum, fsFromStart, 6), noErr);
  // From offset 6 only 4 of the 8 requested bytes exist. count is reduced to 4 and eofErr is
  // returned.
  EXPECT_EQ(FSRead(refNum, &count, buffer), eofErr);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  count = 1;
  // At the end, no bytes are read and count becomes 0.
  EXPECT_EQ(FSRead(refNum, &count, buffer), eofErr);
  EXPECT_EQ(count, 0);

  // The 64-bit calls read anywhere without moving through the mark first.
  ByteCount actual = 0;
  // The fork calls take their position with each call. Here 3 bytes are read from offset 2.
  EXPECT_EQ(FSReadFork(refNum, fsFromStart, 2, 3, buffer, &actual), noErr);
  EXPECT_EQ(std::string(buffer, actual), "234");
  // The write lands 2 bytes past the 10-byte end, at 12. The length becomes 13 and the gap reads
  // as zero bytes.
  EXPECT_EQ(FSWriteFork(refNum, fsFromLEOF, 2, 1, "!", &actual), noErr);
  SInt32 length = 0;
  EXPECT_EQ(GetEOF(refNum, &length), noErr);
  EXPECT_EQ(length, 13);
  EXPECT_EQ(FSClose(refNum), noErr);
  EXPECT_EQ(ReadWholeFile(temp / "file"), std::string("0123456789\0\0!", 13));
  // A refNum that is already closed is unknown, so closing or reading it gives rfNumErr.
  EXPECT_EQ(FSClose(refNum), rfNumErr);
  count = 1;
  EXPECT_EQ(FSRead(refNum, &count, buffer), rfNumErr);
}

TEST_F(ForksTest, SetsLengthsAndKeepsTheMarkInside) {
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &refNum), noErr);
  ASSERT_EQ(WriteAll(refNum, "abcdef"), noErr);
  // Cutting the length to 3 pulls the mark back from 6 to the new end.
  EXPECT_EQ(SetEOF(refNum, 3), noErr);
  SInt32 position = 0;
  EXPECT_EQ(GetFPos(refNum, &position), noErr);
  EXPECT_EQ(position, 3);
  // Growing the length back to 5 zero-fills the new bytes instead of restoring "de".
  EXPECT_EQ(FSSetForkSize(refNum, fsFromStart, 5), noErr);
  EXPECT_EQ(SetEOF(refNum, -1), posErr);
  SInt64 size = 0;
  EXPECT_EQ(FSGetForkSize(refNum, &size), noErr);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(FSClose(refNum), noErr);
  EXPECT_EQ(ReadWholeFile(temp / "file"), std::string("abc\0\0", 5));
}

TEST_F(ForksTest, ThirtyTwoBitCallsRefuseWhatDoesNotFit) {
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &refNum), noErr);
  const SInt64 far = SInt64(3) << 30;  // past 2 GiB; the file stays sparse
  ByteCount actual = 0;
  ASSERT_EQ(FSWriteFork(refNum, fsFromStart, far, 1, "x", &actual), noErr);
  SInt64 size = 0;
  EXPECT_EQ(FSGetForkSize(refNum, &size), noErr);
  EXPECT_EQ(size, far + 1);
  SInt32 small = 0;
  // 3 GiB does not fit in SInt32, so the 32-bit calls return paramErr instead of a shortened
  // value.
  EXPECT_EQ(GetEOF(refNum, &small), paramErr);
  EXPECT_EQ(GetFPos(refNum, &small), paramErr);
  char byte = 0;
  // The 64-bit call still reads the byte far out.
  EXPECT_EQ(FSReadFork(refNum, fsFromStart, far, 1, &byte, &actual), noErr);
  EXPECT_EQ(byte, 'x');
  EXPECT_EQ(FSClose(refNum), noErr);
}

TEST_F(ForksTest, OnePathWritesAForkAtATime) {
  struct Case {
    SInt8 first, second;
    OSErr expected;
  };
  // A second writer is allowed only when both opens use fsRdWrShPerm. fsCurPerm settles for
  // reading while another path writes. 5 is not a valid permission.
  const Case cases[] = {
      {fsRdWrPerm, fsRdWrPerm, opWrErr},   {fsRdWrPerm, fsWrPerm, opWrErr},
      {fsWrPerm, fsRdWrShPerm, opWrErr},   {fsRdWrShPerm, fsRdWrPerm, opWrErr},
      {fsRdWrShPerm, fsRdWrShPerm, noErr}, {fsRdWrPerm, fsRdPerm, noErr},
      {fsRdWrPerm, fsCurPerm, noErr},  // falls back to reading
      {fsRdPerm, fsRdWrPerm, noErr},       {fsRdWrPerm, 5, paramErr},
  };
  // Each fork kind keeps its own access rules, so the same table is checked on both forks.
  for (bool resourceFork : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << resourceFork << " " << int(c.first) << " " << int(c.second));
      auto open = resourceFork ? FSpOpenRF : FSpOpenDF;
      SInt16 first = 0, second = 0;
      ASSERT_EQ(open(&spec, c.first, &first), noErr);
      EXPECT_EQ(open(&spec, c.second, &second), c.expected);
      // The second refNum is closed only if it opened, so the fixture's count of open forks ends
      // at zero.
      if (c.expected == noErr) {
        EXPECT_NE(first, second);
        EXPECT_EQ(FSClose(second), noErr);
      }
      EXPECT_EQ(FSClose(first), noErr);
    }
  }

  // A fork opened for reading refuses writes; the other fork is separate.
  SInt16 reader = 0, writer = 0;
  ASSERT_EQ(FSpOpenDF(&spec, fsRdPerm, &reader), noErr);
  SInt32 count = 1;
  EXPECT_EQ(FSWrite(reader, &count, "x"), wrPermErr);
  EXPECT_EQ(SetEOF(reader, 0), wrPermErr);
  EXPECT_EQ(Allocate(reader, &count), wrPermErr);
  // Opening the resource fork for writing succeeds while the data fork is open for reading.
  EXPECT_EQ(FSpOpenRF(&spec, fsRdWrPerm, &writer), noErr);
  EXPECT_EQ(FSClose(writer), noErr);
  EXPECT_EQ(FSClose(reader), noErr);
}

TEST_F(ForksTest, MapsRefusedPermissionsAndMissingFiles) {
  ASSERT_EQ(chmod((temp / "file").c_str(), 0444), 0);
  SInt16 refNum = 0;
  if (geteuid() != 0) {  // root may write anything
    EXPECT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &refNum), permErr);
    EXPECT_EQ(FSpOpenRF(&spec, fsWrPerm, &refNum), permErr);
    // The current permission settles for reading.
    ASSERT_EQ(FSpOpenDF(&spec, fsCurPerm, &refNum), noErr);
    SInt32 count = 1;
    EXPECT_EQ(FSWrite(refNum, &count, "x"), wrPermErr);
    EXPECT_EQ(FSClose(refNum), noErr);
  }

  FSSpec absent = SpecOf(temp / "absent");
  EXPECT_EQ(FSpOpenDF(&absent, fsRdPerm, &refNum), fnfErr);
  FSSpec folder = SpecOf(temp.Path());
  // A folder has no forks to open.
  EXPECT_EQ(FSpOpenDF(&folder, fsRdPerm, &refNum), notAFileErr);
  // Without a place to store the refNum, the open is refused before the file is touched.
  EXPECT_EQ(FSpOpenDF(&spec, fsRdPerm, nullptr), paramErr);
}

TEST_F(ForksTest, OpensForksByName) {
  HFSUniStr255 dataName, resourceName;
  ASSERT_EQ(FSGetDataForkName(&dataName), noErr);
  ASSERT_EQ(FSGetResourceForkName(&resourceName), noErr);
  // The data fork's name is empty, and passing that empty name opens the data fork.
  EXPECT_EQ(dataName.length, 0);
  EXPECT_EQ(
      std::u16string(reinterpret_cast<const char16_t*>(resourceName.unicode), resourceName.length),
      u"RESOURCE_FORK");
  FSRef ref;
  ASSERT_EQ(FSpMakeFSRef(&spec, &ref), noErr);
  SInt16 data = 0, resource = 0, other = 0;
  ASSERT_EQ(FSOpenFork(&ref, dataName.length, dataName.unicode, fsRdWrPerm, &data), noErr);
  ASSERT_EQ(FSOpenFork(&ref, resourceName.length, resourceName.unicode, fsRdWrPerm, &resource),
            noErr);
  const UniChar other16[] = {'x'};
  // Any name other than these two gives errFSForkNotFound.
  EXPECT_EQ(FSOpenFork(&ref, 1, other16, fsRdPerm, &other), errFSForkNotFound);

  ASSERT_EQ(WriteAll(data, "data"), noErr);
  ASSERT_EQ(WriteAll(resource, "resources"), noErr);
  SInt64 size = 0;
  EXPECT_EQ(FSGetForkSize(resource, &size), noErr);
  EXPECT_EQ(size, 9);
  EXPECT_EQ(FSCloseFork(data), noErr);
  EXPECT_EQ(FSCloseFork(resource), noErr);
  // The on-disk file holds only the data fork's bytes, while the resource fork keeps its 9 bytes
  // apart from them.
  EXPECT_EQ(ReadWholeFile(temp / "file"), "data");
}

TEST_F(ForksTest, AllocateReservesSpaceWithoutChangingTheLength) {
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &refNum), noErr);
  ASSERT_EQ(WriteAll(refNum, "abc"), noErr);
  SInt32 count = 1 << 20;
  EXPECT_EQ(Allocate(refNum, &count), noErr);
  // count returns the full 1 MiB asked for, yet the length below stays at 3.
  EXPECT_EQ(count, 1 << 20);
  struct stat info;
  ASSERT_EQ(stat((temp / "file").c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 3);
  // st_blocks counts 512-byte units, so the reserved space must cover at least 1 MiB.
  EXPECT_GE(info.st_blocks * 512, 1 << 20);
  EXPECT_EQ(FSClose(refNum), noErr);
}

// The disk is full as far as the process goes when its file-size limit is
// reached: no privileges needed to show it.
TEST_F(ForksTest, AllocateOnAFullDiskLeavesTheFileAsItWas) {
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &refNum), noErr);
  ASSERT_EQ(WriteAll(refNum, "abc"), noErr);
  struct stat before;
  ASSERT_EQ(stat((temp / "file").c_str(), &before), 0);

  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ is ignored so that going over the limit makes the calls fail instead of ending the
  // process.
  auto savedSignal = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  SInt32 count = 1 << 20;
  OSErr allocated = Allocate(refNum, &count);
  SInt32 written = 1 << 17;
  std::string big(size_t(written), 'z');
  OSErr wrote = FSWrite(refNum, &written, big.data());
  OSErr grown = SetEOF(refNum, 1 << 20);
  SInt32 one = 1;
  OSErr again = FSWrite(refNum, &one, "z");

  // The limit and the signal action are restored before any expectation, so a failure cannot leave
  // them in place.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, savedSignal);

  EXPECT_EQ(allocated, dskFulErr);
  // A failed Allocate reports zero bytes reserved.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(grown, dskFulErr);
  // A write stops where the disk is full, saying how much went in; and
  // another one finds no room at all.
  EXPECT_EQ(wrote, dskFulErr);
  // WriteAll left the mark at 3, so only 65536 - 3 = 65533 of the 131072 bytes fit under the 64
  // KiB limit.
  EXPECT_EQ(written, 64 * 1024 - 3);
  EXPECT_EQ(again, dskFulErr);
  EXPECT_EQ(one, 0);
  EXPECT_EQ(FSClose(refNum), noErr);
  struct stat after;
  ASSERT_EQ(stat((temp / "file").c_str(), &after), 0);
  // The partial write left the file exactly at the limit. The failed Allocate and SetEOF did not
  // change it.
  EXPECT_EQ(after.st_size, 64 * 1024);
}

TEST_F(ForksTest, TellsAboutOpenForks) {
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenRF(&spec, fsRdWrPerm, &refNum), noErr);
  ASSERT_EQ(WriteAll(refNum, "12345"), noErr);
  Str63 name = {};
  FCBPBRec pb{};
  pb.ioRefNum = refNum;
  // PBGetFCBInfoSync copies the fork's file name into this buffer.
  pb.ioNamePtr = name;
  ASSERT_EQ(PBGetFCBInfoSync(&pb), noErr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "file");
  EXPECT_EQ(pb.ioFCBVRefNum, spec.vRefNum);
  EXPECT_EQ(pb.ioFCBParID, SInt32(spec.parID));
  // The fork was opened for writing and is the resource fork, so exactly these two flags are set.
  EXPECT_EQ(pb.ioFCBFlags, kioFCBWriteMask | kioFCBResourceMask);
  EXPECT_EQ(pb.ioFCBEOF, 5);
  // ioFCBCrPs is the mark, which WriteAll left after its 5 bytes.
  EXPECT_EQ(pb.ioFCBCrPs, 5);

  // By index, the same fork; past the last, nothing.
  FCBPBRec byIndex{};
  // With an index instead of a refNum, index 1 is the first open fork, and this fork is the only
  // one open.
  byIndex.ioFCBIndx = 1;
  EXPECT_EQ(PBGetFCBInfoSync(&byIndex), noErr);
  EXPECT_EQ(byIndex.ioRefNum, refNum);
  byIndex.ioFCBIndx = 2;
  EXPECT_EQ(PBGetFCBInfoSync(&byIndex), fnOpnErr);

  // The name follows a rename.
  ASSERT_EQ(FSpRename(&spec, PString("new name")), noErr);
  ASSERT_EQ(PBGetFCBInfoSync(&pb), noErr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "new name");

  ParamBlockRec flush{};
  flush.ioParam.ioRefNum = refNum;
  EXPECT_EQ(PBFlushFileSync(&flush), noErr);
  EXPECT_EQ(FSClose(refNum), noErr);
  // Index 0 looks the fork up by ioRefNum, which was closed above.
  pb.ioFCBIndx = 0;
  EXPECT_EQ(PBGetFCBInfoSync(&pb), rfNumErr);
  flush.ioParam.ioRefNum = refNum;
  EXPECT_EQ(PBFlushFileSync(&flush), rfNumErr);
}

}  // namespace
