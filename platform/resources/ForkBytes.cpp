/*
 * Moves a fork's whole contents between a file path and a byte vector through the File Manager.
 * ReadFork and WriteFork both open the fork through OpenFork, work on it from its start, and close
 * it before returning. OpenFork reports a missing file, a missing folder or a path naming a folder
 * as resFNotFound. CreateFile makes an empty file only when looking the path up fails with fnfErr.
 */
#include "resources/ForkBytes.h"

#include <iterator>

#include "resfile/ResourceImage.h"
#include "toolbox/Files.h"

namespace resources {

namespace {

constexpr char16_t kResourceForkName[] = u"RESOURCE_FORK";

// Opens the fork of the file at `path`; resFNotFound when there is no file.
OSErr OpenFork(const std::string& path, ForkKind kind, SInt8 permission, SInt16& forkRefNum) {
  FSRef ref;
  Boolean isDirectory = false;
  OSErr err = FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, &isDirectory);
  if (err == fnfErr || err == dirNFErr || (err == noErr && isDirectory)) return resFNotFound;
  if (err != noErr) return err;
  const bool resource = kind == ForkKind::resource;
  // A data fork is opened with a zero length and a null name. The resource fork is opened by its
  // name, whose length is std::size less the terminating zero.
  err = FSOpenFork(&ref, resource ? std::size(kResourceForkName) - 1 : 0,
                   resource ? reinterpret_cast<const UniChar*>(kResourceForkName) : nullptr,
                   permission, &forkRefNum);
  return err == fnfErr ? OSErr(resFNotFound) : err;
}

}  // namespace

OSErr ReadFork(const std::string& path, ForkKind kind, std::vector<UInt8>& bytes) {
  bytes.clear();
  SInt16 fork;
  OSErr err = OpenFork(path, kind, fsRdPerm, fork);
  if (err != noErr) return err;
  SInt64 size = 0;
  err = FSGetForkSize(fork, &size);
  if (err == noErr && size == 0) err = resFNotFound;
  // The size is checked before the resize, so an oversized fork never makes the buffer grow.
  if (err == noErr && UInt64(size) > resfile::kMaxResourceFileSize) err = mapReadErr;
  if (err == noErr) {
    bytes.resize(size_t(size));
    ByteCount got = 0;
    err = FSReadFork(fork, fsFromStart, 0, bytes.size(), bytes.data(), &got);
    if (err == eofErr) err = noErr;  // the fork shrank while being read
    // Shrinking to the count read keeps only bytes that were really read.
    bytes.resize(got);
  }
  FSCloseFork(fork);
  if (err != noErr) bytes.clear();
  return err;
}

OSErr WriteFork(const std::string& path, ForkKind kind, const std::vector<UInt8>& bytes) {
  SInt16 fork;
  OSErr err = OpenFork(path, kind, fsRdWrPerm, fork);
  if (err != noErr) return err;
  err = FSWriteFork(fork, fsFromStart, 0, bytes.size(), bytes.data(), nullptr);
  // Setting the size after the write cuts off whatever a longer, older fork held past the new
  // bytes.
  if (err == noErr) err = FSSetForkSize(fork, fsFromStart, SInt64(bytes.size()));
  const OSErr closeErr = FSCloseFork(fork);
  // The fork is closed in every case. A write error is returned ahead of a close error.
  return err != noErr ? err : closeErr;
}

OSErr CreateFile(const std::string& path, OSType creator, OSType fileType) {
  FSSpec spec;
  OSErr err = FSPathMakeFSSpec(path, &spec);
  if (err == noErr) return dupFNErr;
  if (err != fnfErr) return err;
  return FSpCreate(&spec, creator, fileType, 0);
}

}  // namespace resources
