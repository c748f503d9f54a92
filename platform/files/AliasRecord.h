#pragma once
// The record an alias handle holds, in this system's own format (every
// integer big-endian):
//   offset  0  userType      4 bytes, 0
//           4  aliasSize     16-bit, the record's whole size
//           6  signature     'QbAl'
//          10  version       16-bit, 1
//          12  volume name   a length byte and up to 63 bytes, Mac OS Roman
//              path          16-bit length and the target's absolute UTF-8
//                            path (no zero byte, starting with '/')
//              name          a length byte and the target's name as the
//                            toolbox spells it (Mac OS Roman; may be empty
//                            when it has no such form)
// A record is read from untrusted bytes: aliasSize must equal the bytes
// there are, every length must fit inside it, and nothing may follow the
// name.

#include <span>
#include <string>
#include <vector>

#include "toolbox/Types.h"

namespace files {

inline constexpr UInt32 kAliasSignature = 'QbAl';
inline constexpr UInt16 kAliasVersion = 1;

struct AliasContents {
  std::string volumeName;
  std::string path;
  std::string name;
};

// The bytes of the record for `contents`; empty when a field is too long to
// be kept (paths over 65535 bytes, names over 255 bytes).
std::vector<UInt8> EncodeAlias(const AliasContents& contents);

// Reads a record. paramErr when it is malformed.
OSErr DecodeAlias(std::span<const UInt8> bytes, AliasContents& contents);

}  // namespace files
