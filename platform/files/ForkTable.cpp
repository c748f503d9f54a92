/*
 * Keeps the open forks in a map ordered by reference number. OpenForkAt hands each new fork to
 * Add, the fork calls look it up with Find, and PBGetFCBInfoSync walks it with Nth. Close and
 * Reset close the descriptors the table owns.
 */
#include "files/ForkTable.h"

#include <unistd.h>

#include <cassert>
#include <iterator>

#include "system/ProcessState.h"
#include "toolbox/FilesTesting.h"

namespace files {

ForkTable::~ForkTable() {
  Reset();
}

SInt16 ForkTable::Add(OpenFork fork) {
  assert((fork.fd >= 0 || fork.kind == ForkKind::resource) &&
         "only an empty resource fork goes without a descriptor");
  constexpr int kNumbers = INT16_MAX;
  for (int tried = 0; tried < kNumbers; ++tried) {
    SInt16 refNum = mNextRefNum;
    // Numbers run from 1 to 32767 and wrap to 1, skipping those in use; 0 means all 32767 are
    // taken.
    mNextRefNum = mNextRefNum == INT16_MAX ? 1 : static_cast<SInt16>(mNextRefNum + 1);
    if (mForks.count(refNum)) continue;
    fork.refNum = refNum;
    mForks.emplace(refNum, std::move(fork));
    return refNum;
  }
  return 0;
}

OpenFork* ForkTable::Find(SInt16 refNum) {
  auto it = mForks.find(refNum);
  return it == mForks.end() ? nullptr : &it->second;
}

OpenFork* ForkTable::Nth(size_t n) {
  if (n == 0 || n > mForks.size()) return nullptr;
  return &std::next(mForks.begin(), static_cast<long>(n - 1))->second;
}

OSErr ForkTable::Close(SInt16 refNum) {
  auto it = mForks.find(refNum);
  if (it == mForks.end()) return rfNumErr;
  int result = it->second.fd >= 0 ? close(it->second.fd) : 0;
  // The entry goes even when close fails, so the number is free either way.
  mForks.erase(it);
  return result == 0 ? noErr : ioErr;
}

void ForkTable::Reset() {
  for (auto& [refNum, fork] : mForks)
    if (fork.fd >= 0) close(fork.fd);
  mForks.clear();
  mNextRefNum = 1;
}

ForkTable& OpenForks() {
  return toolbox::ManagerState<ForkTable>();
}

}  // namespace files

long FilesTestingOpenForkCount() {
  return static_cast<long>(files::OpenForks().Count());
}
