// `cmake --install` lays Quillby out the way Linux desktop programs are
// installed, and the launcher finds the bundle from wherever the prefix is.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BuildFolder.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Install, PutsTheBundleLauncherDesktopEntryAndIconUnderThePrefix) {
  TempFolder temp;
  const fs::path scratch = temp.Path();
  // Installed one level down, so that the launcher must not assume the
  // prefix it was configured with.
  const fs::path prefix = scratch / "usr";
  const std::string install = "cmake --install '" + BuildFolder().string() + "' --prefix '" +
                              prefix.string() + "' > /dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0);

  const fs::path resources = prefix / "lib/quillby/Quillby.app/Contents/Resources";
  for (const char* name : {"Quillby.nib", "qbmain.jpg", "qbpallete.jpg", "Quillby.rsrc"})
    EXPECT_TRUE(fs::is_regular_file(resources / name)) << name;
  for (const char* tool : {"bin/qb-rsrc-compile", "bin/qb-rsrc-print"})
    EXPECT_TRUE(fs::is_regular_file(prefix / tool)) << tool;
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/128x128/apps/quillby.png"));

  const std::string entry = ReadAll(prefix / "share/applications/quillby.desktop");
  EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
  for (const char* line : {"\nType=Application\n", "\nName=Quillby\n", "\nExec=quillby\n",
                           "\nIcon=quillby\n", "\nTerminal=false\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;

  // The launcher runs the bundle's program with the arguments it was given,
  // also when it is reached through a link from elsewhere.
  const fs::path launcher = prefix / "bin/quillby";
  ASSERT_TRUE(fs::is_regular_file(launcher));
  EXPECT_NE(fs::status(launcher).permissions() & fs::perms::owner_exec, fs::perms::none);
  const fs::path program = prefix / "lib/quillby/Quillby.app/Contents/MacOS/Quillby";
  fs::create_directories(program.parent_path());
  fs::remove(program);
  {
    std::ofstream fake(program);
    fake << "#!/bin/sh\necho \"ran $*\" > '" << (scratch / "ran").string() << "'\n";
  }
  fs::permissions(program, fs::perms::owner_all);
  fs::create_symlink(launcher, scratch / "elsewhere");
  ASSERT_EQ(std::system(("'" + (scratch / "elsewhere").string() + "' one two").c_str()), 0);
  EXPECT_EQ(ReadAll(scratch / "ran"), "ran one two\n");

  // Without the program it says so and fails.
  fs::remove(program);
  EXPECT_NE(std::system(("'" + launcher.string() + "' 2> /dev/null").c_str()), 0);
}

}  // namespace
