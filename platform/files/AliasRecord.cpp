/*
 * Converts between AliasContents and the big-endian alias record. EncodeAlias writes a zeroed
 * 12-byte header, appends three length-prefixed texts, then patches the total size in at offset 4.
 * DecodeAlias checks the header against the real byte count before reading the same three fields
 * back through a Reader that refuses to run past the end. Decoding writes to `contents` only after
 * every check passes, so a failed call leaves the caller's value untouched.
 */
#include "files/AliasRecord.h"

#include "files/BigEndian.h"

namespace files {
namespace {

constexpr size_t kHeaderSize = 12;

// Takes fields off the front of a record, refusing to go past its end.
class Reader {
 public:
  explicit Reader(std::span<const UInt8> bytes) : mBytes(bytes) {}

  // The test `length > size - offset` never adds to mOffset, so a huge length cannot overflow it.
  // Because mOffset never passes the size, the subtraction cannot wrap either.
  bool Take(size_t length, std::span<const UInt8>& field) {
    if (length > mBytes.size() - mOffset) return false;
    field = mBytes.subspan(mOffset, length);
    mOffset += length;
    return true;
  }
  bool Text(size_t lengthBytes, std::string& text) {
    std::span<const UInt8> length, body;
    if (!Take(lengthBytes, length)) return false;
    // A one-byte prefix counts up to 255; otherwise the prefix is 16-bit big-endian, so the bytes
    // 00 05 announce a 5-byte body.
    size_t count = lengthBytes == 1 ? length[0] : GetBE16(length.data());
    if (!Take(count, body)) return false;
    text.assign(body.begin(), body.end());
    return true;
  }
  bool AtEnd() const { return mOffset == mBytes.size(); }

 private:
  std::span<const UInt8> mBytes;
  size_t mOffset = 0;
};

// This mirrors Reader::Text. The caller must keep each size within its prefix's range, because the
// casts silently truncate.
void PutText(std::vector<UInt8>& bytes, size_t lengthBytes, const std::string& text) {
  if (lengthBytes == 1) {
    bytes.push_back(static_cast<UInt8>(text.size()));
  } else {
    bytes.resize(bytes.size() + 2);
    PutBE16(&bytes[bytes.size() - 2], static_cast<UInt16>(text.size()));
  }
  bytes.insert(bytes.end(), text.begin(), text.end());
}

}  // namespace

// The limits are checked before any cast can truncate, and offsets 0–3 stay zero as userType.
// Example: volume "Disk", path "/a", name "a" gives 12 + (1+4) + (2+2) + (1+1) = 23 bytes, and 23
// is stored at offset 4.
std::vector<UInt8> EncodeAlias(const AliasContents& contents) {
  if (contents.volumeName.size() > 63 || contents.name.size() > 255 ||
      contents.path.size() > 0xFFFF)
    return {};
  std::vector<UInt8> bytes(kHeaderSize, 0);
  PutBE32(&bytes[6], kAliasSignature);
  PutBE16(&bytes[10], kAliasVersion);
  PutText(bytes, 1, contents.volumeName);
  PutText(bytes, 2, contents.path);
  PutText(bytes, 1, contents.name);
  // The whole record must also fit the 16-bit size field.
  if (bytes.size() > 0xFFFF) return {};
  PutBE16(&bytes[4], static_cast<UInt16>(bytes.size()));
  return bytes;
}

OSErr DecodeAlias(std::span<const UInt8> bytes, AliasContents& contents) {
  if (bytes.size() < kHeaderSize || GetBE16(&bytes[4]) != bytes.size() ||
      GetBE32(&bytes[6]) != kAliasSignature || GetBE16(&bytes[10]) != kAliasVersion)
    return paramErr;
  Reader reader(bytes.subspan(kHeaderSize));
  AliasContents read;
  if (!reader.Text(1, read.volumeName) || read.volumeName.size() > 63 ||
      !reader.Text(2, read.path) || !reader.Text(1, read.name) || !reader.AtEnd())
    return paramErr;
  // Beyond the layout checks, the stored path must be absolute and contain no zero byte.
  if (read.path.empty() || read.path[0] != '/' || read.path.find('\0') != std::string::npos)
    return paramErr;
  contents = std::move(read);
  return noErr;
}

}  // namespace files
