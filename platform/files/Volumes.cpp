/*
 * Keeps this process's table of volumes, built from the mount points listed in /proc/self/mounts.
 * Every lookup goes through VolumeTable::Volumes, which rescans when the table is empty or the
 * open mount-table descriptor reports a change. A rescan first marks every known volume unmounted,
 * then re-marks or adds "/" and each listed directory, so a volume keeps its number across an
 * unmount and a remount. New volumes take numbers downward from -100 in order of first sight.
 * Entries are never removed, so numbers and references already handed out stay valid.
 */
#include "files/Volumes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <deque>

#include "files/Names.h"
#include "system/ProcessState.h"

namespace files {
namespace {

constexpr SInt16 kFirstVRefNum = -100;
constexpr const char* kMountTable = "/proc/self/mounts";

// Mount-table fields escape special characters as a backslash and three octal digits, so
// "/mnt/my\040disk" decodes to "/mnt/my disk". A backslash not followed by three octal digits is
// kept as it is.
std::string DecodeMountField(std::string_view field) {
  std::string decoded;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      decoded += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                   (field[i + 3] - '0'));
      i += 3;
    } else {
      decoded += field[i];
    }
  }
  return decoded;
}

std::string NameForMountPoint(const std::string& mountPoint, SInt16 vRefNum) {
  // The root has no leaf name, so it gets a fixed one.
  if (mountPoint == "/") return "Root";
  std::string macName;
  if (MacNameFromDiskName(mountPoint.substr(mountPoint.rfind('/') + 1), macName) &&
      !macName.empty() && macName.size() <= kMaxSpecNameLength)
    return macName;
  // The fallback name is numbered from 1 by reference number: -100 gives "Volume 1" and -102 gives
  // "Volume 3".
  return "Volume " + std::to_string(kFirstVRefNum - vRefNum + 1);
}

class VolumeTable {
 public:
  ~VolumeTable() {
    if (mMountsFd >= 0) close(mMountsFd);
  }

  const std::deque<Volume>& Volumes() {
    // The first call reads the table; later calls read it again only when the descriptor reports a
    // change.
    if (mVolumes.empty() || TableChanged()) Rescan();
    return mVolumes;
  }

 private:
  // The mount table reports a change by POLLPRI on a descriptor open on it.
  bool TableChanged() {
    if (mMountsFd < 0) return false;
    pollfd watch{mMountsFd, POLLPRI, 0};
    // A zero timeout means the poll only checks and never waits. POLLERR also counts as a change.
    return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR));
  }

  void Rescan() {
    if (mMountsFd >= 0) close(mMountsFd);
    // A new descriptor is opened for each read, and later polls watch that descriptor.
    mMountsFd = open(kMountTable, O_RDONLY | O_CLOEXEC);
    std::string text;
    if (mMountsFd >= 0) {
      char buffer[4096];
      ssize_t got;
      while ((got = read(mMountsFd, buffer, sizeof buffer)) > 0) text.append(buffer, got);
    }
    // Volumes missing from the new text stay in the table, marked unmounted, and keep their
    // numbers.
    for (Volume& volume : mVolumes) volume.mounted = false;
    // The root is added first, so on the first scan it gets -100 whatever the table lists.
    Add("/");
    // Only absolute mount points are taken; any others are skipped.
    for (const std::string& mountPoint : ParseMountPoints(text))
      if (!mountPoint.empty() && mountPoint[0] == '/') Add(mountPoint);
  }

  void Add(const std::string& mountPoint) {
    for (Volume& volume : mVolumes) {
      if (volume.mountPoint == mountPoint) {
        volume.mounted = true;
        return;
      }
    }
    // Files mounted over files (as containers do with /etc/hosts) are not
    // volumes: they stay items of the folder that holds them.
    struct stat info;
    // Only directories become volumes. A mount point whose stat fails is left out until a later
    // rescan sees it.
    if (stat(mountPoint.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
    // The number comes from the table's size, which only grows, so the third volume added gets
    // -102.
    SInt16 vRefNum = static_cast<SInt16>(kFirstVRefNum - static_cast<int>(mVolumes.size()));
    mVolumes.push_back(Volume{vRefNum, mountPoint, NameForMountPoint(mountPoint, vRefNum), true});
  }

  std::deque<Volume> mVolumes;  // a deque keeps references stable as it grows
  int mMountsFd = -1;
};

// Identifiers handed out stay good for the whole process.
VolumeTable& Table() {
  return toolbox::ManagerState<VolumeTable, toolbox::StateLifetime::process>();
}

}  // namespace

std::vector<std::string> ParseMountPoints(std::string_view mountTable) {
  std::vector<std::string> mountPoints;
  size_t lineStart = 0;
  while (lineStart < mountTable.size()) {
    size_t lineEnd = mountTable.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = mountTable.size();
    std::string_view line = mountTable.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    // A line with no space has no second field and is skipped. A point mounted twice is kept once,
    // at its first position.
    size_t deviceEnd = line.find(' ');
    if (deviceEnd == std::string_view::npos) continue;
    std::string_view rest = line.substr(deviceEnd + 1);
    std::string mountPoint = DecodeMountField(rest.substr(0, rest.find(' ')));
    if (mountPoint.empty()) continue;
    if (std::find(mountPoints.begin(), mountPoints.end(), mountPoint) == mountPoints.end())
      mountPoints.push_back(std::move(mountPoint));
  }
  return mountPoints;
}

bool PathIsWithin(std::string_view path, std::string_view folder) {
  // The root holds every absolute path. For any other folder the match must end at a '/', so
  // /mnt/a does not hold /mnt/ab.
  if (folder == "/") return !path.empty() && path[0] == '/';
  return path.substr(0, folder.size()) == folder &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

const Volume& VolumeForPath(std::string_view path) {
  const Volume* best = nullptr;
  // The longest matching mount point wins: /home/u/x lies under both / and /home, and gets /home.
  for (const Volume& volume : Table().Volumes())
    if (volume.mounted && PathIsWithin(path, volume.mountPoint) &&
        (!best || volume.mountPoint.size() > best->mountPoint.size()))
      best = &volume;
  // "/" is always in the table and holds every absolute path.
  assert(best && "the root volume holds every absolute path");
  return *best;
}

const Volume* VolumeForRefNum(SInt16 vRefNum) {
  for (const Volume& volume : Table().Volumes())
    if (volume.mounted && volume.vRefNum == vRefNum) return &volume;
  return nullptr;
}

const Volume* NthMountedVolume(size_t n) {
  // n counts from 1, and only mounted volumes use it up.
  for (const Volume& volume : Table().Volumes())
    if (volume.mounted && --n == 0) return &volume;
  return nullptr;
}

const Volume* VolumeNamed(std::string_view macName) {
  // Names can repeat; the mounted volume seen earliest wins.
  for (const Volume& volume : Table().Volumes())
    if (volume.mounted && volume.macName == macName) return &volume;
  return nullptr;
}

}  // namespace files
