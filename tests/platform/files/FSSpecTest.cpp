/*
 * Checks how FSSpecs are made from POSIX paths and from a volume number, a folder number and a
 * name, and how they turn back into paths. Each round trip converts a path with FSPathMakeFSSpec,
 * resolves the spec's parts again with FSMakeFSSpec, and rebuilds the path with
 * FSSpecGetPOSIXPath. The FSMakeFSSpecTest fixture records the volume and folder number of a "dir"
 * folder in SetUp, so its tests resolve names and colon-separated partial pathnames relative to
 * that folder. Cases cover conversion to Mac OS Roman, the 63-byte name limit, missing items and
 * folders, current-directory defaults, stable folder numbers and the volume root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempFolder.h"
#include "toolbox/Files.h"

namespace {

std::string SpecName(const FSSpec& spec) {
  // Byte 0 holds the name's length and the name's bytes follow it.
  return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

// A length-prefixed copy of `text` for the calls that take one.
struct PStr {
  explicit PStr(const std::string& text) {
    // bytes starts zeroed, so any bytes after the copied text stay zero.
    bytes[0] = static_cast<unsigned char>(text.size());
    text.copy(reinterpret_cast<char*>(bytes + 1), text.size());
  }
  Str255 bytes{};
};

bool SameSpec(const FSSpec& a, const FSSpec& b) {
  // Volume, folder number and name together identify an item. Two specs are the same when all
  // three match.
  return a.vRefNum == b.vRefNum && a.parID == b.parID && SpecName(a) == SpecName(b);
}

TEST(FSSpecTest, OnDiskNamesBecomeMacRomanSpecNamesAndBack) {
  struct Case {
    std::string diskName;
    OSErr expected;
    std::string specName;
  };
  // The 63- and 64-byte cases set the limit: 63 is accepted and 64 gives bdNamErr.
  const Case cases[] = {
      {"plain.txt", noErr, "plain.txt"},
      {"a:b", noErr, "a/b"},  // ':' on disk is '/' in a spec name
      {"Caf\xC3\xA9", noErr, "Caf\x8E"},
      {std::string(63, 'n'), noErr, std::string(63, 'n')},
      {std::string(64, 'n'), bdNamErr, ""},
      // Length counts Mac OS Roman bytes, not UTF-8 bytes.
      {[] {
         std::string s;
         // 63 two-byte UTF-8 characters make 126 UTF-8 bytes but only 63 Mac OS Roman bytes, so
         // the name still fits.
         for (int i = 0; i < 63; ++i) s += "\xC3\xA9";
         return s;
       }(),
       noErr, std::string(63, '\x8E')},
      {"\xE6\x97\xA5", bdNamErr, ""},  // no Mac OS Roman form
  };
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.specName);
    // Files are created even for names that no spec can hold. Only the conversion is expected to
    // fail.
    ASSERT_TRUE(temp.MakeFile(c.diskName));
    FSSpec spec{};
    ASSERT_EQ(FSPathMakeFSSpec(temp / c.diskName, &spec), c.expected);
    // On an error the spec's contents are not checked.
    if (c.expected != noErr) continue;
    EXPECT_EQ(SpecName(spec), c.specName);

    // The spec name leads back to the same file.
    FSSpec again{};
    // The spec's own name is passed back with its volume and folder number, so the result must
    // equal the original spec.
    EXPECT_EQ(FSMakeFSSpec(spec.vRefNum, SInt32(spec.parID), spec.name, &again), noErr);
    EXPECT_TRUE(SameSpec(spec, again));
    std::string path;
    EXPECT_EQ(FSSpecGetPOSIXPath(&spec, path), noErr);
    // The rebuilt path must carry the disk name again, including its ':' and its UTF-8 bytes.
    EXPECT_EQ(path, temp / c.diskName);
  }
}

class FSMakeFSSpecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Creating "dir/file.txt" also creates "dir", which the next line relies on.
    ASSERT_TRUE(temp.MakeFile("dir/file.txt", "hello"));
    ASSERT_TRUE(temp.MakeFolder("dir/sub"));
    ASSERT_TRUE(temp.MakeFile("top.txt"));
    FSSpec fileSpec;
    ASSERT_EQ(FSPathMakeFSSpec(temp / "dir/file.txt", &fileSpec), noErr);
    vRefNum = fileSpec.vRefNum;
    // The file's parID is the folder number of "dir". Every name in these tests is resolved
    // relative to it.
    dirID = fileSpec.parID;
  }

  TempFolder temp;
  SInt16 vRefNum = 0;
  SInt32 dirID = 0;
};

TEST_F(FSMakeFSSpecTest, ResolvesNamesAndPartialPathnames) {
  struct Case {
    std::string name;
    OSErr expected;
    std::string path;  // relative to the temporary folder; "" for the folder itself
  };
  // A leading ':' makes a name relative to dir, and each further ':' climbs one folder. So
  // "::top.txt" is in the temp folder, ":sub::file.txt" goes into sub and back out, and "" and ":"
  // both give dir itself.
  const Case cases[] = {
      {"file.txt", noErr, "dir/file.txt"},
      {"", noErr, "dir"},
      {":", noErr, "dir"},
      {":sub", noErr, "dir/sub"},
      {":sub:", noErr, "dir/sub"},
      {"::top.txt", noErr, "top.txt"},
      {"::", noErr, ""},
      {":sub::file.txt", noErr, "dir/file.txt"},
      {"absent", fnfErr, "dir/absent"},
      {":sub:absent", fnfErr, "dir/sub/absent"},
      {":nofolder:x", dirNFErr, ""},
      {":file.txt:x", dirNFErr, ""},  // a file is no folder
      {std::string(64, 'n'), bdNamErr, ""},
      {"..", bdNamErr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FSSpec spec{};
    ASSERT_EQ(FSMakeFSSpec(vRefNum, dirID, PStr(c.name).bytes, &spec), c.expected);
    // fnfErr still yields a filled spec, so its path is checked as well.
    if (c.expected != noErr && c.expected != fnfErr) continue;
    std::string path;
    ASSERT_EQ(FSSpecGetPOSIXPath(&spec, path), noErr);
    EXPECT_EQ(path, c.path.empty() ? temp.Path() : temp / c.path);
  }
}

TEST_F(FSMakeFSSpecTest, AbsentItemFillsTheSpecAbsentFolderDoesNot) {
  FSSpec spec{};
  // A missing item still fills the spec with its volume, folder and name, which is what creating
  // that item needs.
  EXPECT_EQ(FSMakeFSSpec(vRefNum, dirID, PStr("new file").bytes, &spec), fnfErr);
  EXPECT_EQ(spec.vRefNum, vRefNum);
  EXPECT_EQ(SInt32(spec.parID), dirID);
  EXPECT_EQ(SpecName(spec), "new file");

  FSSpec absentFolder{};
  // When the folder is missing the result is dirNFErr and the name is not kept. Only a missing
  // last component gives fnfErr.
  EXPECT_EQ(FSPathMakeFSSpec(temp / "nofolder/x", &absentFolder), dirNFErr);
  EXPECT_EQ(FSPathMakeFSSpec(temp / "dir/absent", &absentFolder), fnfErr);
  EXPECT_EQ(SpecName(absentFolder), "absent");
}

TEST_F(FSMakeFSSpecTest, RefusesUnknownVolumesFoldersAndMissingSpec) {
  FSSpec spec;
  // The call expects nsvErr because no volume has this number.
  EXPECT_EQ(FSMakeFSSpec(-32000, fsRtDirID, nullptr, &spec), nsvErr);
  EXPECT_EQ(FSMakeFSSpec(vRefNum, 0x7FFFFFF0, PStr("x").bytes, &spec), dirNFErr);
  EXPECT_EQ(FSMakeFSSpec(vRefNum, dirID, PStr("x").bytes, nullptr), paramErr);
  EXPECT_EQ(FSPathMakeFSSpec("", &spec), bdNamErr);

  // A spec whose length byte runs past its 63 bytes is refused unread.
  FSSpec bad{};
  bad.vRefNum = vRefNum;
  bad.parID = dirID;
  // 200 is more than the 63 name bytes a spec holds, so the call refuses it before reading them.
  bad.name[0] = 200;
  std::string path;
  EXPECT_EQ(FSSpecGetPOSIXPath(&bad, path), bdNamErr);
}

TEST_F(FSMakeFSSpecTest, VolumeAndFolderZeroMeanTheCurrentDirectory) {
  std::string saved = std::filesystem::current_path();
  // The working directory is shared by the whole process. It is restored before any ASSERT so that
  // a failure cannot leave it changed for later tests.
  std::filesystem::current_path(temp / "dir");
  FSSpec byDefault{}, byPath{};
  OSErr defaultErr = FSMakeFSSpec(0, 0, PStr("file.txt").bytes, &byDefault);
  // A relative POSIX path is also resolved from the current directory, and "sub/.." cancels out.
  OSErr pathErr = FSPathMakeFSSpec("sub/../file.txt", &byPath);
  std::filesystem::current_path(saved);
  ASSERT_EQ(defaultErr, noErr);
  ASSERT_EQ(pathErr, noErr);
  EXPECT_EQ(byDefault.vRefNum, vRefNum);
  EXPECT_EQ(SInt32(byDefault.parID), dirID);
  EXPECT_TRUE(SameSpec(byDefault, byPath));
}

TEST_F(FSMakeFSSpecTest, FolderNumbersAreStablePerPath) {
  FSSpec first, second, other;
  ASSERT_EQ(FSPathMakeFSSpec(temp / "dir/file.txt", &first), noErr);
  // "." and "sub/.." collapse, so both paths reach the same folder and the same number.
  ASSERT_EQ(FSPathMakeFSSpec(temp / "dir/./sub/../file.txt", &second), noErr);
  ASSERT_EQ(FSPathMakeFSSpec(temp / "dir/sub/absent", &other), fnfErr);
  EXPECT_EQ(SInt32(first.parID), SInt32(second.parID));
  EXPECT_NE(SInt32(first.parID), SInt32(other.parID));
  // An ordinary folder's number must be above the root's number.
  EXPECT_GT(SInt32(first.parID), fsRtDirID);

  // The folder's own spec names it in its parent, by the same number.
  FSSpec folder;
  // With no name, the spec names the folder itself: its parent's number together with its own
  // name.
  ASSERT_EQ(FSMakeFSSpec(vRefNum, dirID, nullptr, &folder), noErr);
  EXPECT_EQ(SpecName(folder), "dir");
  FSSpec inside;
  ASSERT_EQ(FSMakeFSSpec(folder.vRefNum, folder.parID, PStr("dir:file.txt").bytes, &inside),
            nsvErr);  // "dir:" would be a volume's name
  // A leading ':' makes "dir:file.txt" relative to the temp folder, so it reaches the original
  // file.
  ASSERT_EQ(FSMakeFSSpec(folder.vRefNum, folder.parID, PStr(":dir:file.txt").bytes, &inside),
            noErr);
  EXPECT_TRUE(SameSpec(inside, first));
}

TEST_F(FSMakeFSSpecTest, VolumeRootIsTwoAndItsParentOne) {
  FSSpec root;
  ASSERT_EQ(FSMakeFSSpec(vRefNum, fsRtDirID, nullptr, &root), noErr);
  EXPECT_EQ(root.vRefNum, vRefNum);
  EXPECT_EQ(SInt32(root.parID), fsRtParID);
  std::string rootPath;
  ASSERT_EQ(FSSpecGetPOSIXPath(&root, rootPath), noErr);
  // rfind(x, 0) == 0 is a prefix test: the temp folder must lie under the root. A root of "/" is
  // used as it is, so the slash is not doubled.
  EXPECT_EQ(temp.Path().rfind(rootPath == "/" ? "/" : rootPath + "/", 0), 0u)
      << rootPath << " holds " << temp.Path();

  // The root is found by its name in the parent folder, and by a full
  // pathname made of the volume's name.
  std::string volumeName = SpecName(root);
  FSSpec byName, byFullPath;
  // The root is listed by its own name in the fsRtParID folder.
  ASSERT_EQ(FSMakeFSSpec(vRefNum, fsRtParID, root.name, &byName), noErr);
  EXPECT_TRUE(SameSpec(byName, root));
  // A name ending in ':' with no leading ':' is a full pathname, and a volume name on its own
  // resolves to that volume's root.
  ASSERT_EQ(FSMakeFSSpec(0, 0, PStr(volumeName + ":").bytes, &byFullPath), noErr);
  EXPECT_TRUE(SameSpec(byFullPath, root));
  EXPECT_EQ(FSMakeFSSpec(vRefNum, fsRtParID, PStr("not the volume").bytes, &byName), dirNFErr);

  // Items right inside the root have the root's number as their folder.
  FSSpec topItem;
  // The item only needs to be absent. fnfErr still fills in its folder number.
  std::string topPath = (rootPath == "/" ? "" : rootPath) + "/qb-absent-item";
  ASSERT_EQ(FSPathMakeFSSpec(topPath, &topItem), fnfErr);
  EXPECT_EQ(SInt32(topItem.parID), fsRtDirID);
  EXPECT_EQ(topItem.vRefNum, vRefNum);
}

}  // namespace
