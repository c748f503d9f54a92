// Feeds arbitrary bytes to the reader of AppleDouble companions, both as a
// header to parse and as the companion of a real file, which is then read,
// written through its resource fork and given new Finder information. Every
// call must answer with a status, never crash or touch bytes outside the
// companion; a companion found malformed must be left as it was.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/Companion.h"
#include "toolbox/Files.h"

namespace {

// A folder for the whole run, with a data file "f" beside the companion.
// Both are made again when something else clears the temporary folder
// under a long run.
const std::string& Folder() {
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qbfuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return folder;
}

int OpenForWriting(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  int fd = OpenForWriting(path);
  if (fd < 0 && errno == ENOENT) {
    mkdir(Folder().c_str(), 0700);
    fd = OpenForWriting(path);
  }
  if (fd < 0) std::abort();
  if (size > 0 && write(fd, data, size) != ssize_t(size)) std::abort();
  close(fd);
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(got));
  close(fd);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  files::CompanionLayout layout;
  OSErr parsed = files::ParseCompanionLayout({data, size}, size, layout);

  const std::string companion = Folder() + "/._f";
  WriteFile(companion, data, size);
  if (access((Folder() + "/f").c_str(), F_OK) != 0) WriteFile(Folder() + "/f", nullptr, 0);
  FSSpec spec;
  if (FSPathMakeFSSpec(Folder() + "/f", &spec) != noErr) std::abort();

  FInfo info{};
  OSErr got = FSpGetFInfo(&spec, &info);
  SInt16 refNum = 0;
  if (FSpOpenRF(&spec, fsRdPerm, &refNum) == noErr) {
    char buffer[64];
    SInt32 count = sizeof buffer;
    FSRead(refNum, &count, buffer);
    FSClose(refNum);
  }
  if (FSpOpenRF(&spec, fsRdWrPerm, &refNum) == noErr) {
    SInt32 count = 3;
    FSWrite(refNum, &count, "abc");
    FSClose(refNum);
  } else if (parsed != noErr && ReadFile(companion) != std::string(data, data + size)) {
    std::abort();  // a malformed companion was changed
  }
  if (got == noErr) {
    info.fdFlags ^= kIsInvisible;
    FSpSetFInfo(&spec, &info);
  }
  unlink(companion.c_str());
  return 0;
}
