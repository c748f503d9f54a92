#pragma once
// Reading and writing the whole of the fork a resource file lives in,
// through the File Manager (a resource fork is kept in the file's AppleDouble
// companion).

#include <string>
#include <vector>

#include "toolbox/Types.h"

namespace resources {

enum class ForkKind { data, resource };

// Reads the whole fork. resFNotFound when the file does not exist, or the
// fork is empty; mapReadErr when it is larger than any resource file can
// be; File Manager codes for failed reads.
OSErr ReadFork(const std::string& path, ForkKind kind, std::vector<UInt8>& bytes);

// Replaces the fork's contents with `bytes`. The file must exist.
OSErr WriteFork(const std::string& path, ForkKind kind, const std::vector<UInt8>& bytes);

// Creates an empty file with this Finder type and creator; dupFNErr when
// something of that name exists.
OSErr CreateFile(const std::string& path, OSType creator, OSType fileType);

}  // namespace resources
