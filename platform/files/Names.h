#pragma once
// Item names: Mac OS Roman on the toolbox side, UTF-8 on disk, with ':' and
// '/' swapped between the two (the toolbox separates pathname components
// with ':', POSIX with '/').

#include <string>
#include <string_view>

#include "toolbox/Types.h"

namespace files {

// The longest name an FSSpec holds.
inline constexpr size_t kMaxSpecNameLength = 63;

// The on-disk form of one toolbox name component. False for names no item
// can have: empty, ".", "..", or holding ':' or a zero byte.
bool DiskNameFromMacName(std::string_view macName, std::string& diskName);

// The toolbox form of an on-disk name. False when the name is not UTF-8 or
// has a character with no Mac OS Roman form. The length is not checked.
bool MacNameFromDiskName(std::string_view diskName, std::string& macName);

// The on-disk name as an HFSUniStr255, '/' for ':'. False when it is not
// UTF-8 or longer than 255 UTF-16 units.
bool UniNameFromDiskName(std::string_view diskName, HFSUniStr255& uniName);

// The on-disk form of a UTF-16 item name, '/' there becoming ':'. False for
// names no item can have: empty, longer than 255 units, ".", "..", holding
// ':' (which would be '/' on disk), a zero or an unpaired surrogate.
bool DiskNameFromUniName(std::u16string_view uniName, std::string& diskName);

// Copies a name of at most 63 bytes into an FSSpec name; false (name
// untouched) when it is longer or empty.
bool SetSpecName(std::string_view macName, StringPtr specName);

}  // namespace files
