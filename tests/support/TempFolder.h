#pragma once
// A temporary folder for file tests, made under $TMPDIR (or /tmp) and
// removed with everything in it when the guard goes.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qbtest-XXXXXX";
    if (mkdtemp(pattern.data())) mPath = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path; empty when it could not be made.
  const std::string& Path() const { return mPath; }

  // The path of `relative` inside the folder.
  std::string operator/(const std::string& relative) const { return mPath + "/" + relative; }

  // Makes a file (and any folders it needs) holding `contents`.
  bool MakeFile(const std::string& relative, const std::string& contents = "") const {
    std::filesystem::path path = *this / relative;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool written =
        write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
    return close(fd) == 0 && written;
  }

  bool MakeFolder(const std::string& relative) const {
    std::error_code error;
    std::filesystem::create_directories(*this / relative, error);
    return !error;
  }

 private:
  std::string mPath;
};

// Points HOME and the XDG folder variables at folders inside a temporary
// folder for as long as it lives, so that tests never touch the user's own
// folders, and puts the old values back afterwards. The folders themselves
// are not made, except the runtime folder (mode 0700, as the system makes
// it).
class TempUserFolders {
 public:
  TempUserFolders() {
    Point("HOME", "home");
    Point("XDG_CONFIG_HOME", "config");
    Point("XDG_DATA_HOME", "data");
    Point("XDG_CACHE_HOME", "cache");
    Point("XDG_STATE_HOME", "state");
    Point("XDG_RUNTIME_DIR", "runtime");
    if (!mTemp.Path().empty()) mkdir((mTemp / "runtime").c_str(), 0700);
  }
  ~TempUserFolders() {
    for (auto& [name, value] : mSaved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  TempUserFolders(const TempUserFolders&) = delete;
  TempUserFolders& operator=(const TempUserFolders&) = delete;

  const TempFolder& Root() const { return mTemp; }

  // The path of `relative` inside the temporary folder ("home", "config",
  // "data", "cache", "state", "runtime", ...).
  std::string operator/(const std::string& relative) const { return mTemp / relative; }

  // Sets an environment variable until the guard goes (unset for null).
  void Set(const std::string& name, const char* value) {
    Save(name);
    if (value)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
  }

 private:
  void Save(const std::string& name) {
    for (auto& saved : mSaved)
      if (saved.first == name) return;
    const char* old = std::getenv(name.c_str());
    mSaved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  void Point(const std::string& name, const std::string& folder) {
    Set(name, (mTemp / folder).c_str());
  }

  TempFolder mTemp;
  std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};
