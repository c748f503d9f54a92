#include "resources/ForkBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/PosixErrors.h"
#include "resfile/ResourceImage.h"

namespace resources {

namespace {

// Closes a descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// FIXME: resource forks are kept in the file's AppleDouble companion by the
// File Manager, which does not open them yet; until it does, only data-fork
// resource files can be read and written. FIXME: read through the platform's
// one whole-file reader once it exists.
OSErr ReadFork(const std::string& path, ForkKind kind, std::vector<UInt8>& bytes) {
  bytes.clear();
  if (kind == ForkKind::resource) return resFNotFound;
  Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? OSErr(resFNotFound) : files::OSErrFromErrno(errno);
  struct stat info;
  if (fstat(file.fd, &info) != 0) return files::OSErrFromErrno(errno);
  if (!S_ISREG(info.st_mode)) return resFNotFound;
  if (info.st_size == 0) return resFNotFound;
  if (UInt64(info.st_size) > resfile::kMaxResourceFileSize) return mapReadErr;
  bytes.resize(size_t(info.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got = pread(file.fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return files::OSErrFromErrno(errno);
    if (got == 0) break;  // the file shrank while being read
    done += size_t(got);
  }
  bytes.resize(done);
  return noErr;
}

OSErr WriteFork(const std::string& path, ForkKind kind, const std::vector<UInt8>& bytes,
                bool create) {
  if (kind == ForkKind::resource) return resFNotFound;
  const int flags = O_WRONLY | O_CLOEXEC | (create ? O_CREAT : 0);
  Descriptor file{open(path.c_str(), flags, 0644)};
  if (file.fd < 0)
    return errno == ENOENT ? OSErr(resFNotFound)
                           : files::OSErrFromErrno(errno, files::Access::write);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = pwrite(file.fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return files::OSErrFromErrno(errno, files::Access::write);
    done += size_t(put);
  }
  if (ftruncate(file.fd, off_t(bytes.size())) != 0)
    return files::OSErrFromErrno(errno, files::Access::write);
  return noErr;
}

}  // namespace resources
