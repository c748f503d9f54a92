#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "FileTesting.h"
#include "files/BigEndian.h"
#include "support/TempFolder.h"
#include "toolbox/Files.h"
#include "toolbox/FilesTesting.h"

namespace {

// A companion as this system writes it: header, the Finder-information
// entry (9) at 50 and the resource-fork entry (2) last at 82.
std::string Companion(const std::string& finderInfo, const std::string& resourceFork) {
  std::string bytes("\x00\x05\x16\x07\x00\x02\x00\x00", 8);
  bytes += std::string(16, '\0');
  bytes += std::string("\x00\x02", 2);
  bytes += std::string("\x00\x00\x00\x09\x00\x00\x00\x32\x00\x00\x00\x20", 12);
  bytes += std::string("\x00\x00\x00\x02\x00\x00\x00\x52", 8);
  UInt8 length[4];
  files::PutBE32(length, UInt32(resourceFork.size()));
  bytes.append(reinterpret_cast<char*>(length), 4);
  std::string info = finderInfo;
  info.resize(32, '\0');
  return bytes + info + resourceFork;
}

class CompanionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(temp.Path().empty()); }
  void TearDown() override { EXPECT_EQ(FilesTestingOpenForkCount(), 0); }
  TempFolder temp;
};

TEST_F(CompanionTest, KeepsTypeAndCreatorByteForByte) {
  FSSpec spec = SpecOf(temp / "letter");
  ASSERT_EQ(FSpCreate(&spec, 'ttxt', 'TEXT', smSystemScript), noErr);
  EXPECT_EQ(ReadWholeFile(temp / "letter"), "");
  EXPECT_EQ(ReadWholeFile(temp / "._letter"), Companion("TEXTttxt", ""));
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
  EXPECT_EQ(info.fdType, FourCC("TEXT"));
  EXPECT_EQ(info.fdCreator, FourCC("ttxt"));
  EXPECT_EQ(info.fdFlags, 0);

  // Flags and location go into the same entry, big-endian.
  info.fdFlags = kIsInvisible;
  info.fdLocation = {0x0102, 0x0304};
  ASSERT_EQ(FSpSetFInfo(&spec, &info), noErr);
  EXPECT_EQ(ReadWholeFile(temp / "._letter"),
            Companion(std::string("TEXTttxt\x40\x00\x01\x02\x03\x04", 14), ""));

  EXPECT_EQ(FSpCreate(&spec, 'ttxt', 'TEXT', smSystemScript), dupFNErr);
}

TEST_F(CompanionTest, MakesACompanionOnlyWhenThereIsSomethingToKeep) {
  FSSpec spec = SpecOf(temp / "plain");
  ASSERT_EQ(FSpCreate(&spec, 0, 0, smSystemScript), noErr);
  EXPECT_FALSE(Exists(temp / "._plain"));
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
  EXPECT_EQ(info.fdType, 0u);
  ASSERT_EQ(FSpSetFInfo(&spec, &info), noErr);
  EXPECT_FALSE(Exists(temp / "._plain"));

  // A resource fork opened for writing and closed empty leaves nothing.
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenRF(&spec, fsRdWrPerm, &refNum), noErr);
  ASSERT_EQ(FSClose(refNum), noErr);
  EXPECT_FALSE(Exists(temp / "._plain"));

  // One with bytes in it is kept, and reads back through a new path.
  ASSERT_EQ(FSpOpenRF(&spec, fsRdWrPerm, &refNum), noErr);
  ASSERT_EQ(WriteAll(refNum, "resource bytes"), noErr);
  ASSERT_EQ(FSClose(refNum), noErr);
  EXPECT_EQ(ReadWholeFile(temp / "._plain"), Companion("", "resource bytes"));
  ASSERT_EQ(FSpOpenRF(&spec, fsRdPerm, &refNum), noErr);
  char buffer[32];
  SInt32 count = sizeof buffer;
  EXPECT_EQ(FSRead(refNum, &count, buffer), eofErr);
  EXPECT_EQ(std::string(buffer, size_t(count)), "resource bytes");
  ASSERT_EQ(FSClose(refNum), noErr);

  // Finder information set while the fork is being written lands in the
  // same companion, and the writer goes on writing into it.
  ASSERT_EQ(FSpOpenRF(&spec, fsRdWrPerm, &refNum), noErr);
  ASSERT_EQ(SetFPos(refNum, fsFromLEOF, 0), noErr);
  ASSERT_EQ(FSpSetFInfo(&spec, &(info = FInfo{FourCC("rsrc"), FourCC("RSED"), 0, {0, 0}, 0})),
            noErr);
  count = 1;
  ASSERT_EQ(FSWrite(refNum, &count, "!"), noErr);
  ASSERT_EQ(FSClose(refNum), noErr);
  EXPECT_EQ(ReadWholeFile(temp / "._plain"), Companion("rsrcRSED", "resource bytes!"));

  // A name too long for a companion beside it still has (empty) Finder
  // information; setting some is refused.
  const std::string longName(250, 'n');
  FSSpec longSpec{};
  FSRef folder{}, longRef{};
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(temp.Path().c_str()), &folder, nullptr),
            noErr);
  const std::u16string longUni(longName.begin(), longName.end());
  ASSERT_EQ(
      FSCreateFileUnicode(&folder, longUni.size(), reinterpret_cast<const UniChar*>(longUni.data()),
                          kFSCatInfoNone, nullptr, &longRef, &longSpec),
      noErr);
  FSCatalogInfo catalog{};
  EXPECT_EQ(FSGetCatalogInfo(&longRef, kFSCatInfoFinderInfo | kFSCatInfoRsrcSizes, &catalog,
                             nullptr, nullptr, nullptr),
            noErr);
  std::memcpy(catalog.finderInfo, "TEXTttxt", 8);
  const std::u16string tooLong(254, u'm');
  EXPECT_EQ(
      FSCreateFileUnicode(&folder, tooLong.size(), reinterpret_cast<const UniChar*>(tooLong.data()),
                          kFSCatInfoFinderInfo, &catalog, nullptr, nullptr),
      bdNamErr);
  EXPECT_FALSE(Exists(temp / std::string(254, 'm')));

  // A file with no companion has an empty resource fork.
  FSSpec other = SpecOf(temp / "other");
  ASSERT_EQ(FSpCreate(&other, 0, 0, smSystemScript), noErr);
  ASSERT_EQ(FSpOpenRF(&other, fsRdPerm, &refNum), noErr);
  SInt32 length = -1;
  EXPECT_EQ(GetEOF(refNum, &length), noErr);
  EXPECT_EQ(length, 0);
  ASSERT_EQ(FSClose(refNum), noErr);
}

