#pragma once
// A resource file held in memory, and the classic resource-file format it is
// read from and written to.
//
// The format (every integer big-endian):
//
//   header, 16 bytes at offset 0
//     0  4  offset of the resource data        (256 when we write)
//     4  4  offset of the resource map
//     8  4  length of the resource data
//    12  4  length of the resource map
//   112 bytes reserved for the system, 128 for the application (zeros)
//   resource data: for each resource a 4-byte length and that many bytes
//   resource map:
//     0 16  copy of the header (zeros are accepted when reading)
//    16  4  next map (a handle at run time; zero on disk)
//    20  2  file reference number (run time; zero on disk)
//    22  2  map attributes (mapReadOnly 0x80, mapCompact 0x40, mapChanged 0x20)
//    24  2  offset of the type list, from the start of the map (28)
//    26  2  offset of the name list, from the start of the map
//    28     type list: number of types minus one (2 bytes, 0xFFFF when empty),
//           then per type 8 bytes: type (4), number of resources minus one
//           (2), offset of its reference list from the start of the type list
//           (2); then the reference lists, 12 bytes per resource: id (2),
//           offset of its name from the start of the name list (2, 0xFFFF for
//           none), attributes (1), offset of its data from the start of the
//           resource data (3), a handle at run time (4, zero on disk)
//     name list: length-prefixed names
//
// Limits that follow from the field widths: the resource data stays below
// 16 MiB (3-byte offsets), the type list with its reference lists below
// 64 KiB, and the name list's start and each name's offset below 64 KiB.
//
// Reading checks every offset and length against the bytes that are really
// there. A file cut short, an offset or length out of range, reference lists
// that overlap or run into each other, a type listed twice or a number used
// twice within a type gives mapReadErr (-199); nothing is read out of bounds.

#include <span>
#include <string>
#include <vector>

#include "toolbox/Types.h"

namespace resfile {

// Resource attribute bits (the byte kept for each resource).
enum : UInt8 {
  kResSysHeap = 64,
  kResPurgeable = 32,
  kResLocked = 16,
  kResProtected = 8,
  kResPreload = 4,
  kResChanged = 2,
};

// Map attribute bits.
enum : UInt16 { kMapReadOnly = 128, kMapCompact = 64, kMapChanged = 32 };

struct Resource {
  SInt16 id = 0;
  UInt8 attributes = 0;
  bool hasName = false;
  std::string name;  // Mac OS Roman, at most 255 bytes
  std::vector<UInt8> data;
};

struct ResourceType {
  ResType type = 0;
  std::vector<Resource> resources;  // in map order
};

struct ResourceImage {
  UInt16 mapAttributes = 0;
  std::vector<ResourceType> types;  // in map order

  // The resource of this type and number, or null.
  Resource* Find(ResType type, SInt16 id);
  const Resource* Find(ResType type, SInt16 id) const;
  // The list of this type, made empty at the end when `create` and absent.
  ResourceType* FindType(ResType type, bool create = false);
};

// The size of the largest well-formed file: data below 16 MiB, a map below
// 128 KiB and then some.
inline constexpr size_t kMaxResourceFileSize = (16u << 20) + (256u << 10);

// The size of the smallest well-formed file: header, reserved area and an
// empty map.
inline constexpr size_t kEmptyResourceFileSize = 256 + 30;

// Reads a whole resource file. noErr, or mapReadErr for anything malformed
// (image left empty).
OSErr ReadResourceImage(std::span<const UInt8> bytes, ResourceImage& image);

// Writes `image` in the format above: data at 256 in map order, the map after
// it, names in map order. addResFailed when it does not fit the format's
// limits (bytes left empty).
OSErr WriteResourceImage(const ResourceImage& image, std::vector<UInt8>& bytes);

}  // namespace resfile
