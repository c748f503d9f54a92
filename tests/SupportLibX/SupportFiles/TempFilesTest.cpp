/*
 * Tests CreateTempFile and KillTempFile in the temporary-items folder that FindFolder reports,
 * which SetUp requires to lie at "runtime/Temporary Items" under the TempUserFolders tree. A
 * created file is named by the seed, or a random letter from A to P, followed by the current
 * TickCount. It is invisible, has creator and type RSED/TEMP unless others are given, is empty but
 * has its space reserved, and is left open for writing. Other cases cover names over 31
 * characters, names already taken by links, lengths that cannot be reserved, and killing files
 * that lie outside the folder.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SupportFiles/SupportFiles.h"
#include "support/TempFolder.h"
#include "toolbox/Folders.h"
#include "toolbox/Text.h"
#include "toolbox/Time.h"

namespace {

// Str255 holds the length in byte 0 and the characters after it.
std::string SpecName(const FSSpec& spec) {
  return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

class TempFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    ASSERT_EQ(noErr,
              FindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &vRefNum, &dirID));
    FSSpec folder;
    ASSERT_EQ(noErr, FSMakeFSSpec(vRefNum, dirID, nullptr, &folder));
    ASSERT_EQ(noErr, FSSpecGetPOSIXPath(&folder, tempItems));
    // Pins the folder's path so later checks can compare full paths as strings.
    ASSERT_EQ(user / "runtime/Temporary Items", tempItems);
  }

  // The names in the temporary-items folder, companions included.
  std::vector<std::string> TempItems() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tempItems))
      names.push_back(entry.path().filename());
    return names;
  }

  // The folder tree that FindFolder resolves into for the length of each test.
  TempUserFolders user;
  std::string tempItems;
};

TEST_F(TempFilesTest, MakesAnInvisibleOpenFileNamedAfterTheSeedAndTheTicks) {
  struct Case {
    const char* seed;  // null: a letter at random
    OSType creator;
    OSType type;
    OSType expectedCreator;
    OSType expectedType;
  };
  const Case cases[] = {
      {nullptr, 0, 0, 'RSED', 'TEMP'},
      {"Spool", 0, 0, 'RSED', 'TEMP'},
      {"Own", 'ttxt', 'TEXT', 'ttxt', 'TEXT'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed ? c.seed : "no seed");
    Str255 seed;
    // With no seed, seed stays unset and a null pointer is passed instead.
    if (c.seed) PStrFromView(c.seed, seed);
    SInt16 refNum = 0;
    FSSpec spec{};
    // The tick counts read before and after the call bracket the digits that end up in the name.
    UInt32 before = TickCount();
    ASSERT_EQ(noErr,
              CreateTempFile(5000, &refNum, c.seed ? seed : nullptr, c.creator, c.type, &spec));
    UInt32 after = TickCount();
    ASSERT_NE(0, refNum);

    std::string name = SpecName(spec);
    // Without a seed, the random letter is the first character of the name.
    std::string prefix = c.seed ? c.seed : name.substr(0, 1);
    if (!c.seed) {
      EXPECT_TRUE(prefix[0] >= 'A' && prefix[0] <= 'P') << name;
    }
    // rfind(prefix, 0) returning 0 means the name starts with the prefix.
    ASSERT_EQ(0u, name.rfind(prefix, 0));
    unsigned long ticks = std::stoul(name.substr(prefix.size()));
    EXPECT_TRUE(ticks >= before && ticks <= after) << name;
    std::string path;
    ASSERT_EQ(noErr, FSSpecGetPOSIXPath(&spec, path));
    EXPECT_EQ(tempItems + "/" + name, path);

    FInfo info{};
    ASSERT_EQ(noErr, FSpGetFInfo(&spec, &info));
    EXPECT_EQ(c.expectedCreator, info.fdCreator);
    EXPECT_EQ(c.expectedType, info.fdType);
    EXPECT_TRUE(info.fdFlags & kIsInvisible);

    SInt32 length = -1;
    ASSERT_EQ(noErr, GetEOF(refNum, &length));
    EXPECT_EQ(0, length);
    struct stat status;
    ASSERT_EQ(0, stat(path.c_str(), &status));
    // st_blocks counts 512-byte units, so 5000 reserved bytes need at least 10 blocks even though
    // the EOF is 0.
    EXPECT_GE(status.st_blocks * 512, 5000);  // the space is reserved
    SInt32 count = 3;
    EXPECT_EQ(noErr, FSWrite(refNum, &count, "abc"));  // open for writing

    KillTempFile(refNum);
    EXPECT_FALSE(std::filesystem::exists(path));
    SInt64 size;
    // rfNumErr on the old number shows that KillTempFile also closed the file.
    EXPECT_EQ(rfNumErr, FSGetForkSize(refNum, &size));  // closed
  }
  EXPECT_TRUE(TempItems().empty());
}

TEST_F(TempFilesTest, NamesHoldAtMost31Characters) {
  Str255 digits;
  // The seed's length is taken from the current tick count's digit count; for example, with 7
  // digits a 24-character seed gives a 31-character name, which is allowed, and 25 characters
  // gives 32, which is refused.
  NumToString(long(TickCount()), digits);
  struct Case {
    size_t seedLength;
    OSErr expected;
  };
  const Case cases[] = {
      {size_t(31 - digits[0]), noErr},
      {size_t(32 - digits[0]), bdNamErr},
      {255, bdNamErr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seedLength);
    Str255 seed;
    PStrFromView(std::string(c.seedLength, 's'), seed);
    // Preset to a non-zero value so a call that fails and still writes the number would show.
    SInt16 refNum = 77;
    ASSERT_EQ(c.expected, CreateTempFile(10, &refNum, seed, 0, 0, nullptr));
    if (c.expected == noErr) KillTempFile(refNum);
    EXPECT_TRUE(TempItems().empty());
  }
  EXPECT_EQ(paramErr, CreateTempFile(10, nullptr, nullptr, 0, 0, nullptr));
}

TEST_F(TempFilesTest, ANameTakenByALinkIsNotFollowed) {
  // Links for the next few seconds of names, all pointing outside.
  const std::string victim = user / "victim";
  UInt32 now = TickCount();
  // 600 ticks is ten seconds at 60 ticks a second, so any name the call could pick meanwhile is
  // already a dangling link to victim.
  for (UInt32 tick = now; tick < now + 600; ++tick)
    ASSERT_EQ(0, symlink(victim.c_str(), (tempItems + "/Link" + std::to_string(tick)).c_str()));
  Str255 seed;
  PStrFromView("Link", seed);
  SInt16 refNum = 77;
  EXPECT_EQ(dupFNErr, CreateTempFile(10, &refNum, seed, 0, 0, nullptr));
  // Because creation fails, the caller's number is left untouched and the link target is never
  // created.
  EXPECT_EQ(77, refNum);
  EXPECT_FALSE(std::filesystem::exists(victim));
}

TEST_F(TempFilesTest, AFileThatCannotBeReservedIsRemovedAgain) {
  struct Case {
    SInt32 length;
    OSErr expected;
  };
  // The process may write files of at most 1 MiB while the cases run.
  const rlim_t limit = 1 << 20;
  // A length of -1 is refused outright, and 2 MiB goes over the 1 MiB write limit, so reserving
  // that space fails.
  const Case cases[] = {{-1, paramErr}, {SInt32(2 * limit), dskFulErr}};
  struct rlimit saved;
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
  struct rlimit lowered = saved;
  lowered.rlim_cur = limit;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &lowered));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    SInt16 refNum = 77;
    FSSpec spec{};
    EXPECT_EQ(c.expected, CreateTempFile(c.length, &refNum, nullptr, 0, 0, &spec));
    // On failure the number is set to 0 even though it was preset to 77, and the file that was
    // started is removed.
    EXPECT_EQ(0, refNum);
    EXPECT_EQ(0, spec.name[0]);  // not handed back
    EXPECT_TRUE(TempItems().empty());
  }
  // Puts back the write limit saved above, so later tests can write large files.
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &saved));
}

TEST_F(TempFilesTest, KillDeletesOnlyTheTemporaryFileItNames) {
  SInt16 tempRef = 0;
  FSSpec tempSpec{};
  // A zero-length file, closed at once, so only its name is used below.
  ASSERT_EQ(noErr, CreateTempFile(0, &tempRef, nullptr, 0, 0, &tempSpec));
  ASSERT_EQ(noErr, FSClose(tempRef));
  const std::string tempPath = tempItems + "/" + SpecName(tempSpec);

  // A file elsewhere with the same name.
  const std::string elsewhere = user / SpecName(tempSpec);
  // A file with the same name in the user root, outside the temporary folder.
  ASSERT_TRUE(user.Root().MakeFile(SpecName(tempSpec), "mine"));
  FSSpec otherSpec;
  ASSERT_EQ(noErr, FSPathMakeFSSpec(elsewhere, &otherSpec));
  SInt16 otherRef = 0;
  ASSERT_EQ(noErr, FSpOpenDF(&otherSpec, fsRdPerm, &otherRef));

  // KillTempFile closes this number but deletes nothing, because the open file is not in the
  // temporary folder.
  KillTempFile(otherRef);
  SInt64 size;
  EXPECT_EQ(rfNumErr, FSGetForkSize(otherRef, &size));  // closed
  EXPECT_TRUE(std::filesystem::exists(elsewhere));
  EXPECT_TRUE(std::filesystem::exists(tempPath));

  // A number that is not open does nothing.
  KillTempFile(0);
  // Neither 0 nor a number that was never opened deletes the temporary file.
  KillTempFile(12345);
  EXPECT_TRUE(std::filesystem::exists(tempPath));
  // The test removes the file itself, since nothing killed it.
  EXPECT_EQ(noErr, FSpDelete(&tempSpec));
}

}  // namespace
