// Alias Manager calls on the records of files/AliasRecord.h.

#include "toolbox/Aliases.h"

#include <sys/stat.h>

#include <cstring>

#include "files/AliasRecord.h"
#include "files/Catalog.h"
#include "files/Locations.h"
#include "files/Names.h"
#include "files/Volumes.h"
#include "toolbox/Files.h"
#include "toolbox/Memory.h"

using namespace files;

namespace {

// The path an alias leads to, once the target is there.
OSErr TargetPath(AliasHandle alias, std::string& path) {
  // Decodes the handle's bytes, tidies the stored path and then asks LookAt whether something is
  // there. A moved or deleted target therefore returns LookAt's error, though `path` has already
  // been set.
  if (!alias || !*alias) return paramErr;
  Size size = GetHandleSize(reinterpret_cast<Handle>(alias));
  if (size <= 0) return paramErr;
  AliasContents contents;
  OSErr err = DecodeAlias(
      std::span<const UInt8>(reinterpret_cast<const UInt8*>(*alias), size_t(size)), contents);
  if (err != noErr) return err;
  path = TidyPath(contents.path);
  struct stat info;
  return LookAt(path, info);
}

}  // namespace

// Records the target's POSIX path, its volume's name and its leaf name in toolbox form. A leaf
// with no toolbox form, or one over 255 bytes, leaves the name empty instead of failing.
// `*inAlias` is cleared first, so no failure path leaves a stale handle.
OSErr FSNewAliasMinimal(const FSRef* target, AliasHandle* inAlias) {
  if (!inAlias) return paramErr;
  *inAlias = nullptr;
  std::string path;
  OSErr err = FSRefGetPOSIXPath(target, path);
  if (err != noErr) return err;
  AliasContents contents;
  contents.volumeName = VolumeForPath(path).macName;
  contents.path = path;
  if (!MacNameFromDiskName(LeafName(path), contents.name) || contents.name.size() > 255)
    contents.name.clear();
  std::vector<UInt8> bytes = EncodeAlias(contents);
  // An empty result from EncodeAlias means a field is too long, such as a volume name over 63
  // bytes or a path over 65535 bytes.
  if (bytes.empty()) return paramErr;
  Handle handle = NewHandle(static_cast<Size>(bytes.size()));
  if (!handle) return memFullErr;
  std::memcpy(*handle, bytes.data(), bytes.size());
  *inAlias = reinterpret_cast<AliasHandle>(handle);
  return noErr;
}

OSErr FSNewAlias(const FSRef* /*fromFile*/, const FSRef* target, AliasHandle* inAlias) {
  return FSNewAliasMinimal(target, inAlias);
}

// `fromFile` is not used because the stored path is absolute. `wasChanged` stays false because the
// record is never updated.
OSErr ResolveAlias(const FSSpec* /*fromFile*/, AliasHandle alias, FSSpec* target,
                   Boolean* wasChanged) {
  if (!target) return paramErr;
  if (wasChanged) *wasChanged = false;
  std::string path;
  OSErr err = TargetPath(alias, path);
  return err == noErr ? SpecForPath(path, *target) : err;
}

OSErr FSResolveAlias(const FSRef* /*fromFile*/, AliasHandle alias, FSRef* target,
                     Boolean* wasChanged) {
  if (!target) return paramErr;
  if (wasChanged) *wasChanged = false;
  std::string path;
  OSErr err = TargetPath(alias, path);
  // The FSRef is filled in only when the target exists.
  if (err == noErr) MakeRef(path, *target);
  return err;
}
