#pragma once
// Where the build under test put Quillby.app: the build folder is named by
// ctest (QB_BINARY_DIR), or is the folder above this test program's own.

#include <cstdlib>
#include <filesystem>

inline std::filesystem::path BuildFolder() {
  const char* binary = std::getenv("QB_BINARY_DIR");
  return binary ? std::filesystem::path(binary)
                : std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// The resources folder of the built bundle.
inline std::filesystem::path BuiltResourcesFolder() {
  return BuildFolder() / "Quillby.app" / "Contents" / "Resources";
}