TEST_F(CompanionTest, GoesWithItsFileOnRenameAndDelete) {
  FSSpec spec = SpecOf(temp / "before");
  ASSERT_EQ(FSpCreate(&spec, 'ttxt', 'TEXT', smSystemScript), noErr);
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
  info.fdFlags |= kIsInvisible;
  ASSERT_EQ(FSpSetFInfo(&spec, &info), noErr);

  // A stale companion under the new name does not attach itself.
  ASSERT_TRUE(temp.MakeFile("taken"));
  ASSERT_TRUE(temp.MakeFile("._plain2", Companion("JUNKjunk", "old")));
  EXPECT_EQ(FSpRename(&spec, PString("taken")), dupFNErr);
  EXPECT_EQ(FSpRename(&spec, PString("._x")), bdNamErr);
  ASSERT_EQ(FSpRename(&spec, PString("after")), noErr);
  EXPECT_FALSE(Exists(temp / "before"));
  EXPECT_FALSE(Exists(temp / "._before"));
  FSSpec renamed = SpecOf(temp / "after");
  FInfo after{};
  ASSERT_EQ(FSpGetFInfo(&renamed, &after), noErr);
  EXPECT_EQ(after.fdFlags & kIsInvisible, kIsInvisible);
  EXPECT_EQ(after.fdType, FourCC("TEXT"));

  FSSpec plain = SpecOf(temp / "plain");
  ASSERT_EQ(FSpCreate(&plain, 0, 0, smSystemScript), noErr);
  ASSERT_EQ(FSpRename(&plain, PString("plain2")), noErr);
  EXPECT_FALSE(Exists(temp / "._plain2"));

  // Deleting: not while open; then the file and its companion both go.
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenDF(&renamed, fsRdPerm, &refNum), noErr);
  EXPECT_EQ(FSpDelete(&renamed), fBsyErr);
  ASSERT_EQ(FSClose(refNum), noErr);
  EXPECT_EQ(FSpDelete(&renamed), noErr);
  EXPECT_FALSE(Exists(temp / "after"));
  EXPECT_FALSE(Exists(temp / "._after"));
  EXPECT_EQ(FSpDelete(&renamed), fnfErr);

  // A new file under an old name starts with nothing.
  ASSERT_TRUE(temp.MakeFile("._fresh", Companion("OLD!old!", "old fork")));
  FSSpec fresh = SpecOf(temp / "fresh");
  ASSERT_EQ(FSpCreate(&fresh, 0, 0, smSystemScript), noErr);
  EXPECT_FALSE(Exists(temp / "._fresh"));
  EXPECT_EQ(FSpCreate(&(fresh = SpecOf(temp / "._hidden")), 0, 0, smSystemScript), bdNamErr);
}

