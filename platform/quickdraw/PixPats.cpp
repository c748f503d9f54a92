/*
 * Decodes the bytes of a 'ppat' resource into a PixPat: its type, its 8-byte 1-bit pattern, and
 * for type 1 an 8x8 grid of RGB colours looked up through the resource's colour table. NewPixPat
 * makes a zeroed handle whose pixels are white, and GetPixPat decodes a resource into a local
 * PixPat before copying it into such a handle, so damaged data never gets a handle.
 */
#include <cstring>

#include "toolbox/Memory.h"
#include "toolbox/QDPixPats.h"
#include "toolbox/Resources.h"

namespace {

// Big-endian reads within `size` bytes; every read checks its reach.
struct Bytes {
  const UInt8* data;
  size_t size;
  // Written as length <= size - offset so that offset + length cannot overflow; size 28, offset
  // 20, length 8 passes exactly.
  bool Has(size_t offset, size_t length) const { return offset <= size && length <= size - offset; }
  UInt16 U16(size_t offset) const { return UInt16(data[offset] << 8 | data[offset + 1]); }
  UInt32 U32(size_t offset) const { return UInt32(U16(offset)) << 16 | U16(offset + 2); }
};

// The fixed record reaches through the 1-bit pattern at bytes 20 to 27, so 28 bytes must be there
// before anything is read.
constexpr size_t kRecordSize = 28;
constexpr size_t kPixMapSize = 50;

}  // namespace

bool QDDecodePixPat(const UInt8* bytes, size_t size, PixPat* pattern) {
  if (!bytes || !pattern) return false;
  const Bytes in{bytes, size};
  if (!in.Has(0, kRecordSize)) return false;
  PixPat out{};
  out.patType = SInt16(in.U16(0));
  std::memcpy(out.pat1Data.pat, bytes + 20, 8);
  for (auto& row : out.pixels)
    for (RGBColor& pixel : row) pixel = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
  // Any type other than 1 is kept as type 0: the 1-bit pattern with white pixels.
  if (out.patType != 1) {
    out.patType = 0;
    *pattern = out;
    return true;
  }
  // Both offsets count from the start of the resource and are checked with Has before use.
  const size_t map = in.U32(2);
  const size_t pixels = in.U32(6);
  if (!in.Has(map, kPixMapSize)) return false;
  // The top two bits of rowBytes are masked off, so only the low 14 bits count as the row length.
  const size_t rowBytes = in.U16(map + 4) & 0x3FFF;
  const int depth = in.U16(map + 32);
  const size_t table = in.U32(map + 42);
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return false;
  // A row must hold 8 pixels (rowBytes >= depth bytes: depth 4 needs 4 bytes), and all 8 rows must
  // lie in the data.
  if (rowBytes * 8 < size_t(8 * depth) || !in.Has(pixels, rowBytes * 8)) return false;
  if (!in.Has(table, 8)) return false;
  // The count field holds the number of entries minus one.
  const size_t entries = size_t(in.U16(table + 6)) + 1;
  if (entries > 256 || !in.Has(table + 8, entries * 8)) return false;
  for (int v = 0; v < 8; ++v) {
    for (int h = 0; h < 8; ++h) {
      // For depth 2 and h = 5: bit 10, so byte 1 of the row, shifted right by 8 - 2 - 2 = 4 and
      // masked with 3.
      const size_t bit = size_t(h * depth);
      const UInt8 byte = bytes[pixels + size_t(v) * rowBytes + bit / 8];
      const unsigned index = (byte >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
      // The entry whose value is the index; the index-th entry otherwise.
      size_t entry = index < entries ? index : 0;
      // When several entries have this value, the last one wins.
      for (size_t e = 0; e < entries; ++e)
        if (in.U16(table + 8 + e * 8) == index) entry = e;
      const size_t at = table + 8 + entry * 8;
      out.pixels[v][h] = RGBColor{in.U16(at + 2), in.U16(at + 4), in.U16(at + 6)};
    }
  }
  *pattern = out;
  return true;
}

PixPatHandle NewPixPat() {
  // NewHandleClear zeroes the block, so patType starts at 0; the pixels are then made white as the
  // decoder does.
  Handle block = NewHandleClear(sizeof(PixPat));
  if (!block) return nullptr;
  auto pattern = reinterpret_cast<PixPatHandle>(block);
  for (auto& row : (*pattern)->pixels)
    for (RGBColor& pixel : row) pixel = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
  return pattern;
}

void DisposePixPat(PixPatHandle pp) {
  if (pp) DisposeHandle(reinterpret_cast<Handle>(pp));
}

PixPatHandle GetPixPat(short patID) {
  Handle resource = GetResource('ppat', patID);
  if (!resource || !*resource) return nullptr;
  PixPat decoded;
  if (!QDDecodePixPat(reinterpret_cast<const UInt8*>(*resource), size_t(GetHandleSize(resource)),
                      &decoded))
    return nullptr;
  PixPatHandle pattern = NewPixPat();
  if (pattern) **pattern = decoded;
  return pattern;
}
