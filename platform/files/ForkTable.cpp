#include "files/ForkTable.h"

#include <unistd.h>

#include <cassert>

#include "system/ProcessState.h"

namespace files {

ForkTable::~ForkTable() {
  for (auto& [refNum, fork] : mForks) close(fork.fd);
}

SInt16 ForkTable::Add(int fd, ForkKind kind, SInt8 permission, SInt64 forkOffset,
                      std::string path) {
  assert(fd >= 0 && "only open descriptors enter the fork table");
  constexpr int kNumbers = INT16_MAX;
  for (int tried = 0; tried < kNumbers; ++tried) {
    SInt16 refNum = mNextRefNum;
    mNextRefNum = mNextRefNum == INT16_MAX ? 1 : static_cast<SInt16>(mNextRefNum + 1);
    if (mForks.count(refNum)) continue;
    mForks.emplace(refNum, OpenFork{refNum, fd, kind, permission, 0, forkOffset, std::move(path)});
    return refNum;
  }
  return 0;
}

OpenFork* ForkTable::Find(SInt16 refNum) {
  auto it = mForks.find(refNum);
  return it == mForks.end() ? nullptr : &it->second;
}

OSErr ForkTable::Close(SInt16 refNum) {
  auto it = mForks.find(refNum);
  if (it == mForks.end()) return rfNumErr;
  int result = close(it->second.fd);
  mForks.erase(it);
  return result == 0 ? noErr : ioErr;
}

ForkTable& OpenForks() {
  return toolbox::ManagerState<ForkTable>();
}

}  // namespace files
