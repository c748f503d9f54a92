#pragma once
// The system resource file, compiled from System.rsrctext into the platform
// at build time.

#include <cstddef>

namespace resources {

extern const unsigned char kSystemResourceFile[];
extern const std::size_t kSystemResourceFileSize;

}  // namespace resources
