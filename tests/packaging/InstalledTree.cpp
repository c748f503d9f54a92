/*
 * Helpers for the packaging tests that drive the shell and CMake: RunCommand runs a command line
 * and returns its merged output and exit status, and the other helpers build command lines on top
 * of it, with Quoted protecting each path. SourceFolder and BuildFolder come from QB_SOURCE_DIR
 * and QB_BINARY_DIR; CacheValue and InstallInto read the build folder, so that variable must be
 * set for them to find anything.
 */
#include "InstalledTree.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  // Appending 2>&1 merges stderr into output, so compiler warnings and errors are captured too; if
  // popen fails, the default CommandResult comes back.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> chunk;
  size_t got;
  while ((got = fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
    result.output.append(chunk.data(), got);
  const int status = pclose(pipe);
  // A command ended by a signal rather than an exit reports -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Quoted(const std::string& path) {
  std::string quoted = "'";
  // Wraps the text in single quotes; an embedded quote closes the quoting, adds an escaped quote
  // and reopens, so a'b becomes 'a'\''b'.
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string SourceFolder() {
  const char* folder = std::getenv("QB_SOURCE_DIR");
  // An unset variable gives an empty string, which callers can test for.
  return folder ? folder : "";
}

std::string BuildFolder() {
  const char* folder = std::getenv("QB_BINARY_DIR");
  return folder ? folder : "";
}

std::string CacheValue(const std::string& name) {
  std::ifstream cache(BuildFolder() + "/CMakeCache.txt");
  std::string line;
  while (std::getline(cache, line)) {
    // Cache lines read NAME:TYPE=value, so matching the name plus a colon at the start keeps
    // CMAKE_CXX_COMPILER from matching CMAKE_CXX_COMPILER_AR; CMAKE_GENERATOR:INTERNAL=Ninja
    // yields Ninja.
    if (line.rfind(name + ":", 0) != 0) continue;
    const size_t equals = line.find('=');
    if (equals != std::string::npos) return line.substr(equals + 1);
  }
  // A missing cache file or an entry that is not there gives an empty string.
  return "";
}

CommandResult InstallInto(const std::string& prefix) {
  return RunCommand("cmake --install " + Quoted(BuildFolder()) + " --prefix " + Quoted(prefix));
}

std::string PkgConfigFolder(const std::string& root) {
  std::error_code error;
  // The error_code overloads keep an unreadable folder from throwing; any error ends the walk, and
  // the first supportlib.pc found decides the folder.
  for (fs::recursive_directory_iterator it(root, error), end; it != end; it.increment(error)) {
    if (error) break;
    if (it->path().filename() == "supportlib.pc") return it->path().parent_path().string();
  }
  return "";
}

CommandResult BuildAndRunWithPkgConfig(const std::string& source, const std::string& pcFolder,
                                       const std::string& libFolder, const std::string& scratch) {
  const std::string program = scratch + "/one-file";
  // PKG_CONFIG_LIBDIR limited to the installed folder and an emptied PKG_CONFIG_PATH make
  // pkg-config see only that prefix's supportlib.pc, expanded by the shell as a command
  // substitution.
  const std::string flags = "$(PKG_CONFIG_LIBDIR=" + Quoted(pcFolder) +
                            " PKG_CONFIG_PATH= pkg-config --cflags --libs supportlib)";
  CommandResult built = RunCommand(Quoted(CacheValue("CMAKE_CXX_COMPILER")) + " -std=c++20 " +
                                   Quoted(source) + " -o " + Quoted(program) + " " + flags);
  // A failed compile is returned as it is, with its own output and status.
  if (built.status != 0) return built;
  // LD_LIBRARY_PATH lets the program load the installed shared libraries; the compile output is
  // put in front so the caller can check it for warnings.
  CommandResult ran = RunCommand("LD_LIBRARY_PATH=" + Quoted(libFolder) + " " + Quoted(program));
  ran.output = built.output + ran.output;
  return ran;
}
