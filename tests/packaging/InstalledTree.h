#pragma once
// What the packaging tests share: the build under test and its source tree
// (named by ctest), shell commands with their output, and an install of the
// build into a folder of the test's own.

#include <string>
#include <vector>

struct CommandResult {
  int status = -1;     // the exit status; -1 when the command could not run
  std::string output;  // standard output and standard error together
};

// The command-line tools an install puts into bin/ (the development package's).
inline const std::vector<std::string> kInstalledTools = {"recordfile", "twis", "wordpack",
                                                         "qb-rsrc-compile", "qb-rsrc-print"};

// Runs `command` with /bin/sh.
CommandResult RunCommand(const std::string& command);

// The given path quoted for the shell.
std::string Quoted(const std::string& path);

// The source tree and the build folder under test.
std::string SourceFolder();
std::string BuildFolder();

// A value of the build's CMake cache; empty when it has none.
std::string CacheValue(const std::string& name);

// Installs the build under `prefix`; the install's output on failure.
CommandResult InstallInto(const std::string& prefix);

// The folder holding supportlib.pc somewhere under `root`; empty when none.
std::string PkgConfigFolder(const std::string& root);

// Compiles `source` (a one-file C++ program) with the flags pkg-config gives
// for supportlib from `pcFolder` only, runs it with the libraries of `libFolder`
// and returns how both went: the program's status (the compiler's when it
// failed) and the compiler's output followed by the program's.
CommandResult BuildAndRunWithPkgConfig(const std::string& source, const std::string& pcFolder,
                                       const std::string& libFolder, const std::string& scratch);
