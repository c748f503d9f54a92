#pragma once
// Volumes: the mount points of the mount table, each with a reference
// number handed out by this process (-100, -101, ... in order of first
// sight) and a name. The table is read on first use and read again when the
// system reports a change to it.

#include <string>
#include <string_view>
#include <vector>

#include "toolbox/Types.h"

namespace files {

struct Volume {
  SInt16 vRefNum;
  std::string mountPoint;  // absolute and tidy
  std::string macName;     // Mac OS Roman, at most 63 bytes
  bool mounted;            // an unmounted volume keeps its number for a later mount
};

// The mount points in mount-table text (the format of /proc/self/mounts:
// the second field of each line, with \ooo escapes decoded), in order and
// without repeats. Lines too short to have a second field are skipped.
std::vector<std::string> ParseMountPoints(std::string_view mountTable);

// Whether `path` is `folder` or lies inside it, comparing whole components.
bool PathIsWithin(std::string_view path, std::string_view folder);

// The volume holding an absolute, tidy path: the one with the longest
// mount-point prefix ("/" at least).
const Volume& VolumeForPath(std::string_view path);

// The mounted volume with this reference number, or null.
const Volume* VolumeForRefNum(SInt16 vRefNum);

// The n-th mounted volume (from 1) in the order first seen, or null.
const Volume* NthMountedVolume(size_t n);

// The first mounted volume with this name, or null.
const Volume* VolumeNamed(std::string_view macName);

}  // namespace files
