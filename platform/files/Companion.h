#pragma once
// Companions: the AppleDouble files that keep an item's Finder information
// and resource fork beside it, named "._" + the item's name.
//
// Format (AppleDouble version 2; every integer big-endian):
//   offset  0  magic    0x00051607
//           4  version  0x00020000 (version 1, 0x00010000, is read too)
//           8  filler   16 bytes, zeros when written
//          24  count    number of entries, 16-bit
//          26  entries  `count` times: id, offset, length (32-bit each)
// Entries this system uses: 9, the Finder information (32 bytes: FInfo then
// FXInfo, big-endian; a longer entry keeps more after them, which is left
// alone), and 2, the resource fork. A companion written here holds the
// Finder information at offset 50 and the resource fork last, at 82, so that
// the fork grows in place; entries of other kinds in a companion written
// elsewhere are kept when it has to be laid out again.
//
// Companions come from outside and are checked before use: the header and
// the whole entry table must be there, the magic and version known, no id
// repeated, and every entry inside the file. Anything else is a malformed
// companion: ioErr, and it is never written to. A companion that is a
// symbolic link is not followed (ioErr).
//
// A companion is made only when there is something to keep: setting zero
// Finder information on an item without one makes nothing, and a companion
// left with nothing but zero Finder information and an empty resource fork
// is removed once no fork of its item is open.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolbox/Types.h"

namespace files {

inline constexpr UInt32 kAppleDoubleMagic = 0x00051607;
inline constexpr UInt32 kAppleDoubleVersion2 = 0x00020000;
inline constexpr UInt32 kAppleDoubleVersion1 = 0x00010000;
inline constexpr UInt32 kResourceForkEntry = 2;
inline constexpr UInt32 kFinderInfoEntry = 9;
inline constexpr size_t kCompanionHeaderSize = 26;
inline constexpr size_t kCompanionEntrySize = 12;
inline constexpr size_t kFinderInfoSize = 32;

// Finder information as a companion keeps it: FInfo then FXInfo, big-endian.
using FinderInfoBytes = std::array<UInt8, kFinderInfoSize>;

struct CompanionEntry {
  UInt32 id;
  UInt32 offset;
  UInt32 length;
};

struct CompanionLayout {
  std::vector<CompanionEntry> entries;
  UInt64 fileSize = 0;

  // The entry with this id, or null.
  const CompanionEntry* Find(UInt32 id) const;
  // Where the length of the entry with this id is kept in the file, or -1.
  SInt64 LengthFieldOf(UInt32 id) const;
};

// Whether an on-disk name is a companion's ("._" and at least one more
// character).
bool IsCompanionName(std::string_view diskName);

// The companion path of an item's tidy path ("/a/b" gives "/a/._b").
std::string CompanionPath(const std::string& itemPath);

// Checks and reads the header and entry table at the start of a companion
// of fileSize bytes; `head` holds the file's first bytes (at least the whole
// entry table, else ioErr). noErr or ioErr.
OSErr ParseCompanionLayout(std::span<const UInt8> head, UInt64 fileSize, CompanionLayout& layout);

// The layout of the companion open on fd. ioErr when malformed.
OSErr ReadCompanionLayout(int fd, CompanionLayout& layout);

// The first 32 bytes of the Finder-information entry (zeros when there is
// none; a shorter entry is padded with zeros).
OSErr ReadCompanionFinderInfo(int fd, const CompanionLayout& layout, FinderInfoBytes& info);

// The Finder information of an item: zeros when it has no companion.
OSErr GetItemFinderInfo(const std::string& itemPath, FinderInfoBytes& info);

// Sets the Finder information of an item, making or removing its companion
// as there is something to keep or not.
OSErr SetItemFinderInfo(const std::string& itemPath, const FinderInfoBytes& info);

// The length of an item's resource fork (0 with no companion).
OSErr GetItemResourceForkLength(const std::string& itemPath, UInt64& length);

// Where an item's resource fork lies, for opening it. For reading: fd is -1
// (and the fork empty) when the item has no companion or the companion no
// resource fork. For writing the companion is made, or laid out again so the
// fork comes last, and fd is open for reading and writing.
struct ResourceForkPlace {
  int fd = -1;
  SInt64 forkOffset = 0;
  SInt64 lengthField = -1;
};
OSErr OpenItemResourceFork(const std::string& itemPath, bool forWriting, ResourceForkPlace& place);

// The resource fork's length from its length field (0 for an empty fork).
OSErr ReadResourceForkLength(int fd, SInt64 lengthField, UInt64& length);
OSErr WriteResourceForkLength(int fd, SInt64 lengthField, UInt64 length);

// Removes an item's companion when it keeps nothing (see above). The caller
// makes sure no fork of the item is open.
void RemoveCompanionIfEmpty(const std::string& itemPath);

}  // namespace files
