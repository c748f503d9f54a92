#pragma once
// Making and removing items with their companions, and Finder information
// between the byte order companions keep and the records callers see.

#include <initializer_list>
#include <string>

#include "files/Companion.h"
#include "toolbox/Types.h"

namespace files {

// Field widths (in bytes) of the Finder-information records, in order.
inline constexpr std::initializer_list<int> kFileInfoFields = {4, 4, 2, 2, 2, 2};
inline constexpr std::initializer_list<int> kFolderInfoFields = {2, 2, 2, 2, 2, 2, 2, 2};
inline constexpr std::initializer_list<int> kExtendedFileInfoFields = {2, 2, 2, 2, 2, 2, 4};
inline constexpr std::initializer_list<int> kExtendedFolderInfoFields = {2, 2, 4, 2, 2, 4};

// Big-endian bytes to a record of native fields of these widths, and back.
void DecodeFields(const UInt8* bigEndian, void* native, std::initializer_list<int> widths);
void EncodeFields(const void* native, UInt8* bigEndian, std::initializer_list<int> widths);

// Whether a name may be given to a new item: not a companion's.
OSErr CheckNewItemName(const std::string& path);

// Creates an empty file (or a folder), with Finder information when `info`
// is given and not zero. dupFNErr when the name is taken; a stale companion
// under the name is removed. Nothing is left behind on failure.
OSErr CreateFileAt(const std::string& path, const FinderInfoBytes* info);
OSErr CreateFolderAt(const std::string& path, const FinderInfoBytes* info);

// Deletes a file with its companion, or an empty folder with its own.
// fBsyErr when a fork of the file is open or the folder is not empty.
OSErr DeleteItem(const std::string& path);

}  // namespace files
