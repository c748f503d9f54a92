#pragma once
// How toolbox locations (volume, folder number, name or pathname) resolve to
// POSIX paths and back. Shared by the FSSpec and FSRef calls.

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "toolbox/Types.h"

namespace files {

// Resolves a location as FSMakeFSSpec reads it into the tidy path of an
// existing folder and an on-disk name in it (empty when the location is the
// folder itself). The name's item is not looked at. nsvErr for an unknown
// volume, dirNFErr when the folder does not exist, bdNamErr for a bad name.
OSErr ResolveLocation(SInt16 vRefNum, SInt32 dirID, std::string_view macPathname,
                      std::string& folder, std::string& leaf);

// The FSSpec of a tidy path, whether or not the item exists; bdNamErr (spec
// untouched) when its name cannot be an FSSpec name.
OSErr SpecForPath(const std::string& tidyPath, FSSpec& spec);

// Whether an item exists at `path` (a dangling symbolic link does): noErr,
// fnfErr, or the status of the failure. `info` describes the item a link
// leads to when there is one.
OSErr LookAt(const std::string& path, struct stat& info);

}  // namespace files
