/*
 * Tests the volume helpers: parsing a mount table into mount points, checking whether a path lies
 * within a folder by whole components, tidying paths without touching the disk, and finding the
 * volume for a path, a reference number or a name.
 */
#include <gtest/gtest.h>

#include "files/Catalog.h"
#include "files/Volumes.h"

namespace {

TEST(VolumesTest, ParsesMountPoints) {
  // The table holds the cases the parser must get through: octal escapes \040 and \134 for a space
  // and a backslash, a one-field line, an empty line, a second /proc that appears only once in the
  // result, and a last line with no newline.
  const char* table =
      "overlay / overlay rw,relatime 0 0\n"
      "proc /proc proc rw 0 0\n"
      "tmpfs /mnt/with\\040space tmpfs rw 0 0\n"
      "tmpfs /mnt/back\\134slash tmpfs rw 0 0\n"
      "shortline\n"
      "\n"
      "proc /proc proc rw 0 0\n"
      "last /no/newline ext4 rw 0 0";
  std::vector<std::string> expected = {"/", "/proc", "/mnt/with space", "/mnt/back\\slash",
                                       "/no/newline"};
  EXPECT_EQ(files::ParseMountPoints(table), expected);
  EXPECT_TRUE(files::ParseMountPoints("").empty());
}

TEST(VolumesTest, PathsBelongToWholeComponentPrefixes) {
  struct Case {
    const char* path;
    const char* folder;
    bool within;
  };
  // "/mnt/database" starts with the characters of "/mnt/data" but not with its whole last
  // component, so it is outside; the root folder holds every path.
  const Case cases[] = {
      {"/mnt/data", "/mnt/data", true},
      {"/mnt/data/x", "/mnt/data", true},
      {"/mnt/database", "/mnt/data", false},
      {"/mnt", "/mnt/data", false},
      {"/anything", "/", true},
      {"/", "/", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(files::PathIsWithin(c.path, c.folder), c.within) << c.path << " in " << c.folder;
}

TEST(VolumesTest, TidiesPathsLexically) {
  struct Case {
    const char* path;
    const char* tidy;
  };
  // ".." at the root stays at the root, and an empty path stays empty rather than becoming "/".
  const Case cases[] = {
      {"/a/b", "/a/b"},
      {"/a//b/", "/a/b"},
      {"/a/./b/.", "/a/b"},
      {"/a/b/../c", "/a/c"},
      {"/..", "/"},
      {"/", "/"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(files::TidyPath(c.path), c.tidy) << c.path;
  // A relative input comes back absolute.
  EXPECT_EQ(files::TidyPath("relative")[0], '/');
}

TEST(VolumesTest, EveryPathHasAVolumeAndRootIsAlwaysThere) {
  const files::Volume& root = files::VolumeForPath("/");
  EXPECT_EQ(root.mountPoint, "/");
  // Volume reference numbers are negative, and root's is -100 or below; 0 matches no volume.
  EXPECT_LE(root.vRefNum, -100);
  EXPECT_EQ(files::VolumeForRefNum(root.vRefNum), &root);
  EXPECT_EQ(files::VolumeNamed(root.macName), &root);
  EXPECT_EQ(files::VolumeForRefNum(0), nullptr);
  // A path that does not exist still gets a volume, whose mount point contains it.
  const files::Volume& deep = files::VolumeForPath("/no/such/path/anywhere");
  EXPECT_TRUE(files::PathIsWithin("/no/such/path/anywhere", deep.mountPoint));
}

}  // namespace