TEST_F(CompanionTest, RefusesMalformedCompanionsAndLeavesThemAlone) {
  const std::string good = Companion("TEXTttxt", "rsrc");
  auto withByte = [&](size_t at, char value) {
    std::string bytes = good;
    bytes[at] = value;
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"header cut short", good.substr(0, 20)},
      {"entry table cut short", good.substr(0, 40)},
      {"wrong magic", withByte(3, 0x08)},
      {"unknown version", withByte(5, 0x03)},
      {"more entries than fit", withByte(25, 0x7F)},
      {"entry past the end", withByte(49, 0x05)},              // resource fork 0x0405 long
      {"offset past the end", withByte(44, 0x01)},             // resource fork at 0x01000052
      {"repeated id", withByte(41, 0x09)},                     // two entries 9
      {"offset plus length wraps", withByte(42, char(0xFF))},  // offset 0xFF000052
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(temp.MakeFile("file", "data"));
    ASSERT_TRUE(temp.MakeFile("._file", c.bytes));
    FSSpec spec = SpecOf(temp / "file");
    FInfo info{};
    EXPECT_EQ(FSpGetFInfo(&spec, &info), ioErr);
    EXPECT_EQ(FSpSetFInfo(&spec, &info), ioErr);
    SInt16 refNum = 0;
    EXPECT_EQ(FSpOpenRF(&spec, fsRdPerm, &refNum), ioErr);
    EXPECT_EQ(FSpOpenRF(&spec, fsRdWrPerm, &refNum), ioErr);
    EXPECT_EQ(ReadWholeFile(temp / "._file"), c.bytes);
    // The data fork does not depend on the companion.
    ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &refNum), noErr);
    EXPECT_EQ(FSClose(refNum), noErr);
  }

  // A symbolic link in a companion's place is not followed.
  ASSERT_TRUE(temp.MakeFile("elsewhere", good));
  ASSERT_EQ(unlink((temp / "._file").c_str()), 0);
  ASSERT_EQ(symlink((temp / "elsewhere").c_str(), (temp / "._file").c_str()), 0);
  FSSpec spec = SpecOf(temp / "file");
  FInfo info{};
  EXPECT_EQ(FSpGetFInfo(&spec, &info), ioErr);
}

TEST_F(CompanionTest, LaysOutForeignCompanionsAgainKeepingTheirEntries) {
  // Resource fork first, then the Finder information with more after it,
  // then an entry of another kind (3, the real name).
  std::string bytes("\x00\x05\x16\x07\x00\x02\x00\x00", 8);
  bytes += std::string(16, '\0');
  bytes += std::string("\x00\x03", 2);
  bytes += std::string("\x00\x00\x00\x02\x00\x00\x00\x3E\x00\x00\x00\x03", 12);  // 62, 3
  bytes += std::string("\x00\x00\x00\x09\x00\x00\x00\x41\x00\x00\x00\x24", 12);  // 65, 36
  bytes += std::string("\x00\x00\x00\x03\x00\x00\x00\x65\x00\x00\x00\x04", 12);  // 101, 4
  bytes += "abc";
  bytes += std::string("TEXTttxt", 8) + std::string(24, '\0') + "XTRA";
  bytes += "name";
  ASSERT_TRUE(temp.MakeFile("file"));
  ASSERT_TRUE(temp.MakeFile("._file", bytes));
  FSSpec spec = SpecOf(temp / "file");

  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
  EXPECT_EQ(info.fdType, FourCC("TEXT"));
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenRF(&spec, fsRdWrPerm, &refNum), noErr);
  SInt32 length = 0;
  EXPECT_EQ(GetEOF(refNum, &length), noErr);
  EXPECT_EQ(length, 3);
  ASSERT_EQ(SetFPos(refNum, fsFromLEOF, 0), noErr);
  SInt32 count = 3;
  ASSERT_EQ(FSWrite(refNum, &count, "def"), noErr);
  ASSERT_EQ(FSClose(refNum), noErr);

  // Finder information first (all 36 bytes), the other entry, the fork last.
  std::string expected("\x00\x05\x16\x07\x00\x02\x00\x00", 8);
  expected += std::string(16, '\0');
  expected += std::string("\x00\x03", 2);
  expected += std::string("\x00\x00\x00\x09\x00\x00\x00\x3E\x00\x00\x00\x24", 12);  // 62, 36
  expected += std::string("\x00\x00\x00\x03\x00\x00\x00\x62\x00\x00\x00\x04", 12);  // 98, 4
  expected += std::string("\x00\x00\x00\x02\x00\x00\x00\x66\x00\x00\x00\x06", 12);  // 102, 6
  expected += std::string("TEXTttxt", 8) + std::string(24, '\0') + "XTRA" + "name" + "abcdef";
  EXPECT_EQ(ReadWholeFile(temp / "._file"), expected);
}

}  // namespace
