#pragma once
// The desktop's file chooser, for hosts that have a desktop: zenity or
// kdialog, whichever is found first on PATH, started with an argument vector
// (never through a shell) and read back through its standard output.
//
// Not covered: portals (xdg-desktop-portal) and choosers of other desktops.

#include <string>
#include <string_view>
#include <vector>

#include "toolbox/Host.h"

// The full path of an executable named `name` in the folders of `searchPath`
// (a PATH-style list); empty when there is none.
std::string FindExecutableOnPath(std::string_view name, std::string_view searchPath);

// Runs `argv` (argv[0] a full path) with standard input from /dev/null and
// returns what it wrote to standard output; false when it could not be
// started or did not exit with status 0.
bool RunAndReadOutput(const std::vector<std::string>& argv, std::string* output);

// Asks the desktop for a file to open (save false) or a name to save under,
// starting at `defaultName`. Cancelled when the user cancels, no chooser is on
// PATH, or the chooser gives no path.
HostFileAnswer AskDesktopFileChooser(bool save, std::string_view prompt,
                                     std::string_view defaultName);
