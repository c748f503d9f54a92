#pragma once
// Big-endian integers in byte buffers, for the file formats of this module.

#include <cstddef>

#include "toolbox/Types.h"

namespace files {

inline UInt16 GetBE16(const UInt8* bytes) {
  return static_cast<UInt16>((bytes[0] << 8) | bytes[1]);
}

inline UInt32 GetBE32(const UInt8* bytes) {
  return (UInt32(bytes[0]) << 24) | (UInt32(bytes[1]) << 16) | (UInt32(bytes[2]) << 8) |
         UInt32(bytes[3]);
}

inline void PutBE16(UInt8* bytes, UInt16 value) {
  bytes[0] = static_cast<UInt8>(value >> 8);
  bytes[1] = static_cast<UInt8>(value);
}

inline void PutBE32(UInt8* bytes, UInt32 value) {
  for (int i = 3; i >= 0; --i, value >>= 8) bytes[i] = static_cast<UInt8>(value);
}

}  // namespace files
