// SupportLib installed as other programs use it: the prefix holds the
// libraries, the public headers, the CMake package and the pkg-config file,
// and programs build against the prefix alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "InstalledTree.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Every file under `root`, as paths relative to it.
std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  return files;
}

// The public headers of the source tree as they are to be installed: the
// toolbox's under toolbox/, the library's by area; test seams left out.
std::set<std::string> PublicHeaders() {
  std::set<std::string> headers;
  const fs::path source = SourceFolder();
  for (const auto& [folder, prefix] :
       {std::pair{source / "platform/include/toolbox", std::string("toolbox/")},
        std::pair{source / "SupportLibX", std::string("")}}) {
    for (const std::string& file : FilesUnder(folder)) {
      const bool seam = file.ends_with("Testing.h");
      if (file.ends_with(".h") && !seam) headers.insert(prefix + file);
    }
  }
  return headers;
}

class InstalledLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(mTemp.Path().empty());
    const CommandResult install = InstallInto(mPrefix);
    ASSERT_EQ(install.status, 0) << install.output;
    mPcFolder = PkgConfigFolder(mPrefix);
    ASSERT_FALSE(mPcFolder.empty()) << "no supportlib.pc under " << mPrefix;
    mLibFolder = fs::path(mPcFolder).parent_path().string();
  }

  TempFolder mTemp;
  const std::string mPrefix = mTemp / "prefix";
  std::string mPcFolder;
  std::string mLibFolder;
};

TEST_F(InstalledLibrary, HoldsThePublicHeadersAndNoPrivateOnes) {
  const std::set<std::string> installed = FilesUnder(fs::path(mPrefix) / "include/supportlib");
  const std::set<std::string> expected = PublicHeaders();
  ASSERT_FALSE(expected.empty());
  // Both sides in full, so that a failure shows what is missing or extra.
  EXPECT_EQ(installed, expected);
  for (const char* known : {"toolbox/Memory.h", "SupportLib.h", "SupportLib/DrawHelpers.h"})
    EXPECT_TRUE(installed.count(known)) << known;
  for (const char* seam : {"toolbox/MemoryTesting.h", "HeadlessHost.h", "host/HeadlessHost.h"})
    EXPECT_FALSE(installed.count(seam)) << seam;
}

TEST_F(InstalledLibrary, HoldsVersionedSharedLibrariesThePackageFilesAndTheTools) {
  const std::string major = CacheValue("CMAKE_PROJECT_VERSION_MAJOR");
  const std::string version = CacheValue("CMAKE_PROJECT_VERSION");
  ASSERT_FALSE(major.empty());
  for (const std::string name : {"libsupportlib", "libsupportlib-toolbox"}) {
    const fs::path lib = fs::path(mLibFolder) / (name + ".so." + version);
    ASSERT_TRUE(fs::is_regular_file(lib)) << lib;
    EXPECT_TRUE(fs::is_symlink(fs::path(mLibFolder) / (name + ".so." + major))) << name;
    EXPECT_TRUE(fs::is_symlink(fs::path(mLibFolder) / (name + ".so"))) << name;
    const CommandResult dynamic = RunCommand("objdump -p " + Quoted(lib.string()));
    EXPECT_NE(dynamic.output.find("SONAME               " + name + ".so." + major),
              std::string::npos)
        << dynamic.output;
  }
  for (const char* file :
       {"cmake/SupportLib/SupportLibConfig.cmake", "cmake/SupportLib/SupportLibConfigVersion.cmake",
        "cmake/SupportLib/SupportLibTargets.cmake", "pkgconfig/supportlib.pc"})
    EXPECT_TRUE(fs::is_regular_file(fs::path(mLibFolder) / file)) << file;
  for (const std::string& tool : kInstalledTools) {
    const fs::path program = fs::path(mPrefix) / "bin" / tool;
    ASSERT_TRUE(fs::is_regular_file(program)) << program;
    EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none) << tool;
  }
}

TEST_F(InstalledLibrary, ExampleBuildsWithFindPackageAloneAndRuns) {
  const std::string build = mTemp / "example";
  // The generator and compiler of the build under test, so that the example
  // links with the same runtime; the prefix is the only thing it is told.
  const std::string generator = CacheValue("CMAKE_GENERATOR");
  const CommandResult configured =
      RunCommand("CXX=" + Quoted(CacheValue("CMAKE_CXX_COMPILER")) + " cmake -G " +
                 Quoted(generator) + " -S " + Quoted(SourceFolder() + "/examples/supportlib-tour") +
                 " -B " + Quoted(build) + " -DCMAKE_PREFIX_PATH=" + Quoted(mPrefix));
  ASSERT_EQ(configured.status, 0) << configured.output;
  const CommandResult built = RunCommand("cmake --build " + Quoted(build));
  ASSERT_EQ(built.status, 0) << built.output;
  EXPECT_EQ(built.output.find("warning:"), std::string::npos) << built.output;

  // No display: the window is drawn and read back without being shown. The
  // record file goes to the temporary items folder in the test's own runtime
  // folder, and is gone again afterwards.
  const std::string home = mTemp / "home";
  const CommandResult ran = RunCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + Quoted(home) +
      " XDG_CONFIG_HOME=" + Quoted(home + "/config") + " XDG_DATA_HOME=" + Quoted(home + "/data") +
      " XDG_CACHE_HOME=" + Quoted(home + "/cache") +
      " XDG_RUNTIME_DIR=" + Quoted(home + "/runtime") + " TMPDIR=" + Quoted(home + "/tmp") + " " +
      Quoted(build + "/supportlib-tour"));
  EXPECT_EQ(ran.status, 0) << ran.output;
  // One line for each side of the library, then the verdict.
  EXPECT_EQ(ran.output,
            "files: 3 notes saved under keys 'note' 1 to 3, note 2 read back: "
            "\"Drag on the picture to paint.\"\n"
            "text: \"Pick a colour and make up Quillby.\" packed into 7 tokens, "
            "2 words in the dictionary\n"
            "text: unpacked again: \"Pick a colour and make up Quillby.\"\n"
            "window: framed box 40,40 to 280,120, 4 of 4 corners in the frame's grey\n"
            "tour done\n");
  EXPECT_TRUE(fs::is_empty(home + "/runtime/Temporary Items")) << "the record file is left";
}

TEST_F(InstalledLibrary, PkgConfigBuildsAOneFileProgramOnEveryPublicHeader) {
  // Every installed header in one program: none may need a file the prefix
  // does not hold.
  const std::string source = mTemp / "one-file.cpp";
  {
    std::ofstream out(source);
    for (const std::string& header : PublicHeaders()) out << "#include \"" << header << "\"\n";
    // A handle of the toolbox, and a word found in a buffer by the library's
    // text search: case-free it is there, exactly it is not.
    out << R"(int main() {
  Handle h = NewHandle(16);
  if (!h || GetHandleSize(h) != 16) return 1;
  DisposeHandle(h);
  const char text[] = "Pick a colour and make up Quillby.";
  if (FindText(text, sizeof text - 1, 0, "quillby", 7, 0, 0) != 26) return 2;
  if (FindText(text, sizeof text - 1, 0, "quillby", 7, 0, kFindExact) != kTextNotFound) return 3;
  return 0;
}
)";
  }
  const CommandResult ran = BuildAndRunWithPkgConfig(source, mPcFolder, mLibFolder, mTemp.Path());
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(ran.output.find("warning:"), std::string::npos) << ran.output;
}

}  // namespace
