#pragma once
// The catalogue this process keeps of the items it has seen: tidy absolute
// paths, the node numbers handed out for them (folder identifiers), and the
// table that FSRefs index into. Entries live as long as the process.

#include <string>
#include <string_view>

#include "toolbox/Types.h"

namespace files {

// The first node number handed out; lower ones are reserved, as the root
// folder (2) and its parent (1) are.
inline constexpr SInt32 kFirstNodeID = 16;

// An absolute, tidy form of `path`: relative paths are taken against the
// current directory, "." and empty components are dropped and ".." takes off
// the component before it ("/.." is "/"). Empty for an empty path, or when
// the current directory cannot be found.
std::string TidyPath(std::string_view path);

// The folder holding a tidy path ("/" for "/") and its last component
// ("" for "/").
std::string ParentPath(std::string_view tidyPath);
std::string LeafName(std::string_view tidyPath);

// A tidy folder path with one more component.
std::string JoinPath(std::string_view tidyFolder, std::string_view name);

// The node number of a tidy path: fsRtDirID for a volume's mount point,
// else the number handed out on its first sight.
SInt32 NodeIDForPath(const std::string& tidyPath);

// The path given a node number (not fsRtDirID, which depends on the volume),
// or null.
const std::string* PathForNodeID(SInt32 nodeID);

// Fills `ref` so that it names a tidy path.
void MakeRef(const std::string& tidyPath, FSRef& ref);

// The path an FSRef names, or null when its bytes were not made by MakeRef
// in this process.
const std::string* PathForRef(const FSRef& ref);

}  // namespace files
