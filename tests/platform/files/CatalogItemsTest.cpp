/*
 * Tests catalog calls against a temporary folder. FSGetCatalogInfo is checked on a file with both
 * forks and on a folder. Folders and files are created, found and deleted by UTF-16 name.
 * PBHGetVInfoSync answers volume queries. A file's Finder information and resource fork live in a
 * companion named "._" plus its name. Folders do not count companions among their items, and
 * deleting a file removes its companion too. A malformed companion makes Finder information fail
 * with ioErr, while data sizes still read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "FileTesting.h"
#include "support/TempFolder.h"
#include "toolbox/Files.h"

namespace {

FSRef RefOf(const std::string& path) {
  FSRef ref{};
  // On failure the message includes the path that could not be turned into a ref.
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr)
      << path;
  return ref;
}

class CatalogItemsTest : public ::testing::Test {
 protected:
  // Stops the test early if the temporary folder could not be made.
  void SetUp() override { ASSERT_FALSE(temp.Path().empty()); }
  TempFolder temp;
};

TEST_F(CatalogItemsTest, CatalogInfoShowsFinderInfoAndBothForks) {
  FSSpec spec = SpecOf(temp / "file");
  // Creator 'ttxt', type 'TEXT', as the Finder information checks below confirm.
  ASSERT_EQ(FSpCreate(&spec, 'ttxt', 'TEXT', smSystemScript), noErr);
  SInt16 data = 0, resource = 0;
  ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &data), noErr);
  ASSERT_EQ(FSpOpenRF(&spec, fsRdWrPerm, &resource), noErr);
  ASSERT_EQ(WriteAll(data, "12345"), noErr);
  ASSERT_EQ(WriteAll(resource, "123"), noErr);
  ASSERT_EQ(FSClose(data), noErr);
  ASSERT_EQ(FSClose(resource), noErr);

  FSRef ref = RefOf(temp / "file");
  FSCatalogInfo info{};
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo | kFSCatInfoDataSizes | kFSCatInfoRsrcSizes,
                             &info, nullptr, nullptr, nullptr),
            noErr);
  FileInfo fileInfo;
  // The first bytes of finderInfo are read as a FileInfo, whose type and creator come from the
  // companion.
  std::memcpy(&fileInfo, info.finderInfo, sizeof fileInfo);
  EXPECT_EQ(fileInfo.fileType, FourCC("TEXT"));
  EXPECT_EQ(fileInfo.fileCreator, FourCC("ttxt"));
  EXPECT_EQ(info.dataLogicalSize, 5u);
  EXPECT_EQ(info.rsrcLogicalSize, 3u);

  // A folder counts what it lists: not the companion.
  FSRef folder = RefOf(temp.Path());
  ASSERT_EQ(FSGetCatalogInfo(&folder, kFSCatInfoValence | kFSCatInfoRsrcSizes, &info, nullptr,
                             nullptr, nullptr),
            noErr);
  // The folder holds "file" and "._file" but counts one item. The folder itself reports a resource
  // size of zero.
  EXPECT_EQ(info.valence, 1u);
  EXPECT_EQ(info.rsrcLogicalSize, 0u);
  EXPECT_TRUE(FSIsCompanionName("._file"));
  // The "._" prefix alone is not a companion name; a name has to follow it.
  EXPECT_FALSE(FSIsCompanionName("._"));
  EXPECT_FALSE(FSIsCompanionName(".file"));

  // A malformed companion is reported, not read as zeros.
  ASSERT_TRUE(temp.MakeFile("._file", "not a companion"));
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr), ioErr);
  // Asking only for data sizes does not read the companion, so the same file still succeeds.
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoDataSizes, &info, nullptr, nullptr, nullptr), noErr);
}

TEST_F(CatalogItemsTest, MakesFindsAndDeletesItemsByUnicodeName) {
  FSRef parent = RefOf(temp.Path());
  const std::u16string folderName = u"Tallowick";
  auto units = [](const std::u16string& name) {
    return reinterpret_cast<const UniChar*>(name.data());
  };

  FSRef folder{};
  // Before the folder is created, looking it up gives fnfErr.
  EXPECT_EQ(FSMakeFSRefUnicode(&parent, folderName.size(), units(folderName), kTextEncodingUnknown,
                               &folder),
            fnfErr);
  FSSpec folderSpec{};
  UInt32 dirID = 0;
  ASSERT_EQ(FSCreateDirectoryUnicode(&parent, folderName.size(), units(folderName), kFSCatInfoNone,
                                     nullptr, &folder, &folderSpec, &dirID),
            noErr);
  // The returned directory ID must equal the parent ID of a spec for something inside the new
  // folder.
  EXPECT_EQ(SInt32(dirID), SInt32(SpecOf(temp / "Tallowick/x").parID));
  EXPECT_EQ(FSCreateDirectoryUnicode(&parent, folderName.size(), units(folderName), kFSCatInfoNone,
                                     nullptr, nullptr, nullptr, nullptr),
            dupFNErr);
  FSRef found{};
  ASSERT_EQ(FSMakeFSRefUnicode(&parent, folderName.size(), units(folderName), kTextEncodingUnknown,
                               &found),
            noErr);
  EXPECT_EQ(std::memcmp(&found, &folder, sizeof found), 0);

  // A file with Finder information from the catalogue record; '/' in a
  // Unicode name is ':' on disk.
  const std::u16string fileName = u"a/b \u00e9";
  FSCatalogInfo catalog{};
  // Type, creator, flags, location and one more zero field, copied byte for byte into the catalog
  // record.
  FileInfo fileInfo{FourCC("TEXT"), FourCC("ttxt"), kIsInvisible, {0, 0}, 0};
  std::memcpy(catalog.finderInfo, &fileInfo, sizeof fileInfo);
  FSRef file{};
  FSSpec fileSpec{};
  ASSERT_EQ(FSCreateFileUnicode(&folder, fileName.size(), units(fileName), kFSCatInfoFinderInfo,
                                &catalog, &file, &fileSpec),
            noErr);
  // On disk the '/' is stored as ':', and U+00E9 is stored as the UTF-8 bytes C3 A9.
  EXPECT_TRUE(Exists(temp / "Tallowick/a:b \xC3\xA9"));
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&fileSpec, &info), noErr);
  EXPECT_EQ(info.fdType, FourCC("TEXT"));
  EXPECT_EQ(info.fdFlags, kIsInvisible);

  struct BadName {
    std::u16string name;
    OSErr expected;
  };
  // Refused names: empty, "..", a name with ':', the companion prefix, 256 units long, and a lone
  // high surrogate.
  const BadName bad[] = {{u"", bdNamErr},
                         {u"..", bdNamErr},
                         {u"a:b", bdNamErr},
                         {u"._x", bdNamErr},
                         {std::u16string(256, u'x'), bdNamErr},
                         {std::u16string(1, char16_t(0xD800)), bdNamErr}};
  for (const BadName& b : bad)
    EXPECT_EQ(FSCreateFileUnicode(&folder, b.name.size(), units(b.name), kFSCatInfoNone, nullptr,
                                  nullptr, nullptr),
              b.expected);

  // Deleting: a folder that is not empty stays; the file takes its
  // companion along.
  EXPECT_EQ(FSDeleteObject(&folder), fBsyErr);
  EXPECT_EQ(FSDeleteObject(&file), noErr);
  EXPECT_FALSE(Exists(temp / "Tallowick/._a:b \xC3\xA9"));
  EXPECT_EQ(FSDeleteObject(&folder), noErr);
  EXPECT_FALSE(Exists(temp / "Tallowick"));
  // Once the folder is gone, deleting it again reports fnfErr.
  EXPECT_EQ(FSDeleteObject(&folder), fnfErr);
}

TEST(VolumeInfoTest, DescribesMountedVolumes) {
  TempFolder temp;
  FSSpec spec = SpecOf(temp / "x");
  Str255 name = {};
  HParamBlockRec pb{};
  pb.volumeParam.ioVRefNum = spec.vRefNum;
  pb.volumeParam.ioNamePtr = name;
  // Looks up the volume by the reference number of a spec in the temporary folder, writing its
  // Pascal name into name.
  ASSERT_EQ(PBHGetVInfoSync(&pb), noErr);
  EXPECT_EQ(pb.volumeParam.ioVRefNum, spec.vRefNum);
  EXPECT_GT(name[0], 0);
  EXPECT_GE(pb.volumeParam.ioVAlBlkSiz, 512u);
  EXPECT_GT(pb.volumeParam.ioVNmAlBlks, 0);
  // Free blocks can never be more than the volume's total allocation blocks.
  EXPECT_LE(pb.volumeParam.ioVFrBlk, pb.volumeParam.ioVNmAlBlks);

  // The same volume by its name, and by index the first is the root.
  HParamBlockRec byName{};
  // An index of -1 selects the volume by the name filled in above.
  byName.volumeParam.ioVolIndex = -1;
  byName.volumeParam.ioNamePtr = name;
  ASSERT_EQ(PBHGetVInfoSync(&byName), noErr);
  EXPECT_EQ(byName.volumeParam.ioVRefNum, spec.vRefNum);
  HParamBlockRec first{};
  first.volumeParam.ioVolIndex = 1;
  ASSERT_EQ(PBHGetVInfoSync(&first), noErr);
  // Index 1 returns the root volume, reference number -100.
  EXPECT_EQ(first.volumeParam.ioVRefNum, -100);

  HParamBlockRec unknown{};
  unknown.volumeParam.ioVRefNum = 12;
  EXPECT_EQ(PBHGetVInfoSync(&unknown), nsvErr);
  // Reference 12 is still set from the line above, and index 30000 is also out of range, so nsvErr
  // is expected again.
  unknown.volumeParam.ioVolIndex = 30000;
  EXPECT_EQ(PBHGetVInfoSync(&unknown), nsvErr);
  EXPECT_EQ(PBHGetVInfoSync(nullptr), paramErr);
}

}  // namespace
