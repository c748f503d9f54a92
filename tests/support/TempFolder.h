#pragma once
// A temporary folder for file tests, made under $TMPDIR (or /tmp) and
// removed with everything in it when the guard goes.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
