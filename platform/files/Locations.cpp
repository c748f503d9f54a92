#include "files/Locations.h"

#include <cerrno>

#include "files/Catalog.h"
#include "files/Names.h"
#include "files/PosixErrors.h"
#include "files/Volumes.h"

namespace files {
namespace {

// The folder a (volume, folder number) pair names. vRefNum 0 is the volume of
// the current directory; folder 0 is the current directory with volume 0,
// else the volume's root.
OSErr FolderForID(SInt16 vRefNum, SInt32 dirID, const Volume*& volume, std::string& folder) {
  if (vRefNum == 0) {
    std::string cwd = TidyPath(".");
    if (cwd.empty()) return dirNFErr;
    volume = &VolumeForPath(cwd);
    if (dirID == 0) {
      folder = cwd;
      return noErr;
    }
  } else {
    volume = VolumeForRefNum(vRefNum);
    if (!volume) return nsvErr;
  }
  if (dirID == 0 || dirID == fsRtDirID) {
    folder = volume->mountPoint;
    return noErr;
  }
  const std::string* path = PathForNodeID(dirID);
  if (!path || (vRefNum != 0 && VolumeForPath(*path).vRefNum != vRefNum)) return dirNFErr;
  folder = *path;
  return noErr;
}

OSErr CheckFolder(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0)
    return errno == ENOENT || errno == ENOTDIR ? OSErr(dirNFErr) : OSErrFromErrno(errno);
  return S_ISDIR(info.st_mode) ? noErr : dirNFErr;
}

}  // namespace

OSErr ResolveLocation(SInt16 vRefNum, SInt32 dirID, std::string_view macPathname,
                      std::string& folder, std::string& leaf) {
  std::string_view relative = macPathname;
  size_t firstColon = macPathname.find(':');
  if (firstColon != std::string_view::npos && firstColon != 0) {
    // A full pathname starts with a volume's name.
    const Volume* volume = VolumeNamed(macPathname.substr(0, firstColon));
    if (!volume) return nsvErr;
    folder = volume->mountPoint;
    relative = macPathname.substr(firstColon);
  } else if (dirID == fsRtParID) {
    // The parent of a volume's root holds the root alone, under the
    // volume's name.
    const Volume* volume;
    OSErr err = FolderForID(vRefNum, fsRtDirID, volume, folder);
    if (err != noErr) return err;
    if (!relative.empty() && relative[0] == ':') relative.remove_prefix(1);
    if (relative.substr(0, relative.find(':')) != volume->macName) return dirNFErr;
    relative.remove_prefix(volume->macName.size());
  } else {
    const Volume* volume;
    OSErr err = FolderForID(vRefNum, dirID, volume, folder);
    if (err != noErr) return err;
  }

  // What is left is a partial pathname: one leading ':' is dropped, each
  // further empty component goes up a folder, and a trailing ':' (or nothing)
  // names the folder itself.
  if (!relative.empty() && relative[0] == ':') relative.remove_prefix(1);
  leaf.clear();
  for (;;) {
    size_t colon = relative.find(':');
    std::string_view component = relative.substr(0, colon);
    bool last = colon == std::string_view::npos;
    if (component.empty()) {
      if (last) break;
      if (folder == "/") return dirNFErr;
      folder = ParentPath(folder);
    } else {
      std::string diskName;
      if (!DiskNameFromMacName(component, diskName)) return bdNamErr;
      if (last) {
        if (component.size() > kMaxSpecNameLength) return bdNamErr;
        leaf = std::move(diskName);
        break;
      }
      folder = JoinPath(folder, diskName);
    }
    relative.remove_prefix(colon + 1);
  }
  return CheckFolder(folder);
}

OSErr SpecForPath(const std::string& tidyPath, FSSpec& spec) {
  const Volume& volume = VolumeForPath(tidyPath);
  FSSpec made{};
  if (tidyPath == volume.mountPoint) {
    made.parID = fsRtParID;
    SetSpecName(volume.macName, made.name);
  } else {
    std::string macName;
    if (!MacNameFromDiskName(LeafName(tidyPath), macName) || !SetSpecName(macName, made.name))
      return bdNamErr;
    made.parID = NodeIDForPath(ParentPath(tidyPath));
  }
  made.vRefNum = volume.vRefNum;
  spec = made;
  return noErr;
}

OSErr LookAt(const std::string& path, struct stat& info) {
  if (stat(path.c_str(), &info) == 0) return noErr;
  if (errno == ENOENT && lstat(path.c_str(), &info) == 0) return noErr;
  return OSErrFromErrno(errno);
}

}  // namespace files
