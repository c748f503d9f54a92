#pragma once
// The table of open forks: every open data or resource fork of the process
// has one entry, found by its reference number, holding its file descriptor
// and its own current position (reads and writes go through pread/pwrite at
// that position, so two forks of one file never disturb each other).

#include <map>
#include <string>

#include "toolbox/Types.h"

namespace files {

enum class ForkKind { data, resource };

struct OpenFork {
  SInt16 refNum;
  int fd;
  ForkKind kind;
  SInt8 permission;  // the permission the fork was opened with
  SInt64 position;   // the fork's current position, from the start of the fork
  // Where the fork's bytes start in the descriptor's file: 0 for a data fork,
  // the fork's offset inside the companion file for a resource fork.
  SInt64 forkOffset;
  std::string path;  // the file's tidy path
};

// FIXME: the calls on open forks (FSOpenFork, FSpOpenDF, FSpOpenRF, FSRead,
// FSWrite, GetFPos, SetFPos, GetEOF, SetEOF, FSGetForkSize, FSCloseFork,
// FSClose) come with reading and writing forks, and the resource fork with
// AppleDouble companions.
class ForkTable {
 public:
  ForkTable() = default;
  ForkTable(const ForkTable&) = delete;
  ForkTable& operator=(const ForkTable&) = delete;
  ~ForkTable();

  // Takes over an open descriptor and gives the fork's reference number
  // (positive); 0, with the descriptor left to the caller, when every number
  // is in use.
  SInt16 Add(int fd, ForkKind kind, SInt8 permission, SInt64 forkOffset, std::string path);

  // The open fork with this reference number, or null.
  OpenFork* Find(SInt16 refNum);

  // Closes the fork's descriptor and frees its number. rfNumErr for a number
  // that is not open, ioErr when the close itself fails.
  OSErr Close(SInt16 refNum);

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
