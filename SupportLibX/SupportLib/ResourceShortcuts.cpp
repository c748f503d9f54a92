/*
 * Replaces a resource in the current resource file, and prefixes the data folder's name to a
 * partial path.
 */
#include "SupportLib/ResourceShortcuts.h"

#include <cstring>

#include "toolbox/Debug.h"
#include "toolbox/Memory.h"

namespace {

constexpr SInt16 kFolderNamesList = 8989;
constexpr SInt16 kDataFolderIndex = 2;

}  // namespace

void MyAddResource(Handle theResource, ResType theType, SInt16 theID, ConstStr255Param name) {
  if (Handle old = Get1Resource(theType, theID)) {
    RemoveResource(old);
    // The old handle is not freed when it is the one being re-added, since AddResource would then
    // receive freed memory.
    if (old != theResource) DisposeHandle(old);
  }
  AddResource(theResource, theType, theID, name);
}

void PrePendFolder(Str255 in) {
  Str255 folder;
  folder[0] = 0;
  GetIndString(folder, kFolderNamesList, kDataFolderIndex);
  if (folder[0] == 0) return;
  // One colon, the folder, a second colon, then `in`. A folder "Data" and a 7-character `in` give
  // 1 + 4 + 1 + 7 = 13.
  const size_t length = 1 + size_t(folder[0]) + 1 + size_t(in[0]);
  if (length > 255) {
    static const unsigned char kTooLong[] = "\x19 PrePendFolder: too long ";
    DebugStr(kTooLong);
    return;
  }
  Str255 path;
  path[0] = UInt8(length);
  size_t at = 1;
  path[at++] = ':';
  std::memcpy(path + at, folder + 1, folder[0]);
  at += folder[0];
  path[at++] = ':';
  std::memcpy(path + at, in + 1, in[0]);
  std::memcpy(in, path, length + 1);
}
