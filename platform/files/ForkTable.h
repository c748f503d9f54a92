#pragma once
// The table of open forks: every open data or resource fork of the process
// has one entry, found by its reference number, holding its file descriptor
// and its own current position (reads and writes go through pread/pwrite at
// that position, so two forks of one file never disturb each other).

#include <sys/types.h>

#include <map>
#include <string>

#include "toolbox/Types.h"

namespace files {

enum class ForkKind { data, resource };

struct OpenFork {
  SInt16 refNum;
  // The descriptor of the file holding the fork's bytes: the file itself
  // for a data fork, its companion for a resource fork; -1 for a resource
  // fork opened for reading on a file with no companion (an empty fork).
  int fd;
  ForkKind kind;
  SInt8 permission;  // the permission the fork was opened with
  bool canWrite;
  SInt64 position;  // the fork's current position, from the start of the fork
  // Where the fork's bytes start in the descriptor's file: 0 for a data fork,
  // the fork's offset inside the companion file for a resource fork.
  SInt64 forkOffset;
  // Where the companion keeps the resource fork's 32-bit length; -1 for a
  // data fork and an empty one.
  SInt64 lengthField;
  // The data file's identity, which every fork of one file shares.
  dev_t device;
  ino_t inode;
  std::string path;  // the file's tidy path
};

class ForkTable {
 public:
  ForkTable() = default;
  ForkTable(const ForkTable&) = delete;
  ForkTable& operator=(const ForkTable&) = delete;
  ~ForkTable();

  // Takes over the fork's descriptor and gives its reference number
  // (positive; `fork.refNum` is ignored); 0, with the descriptor left to the
  // caller, when every number is in use.
  SInt16 Add(OpenFork fork);

  // The open fork with this reference number, or null.
  OpenFork* Find(SInt16 refNum);

  // The n-th open fork (from 1) in order of reference numbers, or null.
  OpenFork* Nth(size_t n);

  // Calls visit(fork) for each open fork of the file (device, inode).
  template <typename Visit>
  void ForEachOf(dev_t device, ino_t inode, Visit visit) {
    for (auto& [refNum, fork] : mForks)
      if (fork.device == device && fork.inode == inode) visit(fork);
  }

  // Closes the fork's descriptor and frees its number. rfNumErr for a number
  // that is not open, ioErr when the close itself fails.
  OSErr Close(SInt16 refNum);

  // Closes every fork and starts numbering again.
  void Reset();

  size_t Count() const { return mForks.size(); }

 private:
  std::map<SInt16, OpenFork> mForks;
  // Numbers go round rather than being reused at once, so that a stale
  // number is unlikely to reach another file.
  SInt16 mNextRefNum = 1;
};

// The process's one table of open forks.
ForkTable& OpenForks();

}  // namespace files
