/*
 * Tests the desktop file chooser by putting fake zenity or kdialog shell scripts in a temporary
 * folder and pointing PATH at it. Each script controls what the chooser prints and how it exits,
 * and can record the arguments it was given. The cases cover finding executables on a search path,
 * passing the prompt as one argument, the cases that count as cancelled, the kdialog fallback, and
 * refusing to install a display host with no display.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/DesktopFileChooser.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A temporary folder standing in for PATH, removed at the end.
class FakeBin {
 public:
  // Writes an executable shell script named `name`.
  void AddScript(const std::string& name, const std::string& body) {
    std::string path = folder_ / name;
    // The temporary ofstream closes at the end of this statement, so the script is fully written
    // before chmod makes it executable.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
  }
  const std::string& Folder() const { return folder_.Path(); }

 private:
  TempFolder folder_;
};

// Sets an environment variable for the life of the guard.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : name_(name) {
    // The old value is copied into old_ before setenv can change the storage getenv pointed to.
    if (const char* old = getenv(name)) old_ = old;
    // A null value removes the variable for the life of the guard.
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvGuard() {
    // Puts back the earlier value, or removes the variable if there was none, so later tests see
    // PATH and DISPLAY as they were.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; every caller here passes a
  // string literal.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DesktopFileChooser, FindsExecutablesOnlyInNamedFolders) {
  FakeBin bin;
  bin.AddScript("zenity", "exit 0");
  std::string folder = bin.Folder();
  struct Case {
    std::string name;
    std::string searchPath;
    bool found;
  };
  // Missing folders and empty entries from leading, doubled or trailing colons do not stop the
  // search, while a name containing a slash is treated as a path and never looked up.
  const Case cases[] = {
      {"zenity", folder, true},
      {"zenity", "/nonexistent:" + folder, true},
      {"zenity", "::" + folder + ":", true},
      {"zenity", "/nonexistent", false},
      {"kdialog", folder, false},
      {folder + "/zenity", folder, false},  // a path is not a name
      {"", folder, false},
  };
  for (const Case& c : cases) {
    std::string found = FindExecutableOnPath(c.name, c.searchPath);
    EXPECT_EQ(!found.empty(), c.found) << c.name << " in " << c.searchPath;
    if (c.found) {
      EXPECT_EQ(found, folder + "/zenity");
    }
  }
}

TEST(DesktopFileChooser, TakesThePathTheChooserPrintsAndPassesArgumentsWithoutAShell) {
  FakeBin bin;
  std::string argsFile = bin.Folder() + "/args";
  // Writes each argument on its own line, then answers with a path.
  bin.AddScript("zenity", "for a in \"$@\"; do echo \"$a\"; done > '" + argsFile +
                              "'\necho /home/someone/picture.jpg");
  // PATH holds only the fake folder, so the chooser can find only the scripts placed there.
  EnvGuard path("PATH", bin.Folder().c_str());

  // The prompt contains shell syntax; had it gone through a shell, command substitution would
  // create a file named pwned in the working folder, which the check below rules out.
  std::string prompt = "Open $(touch pwned); `id` 'x'";
  HostFileAnswer answer = AskDesktopFileChooser(/*save=*/false, prompt, {});
  EXPECT_FALSE(answer.cancelled);
  EXPECT_EQ(answer.path, "/home/someone/picture.jpg");

  std::ifstream args(argsFile);
  std::string line;
  std::getline(args, line);
  EXPECT_EQ(line, "--file-selection");
  std::getline(args, line);
  EXPECT_EQ(line, "--title=" + prompt) << "the prompt reaches the chooser as one argument";
  EXPECT_FALSE(fs::exists("pwned"));

  HostFileAnswer save = AskDesktopFileChooser(/*save=*/true, "Save", "Untitled.txt");
  EXPECT_FALSE(save.cancelled);
  std::ifstream saveArgs(argsFile);
  // Reads the whole argument file, so the save arguments are found wherever they appear.
  std::string all((std::istreambuf_iterator<char>(saveArgs)), {});
  EXPECT_NE(all.find("--save\n"), std::string::npos);
  EXPECT_NE(all.find("--filename=Untitled.txt\n"), std::string::npos);
}

TEST(DesktopFileChooser, ReportsCancelledWhenTheUserCancelsOrNoChooserExists) {
  struct Case {
    const char* script;  // null: no chooser at all
    const char* why;
  };
  // A nonzero exit counts as cancelled even when a path was printed, and so do empty or relative
  // output.
  const Case cases[] = {
      {"exit 1", "the user cancelled"}, {"echo /home/x; exit 5", "the chooser failed"},
      {"exit 0", "no path printed"},    {"echo relative/name", "not an absolute path"},
      {nullptr, "no chooser on PATH"},
  };
  for (const Case& c : cases) {
    FakeBin bin;
    if (c.script) bin.AddScript("zenity", c.script);
    EnvGuard path("PATH", bin.Folder().c_str());
    EXPECT_TRUE(AskDesktopFileChooser(false, "Open", {}).cancelled) << c.why;
  }
}

TEST(DesktopFileChooser, UsesKdialogWhenZenityIsMissing) {
  FakeBin bin;
  // The script answers only when its third argument is --getsavefilename, so a returned path shows
  // kdialog got save mode in that position.
  bin.AddScript("kdialog", "[ \"$3\" = --getsavefilename ] && echo /tmp/saved.txt");
  EnvGuard path("PATH", bin.Folder().c_str());
  HostFileAnswer answer = AskDesktopFileChooser(/*save=*/true, "Save", "saved.txt");
  EXPECT_FALSE(answer.cancelled);
  EXPECT_EQ(answer.path, "/tmp/saved.txt");
}

TEST(DisplayHost, WithoutADisplayFailsWithAdviceAndInstallsNothing) {
  // Both display variables are removed, so neither X11 nor Wayland can be reached.
  EnvGuard x11("DISPLAY", nullptr);
  EnvGuard wayland("WAYLAND_DISPLAY", nullptr);
  // Clears any installed host, so the GetHost check sees only what InstallDisplayHost did.
  InstallHost(nullptr);
  std::string failure;
  EXPECT_FALSE(InstallDisplayHost(&failure));
  EXPECT_EQ(GetHost(), nullptr);
  EXPECT_NE(failure.find("xvfb-run -a"), std::string::npos) << failure;
}

}  // namespace
