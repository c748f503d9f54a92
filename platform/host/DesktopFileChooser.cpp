/*
 * Finds a desktop file chooser and runs it as a child process, reading its answer through a pipe.
 * AskDesktopFileChooser looks up zenity, then kdialog, in the folders of PATH with
 * FindExecutableOnPath, builds that tool's argument vector, and hands it to RunAndReadOutput. The
 * child's standard output is the chooser's answer. It is cut at the first newline and kept only if
 * it is an absolute path.
 */
#include "host/DesktopFileChooser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace {

// A chooser's answer may be long, but never this long; past it the answer is
// not a path and is dropped.
constexpr size_t kMaxAnswerBytes = 64 * 1024;

}  // namespace

std::string FindExecutableOnPath(std::string_view name, std::string_view searchPath) {
  // A name with a slash would be taken as a path of its own, not looked up in the folders, so it
  // finds nothing.
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  size_t start = 0;
  // The test uses <= so that a trailing colon still yields a final, empty entry: "/usr/bin:" gives
  // "/usr/bin" and then "".
  while (start <= searchPath.size()) {
    size_t end = searchPath.find(':', start);
    if (end == std::string_view::npos) end = searchPath.size();
    std::string_view folder = searchPath.substr(start, end - start);
    // An empty entry means the current folder; a chooser is never taken from
    // there.
    if (!folder.empty()) {
      std::string candidate = std::string(folder) + "/" + std::string(name);
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

bool RunAndReadOutput(const std::vector<std::string>& argv, std::string* output) {
  if (argv.empty()) return false;
  int fds[2];
  // O_CLOEXEC keeps both pipe ends out of the child; the dup2 action puts the write end back as
  // standard output only.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);

  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_t child = 0;
  // posix_spawn does not search PATH, so argv[0] must already be a full path.
  int spawned = posix_spawn(&child, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end here so that read returns 0 once the child exits; otherwise
  // the loop would wait forever.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return false;
  }

  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // Reading goes on past the cap, discarding the rest, so a child with a long answer never
    // blocks on a full pipe and can exit.
    if (text.size() < kMaxAnswerBytes) text.append(buffer, size_t(got));
  }
  close(fds[0]);

  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  // An answer that reached the cap is rejected as a whole rather than passed on cut short.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.size() >= kMaxAnswerBytes) {
    return false;
  }
  if (output) *output = std::move(text);
  return true;
}

HostFileAnswer AskDesktopFileChooser(bool save, std::string_view prompt,
                                     std::string_view defaultName) {
  const char* pathVariable = std::getenv("PATH");
  // Without PATH, only /usr/bin and /bin are searched.
  std::string_view searchPath = pathVariable ? pathVariable : "/usr/bin:/bin";

  std::vector<std::string> argv;
  if (std::string zenity = FindExecutableOnPath("zenity", searchPath); !zenity.empty()) {
    argv = {zenity, "--file-selection", "--title=" + std::string(prompt)};
    if (save) {
      argv.push_back("--save");
      argv.push_back("--confirm-overwrite");
      if (!defaultName.empty()) argv.push_back("--filename=" + std::string(defaultName));
    }
  } else if (std::string kdialog = FindExecutableOnPath("kdialog", searchPath); !kdialog.empty()) {
    argv = {kdialog, "--title", std::string(prompt)};
    if (save) {
      argv.push_back("--getsavefilename");
      // kdialog takes the starting name as a positional argument, so "." (the current folder)
      // stands in when there is no default name.
      argv.push_back(defaultName.empty() ? std::string(".") : std::string(defaultName));
    } else {
      argv.push_back("--getopenfilename");
      argv.push_back(".");
    }
  } else {
    return {};
  }

  std::string output;
  if (!RunAndReadOutput(argv, &output)) return {};
  // The chooser ends its answer with a newline; a path never contains one.
  size_t newline = output.find('\n');
  if (newline != std::string::npos) output.resize(newline);
  // Empty output or a relative path gives the empty answer, the same as no chooser.
  if (output.empty() || output[0] != '/') return {};
  return {false, std::move(output)};
}
