/*
 * Checks where the preferences folder and the Tallowick folder are found. TempUserFolders roots
 * config and data in a temporary folder. GetTallowickFolder creates its folder under data on the
 * first call and keeps the folder's contents on later calls. It refuses a plain file that has the
 * folder's name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SupportFiles/SupportFiles.h"
#include "support/FilePaths.h"
#include "support/TempFolder.h"

namespace {

std::string PathOfFolder(SInt16 vRefNum, SInt32 dirID) {
  FSSpec spec{};
  // A null name makes the spec of the folder itself, given by its volume and directory ID.
  EXPECT_EQ(noErr, FSMakeFSSpec(vRefNum, dirID, nullptr, &spec));
  return PathOfSpec(spec);
}

TEST(FoldersTest, PreferencesAreTheUsersConfigurationFolder) {
  TempUserFolders user;
  SInt16 vRefNum = 0;
  SInt32 dirID = 0;
  GetPrefsFolder(&vRefNum, &dirID);
  EXPECT_EQ(user / "config", PathOfFolder(vRefNum, dirID));
  // Null outputs are accepted and nothing is written.
  GetPrefsFolder(nullptr, nullptr);
}

TEST(FoldersTest, TheMakersFolderIsMadeOnceInApplicationSupport) {
  TempUserFolders user;
  const std::string expected = user / "data/Tallowick";
  FSRef first{};
  ASSERT_EQ(noErr, GetTallowickFolder(&first));
  EXPECT_EQ(expected, PathOfRef(first));
  EXPECT_TRUE(std::filesystem::is_directory(expected));

  ASSERT_TRUE(user.Root().MakeFile("data/Tallowick/kept"));
  FSRef second{};
  ASSERT_EQ(noErr, GetTallowickFolder(&second));
  EXPECT_EQ(expected, PathOfRef(second));
  EXPECT_TRUE(std::filesystem::exists(expected + "/kept"));
  // A null FSRef is refused with paramErr.
  EXPECT_EQ(paramErr, GetTallowickFolder(nullptr));
}

TEST(FoldersTest, AFileNamedLikeTheMakersFolderIsNotTheFolder) {
  TempUserFolders user;
  ASSERT_TRUE(user.Root().MakeFile("data/Tallowick", "a file"));
  FSRef untouched{};
  untouched.hidden[0] = 0xAB;
  EXPECT_EQ(dirNFErr, GetTallowickFolder(&untouched));
  // On dirNFErr the ref is left as it was and the file is not replaced by a folder.
  EXPECT_EQ(0xAB, untouched.hidden[0]);
  EXPECT_TRUE(std::filesystem::is_regular_file(user / "data/Tallowick"));
}

}  // namespace
