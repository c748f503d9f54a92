// This tree as a part of another project (add_subdirectory): only the
// libraries are built, and a program of the outer project finds their
// headers through the targets it links, wherever the outer project is.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "InstalledTree.h"
#include "support/TempFolder.h"

namespace {

TEST(EmbeddedBuild, AnOuterProjectGetsTheLibrariesAndTheirHeadersOnly) {
  if (CacheValue("CMAKE_GENERATOR") != "Ninja")
    GTEST_SKIP() << "compiles single objects with Ninja";
  TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  const std::string outer = temp / "outer";
  ASSERT_TRUE(temp.MakeFile("outer/CMakeLists.txt",
                            "cmake_minimum_required(VERSION 3.25)\n"
                            "project(Outer LANGUAGES C CXX)\n"
                            "add_subdirectory(\"" +
                                SourceFolder() +
                                "\" quillby)\n"
                                "add_executable(tour main.cpp)\n"
                                "target_link_libraries(tour PRIVATE SupportLib::SupportLib)\n"
                                "add_executable(plain main.cpp)\n"
                                "target_link_libraries(plain PRIVATE supportlib)\n"));
  ASSERT_TRUE(temp.MakeFile("outer/main.cpp",
                            "#include \"SupportLib.h\"\n#include \"toolbox/Memory.h\"\n"
                            "int main() { Handle h = NewHandle(1); DisposeHandle(h); }\n"));

  const std::string build = temp / "build";
  const CommandResult configured =
      RunCommand("CXX=" + Quoted(CacheValue("CMAKE_CXX_COMPILER")) + " cmake -G Ninja -S " +
                 Quoted(outer) + " -B " + Quoted(build));
  ASSERT_EQ(configured.status, 0) << configured.output;

  const CommandResult targets = RunCommand("cmake --build " + Quoted(build) + " -- -t targets all");
  ASSERT_EQ(targets.status, 0) << targets.output;
  for (const char* unwanted : {"test_platform_memory", "Quillby.app", "picturegen", "_bench"})
    EXPECT_EQ(targets.output.find(unwanted), std::string::npos) << unwanted;
  EXPECT_NE(targets.output.find("libsupportlib.so"), std::string::npos);

  // Each program compiles against the headers its target brings; building
  // the libraries themselves is left out to keep this quick.
  for (const char* program : {"tour", "plain"}) {
    const CommandResult compiled = RunCommand("cmake --build " + Quoted(build) + " --target " +
                                              "CMakeFiles/" + program + ".dir/main.cpp.o");
    EXPECT_EQ(compiled.status, 0) << program << "\n" << compiled.output;
    EXPECT_EQ(compiled.output.find("warning:"), std::string::npos) << compiled.output;
  }
}

}  // namespace
