/*
 * Checks that FSRef values made from paths and from FSSpecs agree with what FSGetCatalogInfo
 * reports: catalog fields, names, specs and parent references. Each test makes its items in a
 * TempFolder, turns paths into specs or refs, and compares the results with the on-disk name, its
 * Mac OS Roman spec form and its UTF-16 form. Refs are compared byte for byte, so two refs for one
 * item must match in every byte. Other tests cover folders, path buffers that are too small, refs
 * that were zeroed, altered or outlived their item, names too long for a spec, and the volume
 * root.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "support/TempFolder.h"
#include "toolbox/Files.h"

namespace {

std::string SpecName(const FSSpec& spec) {
  // The spec name is length-prefixed: byte 0 holds the count and the characters follow it, so
  // "abc" is stored as 3, 'a', 'b', 'c'.
  return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

std::u16string UniName(const HFSUniStr255& name) {
  // The length counts UTF-16 units, not bytes. Reading the buffer as char16_t lets the result
  // compare directly with u"" literals.
  return std::u16string(reinterpret_cast<const char16_t*>(name.unicode), name.length);
}

bool SameRef(const FSRef& a, const FSRef& b) {
  // This compares the whole object, hidden bytes included, so it passes only when both refs are
  // byte-identical.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

FSRef RefForPath(const std::string& path) {
  FSRef ref{};
  // EXPECT is used instead of ASSERT because this function returns a value. On failure the
  // zero-initialised ref is still returned, and later comparisons then fail.
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr)
      << path;
  return ref;
}

TEST(FSRefTest, RoundTripsThroughCatalogInfo) {
  struct Case {
    std::string diskName;
    std::string contents;
    std::u16string uniName;
    std::string specName;
  };
  // An on-disk ':' is shown as '/' in both the spec name and the Unicode name. The two-byte UTF-8
  // e-acute becomes one Mac OS Roman byte in the spec name and one UTF-16 unit in the Unicode
  // name.
  const Case cases[] = {
      {"plain.txt", "12345", u"plain.txt", "plain.txt"},
      {"a:b", "", u"a/b", "a/b"},
      {"Caf\xC3\xA9", "x", u"Caf\u00E9", "Caf\x8E"},
  };
  TempFolder temp;
  // The folder's ref is made once, and each file's parent reference must equal it byte for byte.
  FSRef folderRef = RefForPath(temp.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.specName);
    ASSERT_TRUE(temp.MakeFile(c.diskName, c.contents));
    FSSpec spec;
    ASSERT_EQ(FSPathMakeFSSpec(temp / c.diskName, &spec), noErr);
    FSRef ref;
    ASSERT_EQ(FSpMakeFSRef(&spec, &ref), noErr);

    FSCatalogInfo info{};
    HFSUniStr255 name{};
    FSSpec back{};
    FSRef parent{};
    // The bitmap selects the FSCatalogInfo fields. The name, spec and parent outputs are passed
    // alongside and are all checked below.
    ASSERT_EQ(FSGetCatalogInfo(&ref,
                               kFSCatInfoNodeFlags | kFSCatInfoVolume | kFSCatInfoParentDirID |
                                   kFSCatInfoDataSizes,
                               &info, &name, &back, &parent),
              noErr);
    EXPECT_EQ(back.vRefNum, spec.vRefNum);
    // Both sides are cast to SInt32 so they compare as the same signed type.
    EXPECT_EQ(SInt32(back.parID), SInt32(spec.parID));
    EXPECT_EQ(SpecName(back), c.specName);
    EXPECT_EQ(UniName(name), c.uniName);
    EXPECT_TRUE(SameRef(parent, folderRef));
    EXPECT_EQ(info.nodeFlags & kFSNodeIsDirectoryMask, 0);
    EXPECT_EQ(info.volume, spec.vRefNum);
    // parentDirID is unsigned. Casting the spec's folder number through SInt32 to UInt32 keeps its
    // bits, so the two must be equal.
    EXPECT_EQ(info.parentDirID, static_cast<UInt32>(SInt32(spec.parID)));
    // This must equal the number of bytes MakeFile wrote, which is zero for the empty-contents
    // case.
    EXPECT_EQ(info.dataLogicalSize, c.contents.size());

    // The same item always gives the same reference.
    EXPECT_TRUE(SameRef(ref, RefForPath(temp / c.diskName)));
  }
}

TEST(FSRefTest, FolderInfoAndPaths) {
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFolder("folder"));
  Boolean isDirectory = false;
  FSRef ref;
  std::string path = temp / "folder";
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, &isDirectory), noErr);
  EXPECT_TRUE(isDirectory);

  FSCatalogInfo info{};
  FSSpec spec;
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags | kFSCatInfoNodeID, &info, nullptr, &spec,
                             nullptr),
            noErr);
  EXPECT_NE(info.nodeFlags & kFSNodeIsDirectoryMask, 0);
  // The folder's node number is the folder number of what it holds.
  FSSpec inside;
  // A spec for an item that does not exist is still filled, with fnfErr, so its parID gives the
  // folder number that the node ID must equal.
  ASSERT_EQ(FSPathMakeFSSpec(path + "/absent", &inside), fnfErr);
  EXPECT_EQ(info.nodeID, static_cast<UInt32>(SInt32(inside.parID)));

  // FSRefMakePath needs room for the path and its terminating zero.
  std::string buffer(path.size() + 1, '#');
  auto* bytes = reinterpret_cast<UInt8*>(buffer.data());
  // A length equal to the path's size leaves no room for the terminating zero, so the call fails.
  // The '#' check below shows nothing was written.
  EXPECT_EQ(FSRefMakePath(&ref, bytes, static_cast<UInt32>(path.size())), pathTooLongErr);
  EXPECT_EQ(buffer[0], '#');
  ASSERT_EQ(FSRefMakePath(&ref, bytes, static_cast<UInt32>(buffer.size())), noErr);
  EXPECT_STREQ(buffer.c_str(), path.c_str());
}

TEST(FSRefTest, RefusesWhatDoesNotExistOrIsNotAReference) {
  TempFolder temp;
  FSSpec absent;
  ASSERT_EQ(FSPathMakeFSSpec(temp / "absent", &absent), fnfErr);
  FSRef ref;
  EXPECT_EQ(FSpMakeFSRef(&absent, &ref), fnfErr);
  std::string absentPath = temp / "absent";
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(absentPath.c_str()), &ref, nullptr),
            fnfErr);

  FSSpec spec;
  FSRef zeros{};
  // A ref with no volume behind it is refused with nsvErr.
  EXPECT_EQ(FSRefMakeFSSpec(&zeros, &spec), nsvErr);
  FSRef tampered = RefForPath(temp.Path());
  tampered.hidden[4] ^= 1;  // another index with the old check value
  EXPECT_EQ(FSRefMakeFSSpec(&tampered, &spec), nsvErr);
  // A null ref is a parameter error, not a volume error.
  EXPECT_EQ(FSRefMakeFSSpec(nullptr, &spec), paramErr);

  // A reference outlives its item but no longer finds it.
  ASSERT_TRUE(temp.MakeFile("doomed"));
  FSRef doomed = RefForPath(temp / "doomed");
  // The file is removed outside the File Manager, so the ref made earlier now points at nothing.
  std::filesystem::remove(temp / "doomed");
  EXPECT_EQ(FSRefMakeFSSpec(&doomed, &spec), fnfErr);
}

TEST(FSRefTest, NameWithoutSpecFormStillGivesUnicodeName) {
  TempFolder temp;
  // 70 characters is too long for a spec name. The spec output fails with bdNamErr, yet the
  // Unicode name is still filled.
  std::string longName(70, 'L');
  ASSERT_TRUE(temp.MakeFile(longName));
  FSRef ref = RefForPath(temp / longName);
  HFSUniStr255 name{};
  FSSpec spec{};
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, &name, &spec, nullptr), bdNamErr);
  EXPECT_EQ(name.length, 70);
}

TEST(FSRefTest, VolumeRootHasNoParentReference) {
  FSRef root = RefForPath("/");
  FSSpec spec;
  FSRef parent;
  // Filling parent with 0xAB means the later check only passes if the call overwrote it with
  // something that names no volume.
  std::memset(&parent, 0xAB, sizeof parent);
  FSCatalogInfo info{};
  ASSERT_EQ(FSGetCatalogInfo(&root, kFSCatInfoParentDirID | kFSCatInfoNodeID, &info, nullptr, &spec,
                             &parent),
            noErr);
  // The root's spec sits in the fsRtParID folder, and its own node number is fsRtDirID.
  EXPECT_EQ(SInt32(spec.parID), fsRtParID);
  EXPECT_EQ(info.parentDirID, static_cast<UInt32>(fsRtParID));
  EXPECT_EQ(info.nodeID, static_cast<UInt32>(fsRtDirID));
  EXPECT_EQ(FSRefMakeFSSpec(&parent, &spec), nsvErr);
}

}  // namespace
