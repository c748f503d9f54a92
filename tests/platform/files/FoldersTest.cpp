/*
 * Checks how FSFindFolder and FindFolder map user-domain folder kinds onto the XDG folders of a
 * TempUserFolders environment. Found turns the located ref back into a POSIX path, or into an
 * error string, so each check compares a single string. Tests cover creating folders on demand,
 * reading user-dirs.dirs, fallbacks when XDG variables are unset or relative, a file standing
 * where a folder belongs, and the mode, owner and type checks on the temporary items folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "FileTesting.h"
#include "support/TempFolder.h"
#include "toolbox/Files.h"
#include "toolbox/Folders.h"

namespace {

// The path of the folder FSFindFolder gives, or the status.
std::string Found(OSType kind, Boolean create) {
  FSRef ref{};
  OSErr err = FSFindFolder(kUserDomain, kind, create, &ref);
  // An error becomes "error N", so a status can be checked with the same EXPECT_EQ as a path.
  if (err != noErr) return "error " + std::to_string(err);
  UInt8 path[1024];
  EXPECT_EQ(FSRefMakePath(&ref, path, sizeof path), noErr);
  // FSRefMakePath ends the path with a zero byte, and the string is read up to it.
  return reinterpret_cast<char*>(path);
}

TEST(FoldersTest, MapsKindsOntoTheXDGFolders) {
  TempUserFolders user;
  // Only the $HOME-based desktop entry is used. The relative documents entry is ignored, so
  // documents fall back to home/Documents.
  ASSERT_TRUE(user.Root().MakeFile("config/user-dirs.dirs",
                                   "# written by xdg-user-dirs-update\n"
                                   "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                   "XDG_DOCUMENTS_DIR=\"relative/ignored\"\n"));
  struct Case {
    OSType kind;
    std::string path;
  };
  const Case cases[] = {
      {kPreferencesFolderType, user / "config"},
      {kApplicationSupportFolderType, user / "data"},
      {kDesktopFolderType, user / "home/Schreibtisch"},
      {kDocumentsFolderType, user / "home/Documents"},
      {kTemporaryFolderType, user / "runtime/Temporary Items"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.kind != kPreferencesFolderType) {  // the config folder holds user-dirs.dirs
      // Without creation, a kind whose folder does not exist yet is an error.
      EXPECT_EQ(Found(c.kind, kDontCreateFolder), "error -43");
    }
    EXPECT_EQ(Found(c.kind, kCreateFolder), c.path);
    // Once created, the folder is found again without creating anything.
    EXPECT_EQ(Found(c.kind, kDontCreateFolder), c.path);

    // FindFolder names the same folder by volume and folder number.
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    ASSERT_EQ(FindFolder(kOnSystemDisk, c.kind, kDontCreateFolder, &vRefNum, &dirID), noErr);
    FSSpec inside{};
    // The name is absent, so FSMakeFSSpec returns fnfErr but still builds a spec inside the found
    // folder, and that spec shows which folder it is.
    ASSERT_EQ(FSMakeFSSpec(vRefNum, dirID, PString("x"), &inside), fnfErr);
    std::string path;
    ASSERT_EQ(FSSpecGetPOSIXPath(&inside, path), noErr);
    EXPECT_EQ(path, c.path + "/x");
  }
  // A kind with no mapping is refused.
  EXPECT_EQ(Found('what', kCreateFolder), "error -43");
  SInt16 vRefNum;
  // FindFolder needs somewhere to store the folder number. A null dirID is a parameter error.
  EXPECT_EQ(FindFolder(kUserDomain, kPreferencesFolderType, kCreateFolder, &vRefNum, nullptr),
            paramErr);

  // Without the XDG variables (or with relative ones), the home folder's.
  user.Set("XDG_CONFIG_HOME", nullptr);
  // A relative XDG value counts as unset.
  user.Set("XDG_DATA_HOME", "relative");
  user.Set("XDG_RUNTIME_DIR", nullptr);
  user.Set("TMPDIR", (user / "tmp").c_str());
  EXPECT_EQ(Found(kPreferencesFolderType, kCreateFolder), user / "home/.config");
  EXPECT_EQ(Found(kApplicationSupportFolderType, kCreateFolder), user / "home/.local/share");
  EXPECT_EQ(Found(kDesktopFolderType, kCreateFolder), user / "home/Desktop");
  // The TMPDIR fallback adds the effective user ID to the folder name.
  EXPECT_EQ(Found(kTemporaryFolderType, kCreateFolder),
            user / ("tmp/Temporary Items " + std::to_string(geteuid())));

  // A file where a folder belongs is not a folder.
  ASSERT_EQ(rmdir((user / "home/Documents").c_str()), 0);
  ASSERT_TRUE(user.Root().MakeFile("home/Documents"));
  // A plain file at the folder's path is refused rather than replaced, even when creation is
  // allowed.
  EXPECT_EQ(Found(kDocumentsFolderType, kCreateFolder), "error -43");
}

TEST(FoldersTest, KeepsTheTemporaryItemsFolderPrivate) {
  TempUserFolders user;
  const std::string temporary = user / "runtime/Temporary Items";
  ASSERT_EQ(Found(kTemporaryFolderType, kCreateFolder), temporary);
  struct stat info;
  ASSERT_EQ(stat(temporary.c_str(), &info), 0);
  // Only the owner may read, write or enter the temporary items folder.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // A folder opened up to others is closed again.
  ASSERT_EQ(chmod(temporary.c_str(), 0777), 0);
  // Looking the folder up again, even without creation, resets its mode.
  ASSERT_EQ(Found(kTemporaryFolderType, kDontCreateFolder), temporary);
  ASSERT_EQ(stat(temporary.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // Someone else's folder is refused.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(temporary.c_str(), 4321, 4321), 0);
    EXPECT_EQ(Found(kTemporaryFolderType, kCreateFolder), "error -54");
  }

  // So is a symbolic link in its place, even to a private folder.
  ASSERT_EQ(rmdir(temporary.c_str()), 0);
  ASSERT_TRUE(user.Root().MakeFolder("elsewhere"));
  ASSERT_EQ(chmod((user / "elsewhere").c_str(), 0700), 0);
  // The link points at a folder with mode 0700, yet the link itself is refused.
  ASSERT_EQ(symlink((user / "elsewhere").c_str(), temporary.c_str()), 0);
  EXPECT_EQ(Found(kTemporaryFolderType, kCreateFolder), "error -54");
  // And a plain file.
  ASSERT_EQ(unlink(temporary.c_str()), 0);
  ASSERT_TRUE(user.Root().MakeFile("runtime/Temporary Items"));
  EXPECT_EQ(Found(kTemporaryFolderType, kCreateFolder), "error -54");
}

}  // namespace
