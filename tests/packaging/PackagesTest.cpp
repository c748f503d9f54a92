// The Debian packages CPack makes from the build: three of them, each with
// its files and the dependencies it needs, installing cleanly, and together
// enough to build a program on SupportLib in a root that holds nothing else
// of ours.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "InstalledTree.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Field(const std::string& deb, const std::string& name) {
  CommandResult field = RunCommand("dpkg-deb --field " + Quoted(deb) + " " + name);
  while (!field.output.empty() && field.output.back() == '\n') field.output.pop_back();
  return field.output;
}

TEST(Packages, ThreeDebianPackagesWithTheirFilesDependenciesAndAWorkingLibrary) {
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  const std::string out = temp / "packages";
  const CommandResult made =
      RunCommand("cpack -G DEB --config " + Quoted(BuildFolder() + "/CPackConfig.cmake") + " -B " +
                 Quoted(out));
  ASSERT_EQ(made.status, 0) << made.output;

  const std::string version = CacheValue("CMAKE_PROJECT_VERSION") + "-1";
  std::string arch = RunCommand("dpkg --print-architecture").output;
  arch.erase(arch.find_last_not_of('\n') + 1);
  struct Expected {
    std::string package;
    std::string summary;                 // the Description's first line
    std::vector<std::string> dependsOn;  // parts of the Depends field
    std::vector<std::string> holds;      // ends of paths in the contents
    std::vector<std::string> lacks;
  };
  // The command-line tools are in the development package and in no other.
  std::vector<std::string> tools;
  for (const std::string& tool : kInstalledTools) tools.push_back("/usr/bin/" + tool + " ");
  const auto andTools = [&tools](std::vector<std::string> paths) {
    paths.insert(paths.end(), tools.begin(), tools.end());
    return paths;
  };
  const std::vector<Expected> table = {
      {"quillby",
       "Colouring toy on a line drawing of a person",
       {"libsdl2-2.0-0", "libjpeg62-turbo", "libpixman-1-0"},
       {"/usr/bin/quillby", "/Quillby.app/Contents/MacOS/Quillby",
        "/Quillby.app/Contents/Resources/Quillby.nib", "/usr/share/applications/quillby.desktop",
        "/apps/quillby.png"},
       andTools({"libsupportlib.so", "/include/"})},
      {"libsupportlib",
       "SupportLib and the toolbox it runs on (shared libraries)",
       {"libsdl2-2.0-0", "libfreetype6", "libfontconfig1", "libx11-6"},
       {"/libsupportlib.so." + CacheValue("CMAKE_PROJECT_VERSION"), "/libsupportlib-toolbox.so.1"},
       andTools({"/libsupportlib.so ", "/include/", "supportlib.pc", "quillby"})},
      {"libsupportlib-dev",
       "SupportLib and its toolbox (development files)",
       {"libsupportlib (= " + version + ")"},
       andTools({"/include/supportlib/toolbox/Memory.h", "/include/supportlib/SupportLib.h",
                 "/libsupportlib.so -> ", "/pkgconfig/supportlib.pc",
                 "/cmake/SupportLib/SupportLibConfig.cmake"}),
       {".so.1.", "Testing.h", "quillby"}},
  };

  const std::string root = temp / "root";
  std::string debs;
  for (const Expected& expected : table) {
    SCOPED_TRACE(expected.package);
    const std::string deb = out + "/" + expected.package + "_" + version + "_" + arch + ".deb";
    ASSERT_TRUE(fs::is_regular_file(deb)) << RunCommand("ls " + Quoted(out)).output;
    EXPECT_EQ(Field(deb, "Package"), expected.package);
    EXPECT_EQ(Field(deb, "Version"), version);
    const std::string description = Field(deb, "Description");
    EXPECT_EQ(description.substr(0, description.find('\n')), expected.summary);
    const std::string depends = Field(deb, "Depends");
    for (const std::string& part : expected.dependsOn)
      EXPECT_NE(depends.find(part), std::string::npos) << part << " not in " << depends;

    // One line per path, "... ./usr/lib/libx.so -> libx.so.1" for links;
    // a space is added at the end so that a name can be matched whole.
    std::string contents;
    for (char c : RunCommand("dpkg-deb --contents " + Quoted(deb)).output)
      contents += c == '\n' ? std::string(" \n") : std::string(1, c);
    for (const std::string& path : expected.holds)
      EXPECT_NE(contents.find(path), std::string::npos) << path;
    for (const std::string& path : expected.lacks)
      EXPECT_EQ(contents.find(path), std::string::npos) << path;

    debs += " " + Quoted(deb);
  }

  // Installed into an empty root by dpkg where the machine lets us (the
  // system's libraries are not in that root, so their dependencies are
  // waived), else unpacked there.
  if (geteuid() == 0) {
    fs::create_directories(root + "/var/lib/dpkg/info");
    fs::create_directories(root + "/var/lib/dpkg/updates");
    std::ofstream(root + "/var/lib/dpkg/status");
    const CommandResult installed =
        RunCommand("dpkg --root=" + Quoted(root) + " --log=/dev/null --force-depends " +
                   "--force-script-chrootless -i" + debs);
    ASSERT_EQ(installed.status, 0) << installed.output;
    const CommandResult listed = RunCommand("dpkg --root=" + Quoted(root) + " -l");
    for (const Expected& expected : table)
      EXPECT_NE(listed.output.find("ii  " + expected.package + " "), std::string::npos)
          << listed.output;
  } else {
    for (const Expected& expected : table) {
      const std::string deb = out + "/" + expected.package + "_" + version + "_" + arch + ".deb";
      ASSERT_EQ(RunCommand("dpkg-deb -x " + Quoted(deb) + " " + Quoted(root)).status, 0);
    }
  }

  // The three alone are enough to build on.
  const std::string pcFolder = PkgConfigFolder(root);
  ASSERT_FALSE(pcFolder.empty());
  const std::string source = temp / "one-file.cpp";
  std::ofstream(source)
      << "#include \"SupportLib.h\"\n#include \"toolbox/Memory.h\"\n"
         "int main() { Handle h = NewHandle(8); DisposeHandle(h); return h ? 0 : 1; }\n";
  const CommandResult ran = BuildAndRunWithPkgConfig(
      source, pcFolder, fs::path(pcFolder).parent_path().string(), temp.Path());
  EXPECT_EQ(ran.status, 0) << ran.output;
}

}  // namespace
