// The special folders on the XDG folders of the user.

#include "toolbox/Folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "files/Catalog.h"
#include "files/PosixErrors.h"
#include "files/Volumes.h"
#include "toolbox/Files.h"

using namespace files;

namespace {

// An absolute path from the environment, or empty.
std::string AbsoluteVariable(const char* name) {
  // Unset and relative values are both treated as absent.
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? TidyPath(value) : std::string();
}

std::string HomeFolder() {
  std::string home = AbsoluteVariable("HOME");
  if (!home.empty()) return home;
  // With HOME unset or relative, the account's home directory is used if it is absolute.
  const passwd* account = getpwuid(getuid());
  return account && account->pw_dir && account->pw_dir[0] == '/' ? TidyPath(account->pw_dir)
                                                                 : std::string();
}

std::string ConfigHome() {
  std::string config = AbsoluteVariable("XDG_CONFIG_HOME");
  if (!config.empty()) return config;
  std::string home = HomeFolder();
  return home.empty() ? home : JoinPath(home, ".config");
}

// A folder named in the user's user-dirs.dirs (lines such as
// XDG_DESKTOP_DIR="$HOME/Desktop"), else `fallback` in the home folder.
std::string UserDirectory(const std::string& key, const char* fallback) {
  std::string home = HomeFolder();
  std::string config = ConfigHome();
  if (!config.empty()) {
    int fd = open(JoinPath(config, "user-dirs.dirs").c_str(), O_RDONLY | O_CLOEXEC);
    std::string text;
    if (fd >= 0) {
      char buffer[4096];
      ssize_t got;
      // Reading stops once 64 KiB have been gathered, and a missing file leaves the text empty.
      while (text.size() < (1 << 16) && (got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
      close(fd);
    }
    const std::string prefix = key + "=\"";
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      start = end + 1;
      // A line counts only if it starts with KEY=" and ends with a quote.
      // XDG_DESKTOP_DIR="$HOME/Desktop" yields $HOME/Desktop, and with home "/h" the next line
      // makes it "/h/Desktop".
      if (line.compare(0, prefix.size(), prefix) != 0 || line.back() != '"') continue;
      std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
      if (value.compare(0, 5, "$HOME") == 0 && !home.empty()) value = home + value.substr(5);
      // The first absolute value wins; non-absolute values are skipped, and later lines are tried.
      if (!value.empty() && value[0] == '/') return TidyPath(value);
    }
  }
  return home.empty() ? home : JoinPath(home, fallback);
}

// The user's private temporary-items folder.
std::string TemporaryItems() {
  std::string runtime = AbsoluteVariable("XDG_RUNTIME_DIR");
  // Without a runtime folder, the effective uid in the name keeps each user's folder apart under a
  // shared /tmp.
  if (!runtime.empty()) return JoinPath(runtime, "Temporary Items");
  std::string base = AbsoluteVariable("TMPDIR");
  if (base.empty()) base = "/tmp";
  return JoinPath(base, "Temporary Items " + std::to_string(geteuid()));
}

std::string FolderOfType(OSType folderType) {
  switch (folderType) {
    case kPreferencesFolderType:
      return ConfigHome();
    case kApplicationSupportFolderType: {
      std::string data = AbsoluteVariable("XDG_DATA_HOME");
      if (!data.empty()) return data;
      std::string home = HomeFolder();
      return home.empty() ? home : JoinPath(home, ".local/share");
    }
    case kDesktopFolderType:
      return UserDirectory("XDG_DESKTOP_DIR", "Desktop");
    case kDocumentsFolderType:
      return UserDirectory("XDG_DOCUMENTS_DIR", "Documents");
    case kTemporaryFolderType:
      return TemporaryItems();
    default:
      return {};
  }
}

// Makes a folder and any missing folders above it, mode 0700.
OSErr MakeFolders(const std::string& path) {
  // mkdir is tried first. ENOENT means a parent is missing, so the parents are made recursively
  // and mkdir is retried. An existing entry counts as success, and the recursion stops at "/".
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return noErr;
  if (errno != ENOENT || path == "/") return OSErrFromErrno(errno, Access::write);
  OSErr err = MakeFolders(ParentPath(path));
  if (err != noErr) return err;
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return noErr;
  return OSErrFromErrno(errno, Access::write);
}

// Checks that a folder is the user's alone, narrowing its mode when it is
// wider; what is checked is the folder opened, not a path looked at twice.
OSErr CheckPrivate(const std::string& path) {
  // O_NOFOLLOW and O_DIRECTORY make a link or non-folder fail as permErr, while a missing folder
  // gives fnfErr. The owner must be the effective user, and any group or other bits are cut to
  // 0700 through the same descriptor.
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? OSErr(fnfErr) : OSErr(permErr);
  struct stat info;
  OSErr err = noErr;
  if (fstat(fd, &info) != 0 || info.st_uid != geteuid())
    err = permErr;
  else if ((info.st_mode & 077) != 0 && fchmod(fd, 0700) != 0)
    err = permErr;
  close(fd);
  return err;
}

OSErr FindFolderPath(OSType folderType, Boolean createFolder, std::string& path) {
  path = FolderOfType(folderType);
  if (path.empty()) return fnfErr;
  struct stat info;
  // lstat tests the name itself, so a link to nothing still counts as present here.
  if (lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return OSErrFromErrno(errno);
    if (!createFolder) return fnfErr;
    OSErr err = MakeFolders(path);
    if (err != noErr) return err;
  } else if (folderType != kTemporaryFolderType &&
             (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
    // For the temporary folder this check is skipped, since CheckPrivate below refuses links and
    // non-folders itself.
    return fnfErr;  // a file, or a link to nothing, where the folder belongs
  }
  return folderType == kTemporaryFolderType ? CheckPrivate(path) : OSErr(noErr);
}

}  // namespace

OSErr FindFolder(SInt16 /*vRefNum*/, OSType folderType, Boolean createFolder, SInt16* foundVRefNum,
                 SInt32* foundDirID) {
  if (!foundVRefNum || !foundDirID) return paramErr;
  std::string path;
  // The vRefNum argument is ignored. The volume and node number come from the found path, with a
  // node number handed out on first sight.
  OSErr err = FindFolderPath(folderType, createFolder, path);
  if (err != noErr) return err;
  *foundVRefNum = VolumeForPath(path).vRefNum;
  *foundDirID = NodeIDForPath(path);
  return noErr;
}

OSErr FSFindFolder(SInt16 /*vRefNum*/, OSType folderType, Boolean createFolder, FSRef* foundRef) {
  if (!foundRef) return paramErr;
  std::string path;
  OSErr err = FindFolderPath(folderType, createFolder, path);
  // A reference is made only when the folder was found or made.
  if (err == noErr) MakeRef(path, *foundRef);
  return err;
}
