// Feeds arbitrary bytes to the reader of alias records, directly and as an
// alias handle to resolve: a status every time, never a crash or a read
// outside the record.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "files/AliasRecord.h"
#include "toolbox/Aliases.h"
#include "toolbox/Memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  files::AliasContents contents;
  files::DecodeAlias({data, size}, contents);
  Handle handle = NewHandle(Size(size));
  if (!handle) return 0;
  if (size > 0) std::memcpy(*handle, data, size);
  FSSpec spec;
  ResolveAlias(nullptr, reinterpret_cast<AliasHandle>(handle), &spec, nullptr);
  DisposeHandle(handle);
  return 0;
}
