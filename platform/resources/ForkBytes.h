#pragma once
// Reading and writing the whole of the fork a resource file lives in.

#include <string>
#include <vector>

#include "toolbox/Types.h"

namespace resources {

enum class ForkKind { data, resource };

// Reads the whole fork. resFNotFound when the file does not exist, or the
// fork does not or is empty; mapReadErr when it is larger than any resource
// file can be; File Manager codes for failed reads.
OSErr ReadFork(const std::string& path, ForkKind kind, std::vector<UInt8>& bytes);

// Replaces the fork's contents with `bytes`, making the file when
// `create` is set and it is missing.
OSErr WriteFork(const std::string& path, ForkKind kind, const std::vector<UInt8>& bytes,
                bool create);

// True when the file exists.
bool FileExists(const std::string& path);

}  // namespace resources
