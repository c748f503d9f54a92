/*
 * Exercises ReadWholeFile, which fills a byte vector with a file's contents only when the file
 * fits a size limit. Cases include a regular file, an empty file, a folder, a FIFO, missing and
 * malformed paths, a null output and a file with no read permission.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/TempFolder.h"
#include "toolbox/WholeFile.h"

namespace {

TEST(WholeFileTest, ReadsWithinTheLimitAndRefusesTheRest) {
  TempFolder folder;
  ASSERT_TRUE(folder.MakeFile("five", "12345"));
  ASSERT_TRUE(folder.MakeFile("empty", ""));
  ASSERT_TRUE(folder.MakeFolder("folder"));
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  struct Case {
    std::string name;
    Size limit;
    OSErr expected;
    std::string bytes;
  };
  // A limit of -1 is refused like one below the size, and every failing case expects the vector to
  // end up empty.
  const Case cases[] = {
      {"five", 5, noErr, "12345"},
      {"five", 1000, noErr, "12345"},
      {"five", 4, kWholeFileTooLargeErr, ""},
      {"five", -1, kWholeFileTooLargeErr, ""},
      {"empty", 0, noErr, ""},
      {"missing", 10, fnfErr, ""},
      {"five/below", 10, dirNFErr, ""},  // a file is no folder
      {"folder", 10, fnfErr, ""},
      {"pipe", 10, fnfErr, ""},  // never waits for a writer
      {"", 10, fnfErr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " limit " + std::to_string(c.limit));
    // Seeding with 'x' shows that each call replaces the contents, on failure as well as on
    // success.
    std::vector<UInt8> bytes = {'x'};
    // An empty name is passed as an empty path, not as the folder itself.
    const std::string path = c.name.empty() ? std::string() : folder / c.name;
    EXPECT_EQ(ReadWholeFile(path, c.limit, &bytes), c.expected);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
  }
  EXPECT_EQ(ReadWholeFile(folder / "five", 10, nullptr), paramErr);
}

TEST(WholeFileTest, AFileThatMayNotBeReadIsRefused) {
  // Root ignores permission bits, so the chmod to 0 below would not stop the read.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempFolder folder;
  ASSERT_TRUE(folder.MakeFile("secret", "abc"));
  ASSERT_EQ(chmod((folder / "secret").c_str(), 0), 0);
  std::vector<UInt8> bytes;
  EXPECT_EQ(ReadWholeFile(folder / "secret", 10, &bytes), permErr);
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
