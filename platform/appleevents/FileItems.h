#pragma once
// Coercions between the three kinds of file item a descriptor can hold: an
// FSSpec (typeFSS, 70 bytes), an FSRef (typeFSRef, 80 bytes) and a file URL
// (typeFileURL, the URL's UTF-8 text). All go through the item's POSIX path.

#include <span>
#include <string>
#include <vector>

#include "toolbox/AEDataModel.h"

// Makes the bytes of a `toType` item from the bytes of a `fromType` item.
// False when either type is not a file item, the bytes are not a well-formed
// item of their type, or the item has no form in `toType`: an FSSpec needs a
// name that can be an FSSpec name in an existing folder, an FSRef an existing
// item.
bool CoerceFileItem(DescType fromType, std::span<const UInt8> from, DescType toType,
                    std::vector<UInt8>& to);

// The text of the file URL of an absolute UTF-8 POSIX path; false for a
// path no file URL can carry.
bool FileURLTextOfPath(const std::string& path, std::vector<UInt8>& text);
