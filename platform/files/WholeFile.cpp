#include "toolbox/WholeFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <string>

#include "files/PosixErrors.h"

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

OSErr ReadWholeFile(std::string_view path, Size maxBytes, std::vector<UInt8>* bytes) {
  if (!bytes) return paramErr;
  bytes->clear();
  if (path.empty() || path.find('\0') != std::string_view::npos) return fnfErr;
  const Descriptor file{open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) return files::OSErrFromErrno(errno);
  struct stat info {};
  if (fstat(file.fd, &info) != 0) return files::OSErrFromErrno(errno);
  // A folder, a pipe or a device is no file to read whole: a pipe might never end.
  if (!S_ISREG(info.st_mode)) return fnfErr;
  if (maxBytes < 0 || info.st_size > off_t(maxBytes)) return kWholeFileTooLargeErr;
  try {
    bytes->resize(size_t(info.st_size));
  } catch (const std::bad_alloc&) {
    return memFullErr;
  }
  // Never more than the size seen above, so a file that grows meanwhile cannot
  // pass the limit.
  size_t done = 0;
  while (done < bytes->size()) {
    const ssize_t got = read(file.fd, bytes->data() + done, bytes->size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const OSErr status = files::OSErrFromErrno(errno);
      bytes->clear();
      return status;
    }
    if (got == 0) break;
    done += size_t(got);
  }
  bytes->resize(done);
  return noErr;
}
