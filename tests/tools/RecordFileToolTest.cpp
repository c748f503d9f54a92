// The recordfile tool, run as a user runs it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace {

// Exit code of the tool, or -1 when it could not be started or did not exit normally, together
// with everything it printed.
struct ToolRun {
  int status;
  std::string out;
};

// Runs the built tool with `arguments` (shell words), `input` on its standard input.
ToolRun RecordFile(const std::string& arguments, const std::string& input = "") {
  // QB_BINARY_DIR names the build tree; without it the tool is looked for under the current
  // directory.
  const char* build = std::getenv("QB_BINARY_DIR");
  const std::string tool = std::string(build ? build : ".") + "/tools/recordfile/recordfile";
  // The input and the tool path are single-quoted, while the arguments reach the shell as they
  // stand. 2>&1 folds error output into out so that messages can be matched.
  const std::string command = "printf '%s' '" + input + "' | '" + tool + "' " + arguments + " 2>&1";
  ToolRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  // pclose gives a wait status; only a normal exit yields a usable code.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(RecordFileTool, PutsShowsChecksAndGetsEntriesOfBothKinds) {
  TempFolder folder;
  // Runs the same script unkeyed and with --keyed; naming each file after the prefix's length
  // (db0, db8) keeps the two apart.
  for (const std::string kind : {"", "--keyed "}) {
    const std::string file = "'" + (folder / ("db" + std::to_string(kind.size()))) + "'";
    ASSERT_EQ(RecordFile(kind + "put " + file + " TEXT 1 0 0", "abc").status, 0);
    ASSERT_EQ(RecordFile(kind + "put " + file + " PICT 2 '****' 0x10", "hello").status, 0);
    const ToolRun show = RecordFile("show " + file);
    EXPECT_EQ(show.status, 0);
    // show prints the 0x10 given to put as 16, and the 5 bytes of hello as 5.
    EXPECT_NE(show.out.find("PICT           2        ****          16           5"),
              std::string::npos)
        << show.out;
    EXPECT_EQ(RecordFile("check " + file).status, 0);
    EXPECT_EQ(RecordFile("get " + file + " PICT '****' 7 16").out, "hello");
    // A lookup with no match exits 1, and its message comes through the redirect.
    const ToolRun missing = RecordFile("get " + file + " TEXT 9 0 0");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "recordfile: no entry matches that key\n");
  }
  // Both calls are refused with 2, which tells them apart from the 1 of a failed lookup.
  EXPECT_EQ(RecordFile("get nowhere TEXT x 0 0").status, 2);
  EXPECT_EQ(RecordFile("frobnicate").status, 2);
}

TEST(RecordFileTool, SaysWhatIsWrongAndWhere) {
  TempFolder folder;
  struct Case {
    std::string bytes;
    std::string says;
  } cases[] = {
      {std::string("\0\1\0\0\0\0\0\x10\0\0\0\5\0\0\0\0", 16),
       "the map (5 records of 24 bytes from offset 16) runs past the end of the file (16 bytes)"},
      {std::string("\0\1\0\0\0\0", 6), "header cut short: the file holds 6 bytes"},
      {std::string("\0\1\0\0\0\0\0\x13\0\0\0\1\0\0\0\0abc\0\0\0\3\0\0\0\x11TEXT", 31) +
           std::string(12, '\0'),
       "the map names entries outside the data area (from 16 up to the map at 19)"},
      {std::string("\0\1\0\0\0\0\0\x14\0\0\0\1\0\0\0\0abcd\0\0\0\3\0\0\0\x11TEXT", 32) +
           std::string(12, '\0'),
       "map record 0 (offset 20) has filePos 17, where the entry before it ends is 16"},
      {std::string("\0\0\0\x17TEXT", 8) + std::string(12, '\0') + "abc" +
           std::string("\0\0\0\0", 4),
       "4 stray bytes at offset 23"},
      {std::string("\0\0\0\x17TEXT", 8) + std::string(12, '\0') + "abc" +
           std::string("\0\0\0\x05", 4) + std::string(16, 'x'),
       "the record at offset 23 gives a length below 20"},
  };
  // Each case rewrites the same file and expects check to exit 1 with a message that names the
  // fault and where it is.
  for (const Case& c : cases) {
    {
      // The stream lives in its own block so the bytes are flushed and the file closed before the
      // tool reads it.
      std::ofstream out(folder / "bad", std::ios::binary | std::ios::trunc);
      out << c.bytes;
    }
    const ToolRun check = RecordFile("check '" + (folder / "bad") + "'");
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find(c.says), std::string::npos) << check.out;
  }
}

}  // namespace
