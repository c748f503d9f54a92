#pragma once
// The pixels behind a BitMap or a PixMap, read and written by value, and the
// colours of pixel values. A Surface is a plain view: it owns nothing.

#include "toolbox/QuickDraw.h"

namespace qd {

// True when `bits` is really a PixMap (rowBytes' high bit set).
inline bool IsPixMap(const BitMap* bits) {
  return (UInt16(bits->rowBytes) & 0x8000) != 0;
}

// The entries of a colour table (ctSize + 1 of them).
inline const ColorSpec* Entries(const ColorTable* table) {
  return table->ctTable;
}
inline int EntryCount(const ColorTable* table) {
  return table->ctSize + 1;
}

struct Surface {
  UInt8* base = nullptr;
  long rowBytes = 0;
  Rect bounds{};
  int depth = 0;                      // 1, 8 or 32; 0 when there is nothing to draw into
  const ColorTable* table = nullptr;  // 1 and 8 bits

  bool IsUsable() const { return depth != 0; }
  bool Contains(int h, int v) const {
    return h >= bounds.left && h < bounds.right && v >= bounds.top && v < bounds.bottom;
  }
  UInt8* Row(int v) const { return base + long(v - bounds.top) * rowBytes; }
  UInt32 Get(int h, int v) const {
    const UInt8* row = Row(v);
    const int x = h - bounds.left;
    switch (depth) {
      case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
      case 8:
        return row[x];
      default:
        return reinterpret_cast<const UInt32*>(row)[x] & 0xFFFFFF;
    }
  }
  void Set(int h, int v, UInt32 pixel) const {
    UInt8* row = Row(v);
    const int x = h - bounds.left;
    switch (depth) {
      case 1: {
        const UInt8 bit = UInt8(0x80 >> (x & 7));
        row[x >> 3] = (pixel & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        break;
      }
      case 8:
        row[x] = UInt8(pixel);
        break;
      default:
        reinterpret_cast<UInt32*>(row)[x] = pixel & 0xFFFFFF;
        break;
    }
  }
};

// A view of a BitMap or PixMap; unusable (depth 0) when it has no pixels, a
// depth other than 1, 8 or 32, empty bounds or rows too short for them.
Surface SurfaceOf(const BitMap* bits);
Surface SurfaceOf(PixMapHandle pixMap);

// The standard tables: depth 1 (white, black) and 8 (the 256-colour table).
const ColorTable* StandardTable(int depth);
// A new handle holding a copy of `table` (or of the standard one for depth);
// null when memory is short.
CTabHandle CopyTable(const ColorTable* table);

inline bool IsWhite(const RGBColor& c) {
  return c.red == 0xFFFF && c.green == 0xFFFF && c.blue == 0xFFFF;
}
inline RGBColor Complement(const RGBColor& c) {
  return {UInt16(~c.red), UInt16(~c.green), UInt16(~c.blue)};
}
inline UInt32 DirectPixel(const RGBColor& c) {
  return (UInt32(c.red >> 8) << 16) | (UInt32(c.green >> 8) << 8) | UInt32(c.blue >> 8);
}
inline RGBColor DirectColor(UInt32 pixel) {
  return {UInt16(((pixel >> 16) & 0xFF) * 0x101), UInt16(((pixel >> 8) & 0xFF) * 0x101),
          UInt16((pixel & 0xFF) * 0x101)};
}

// The colour of a pixel value on `surface` (black for an index past the table).
RGBColor PixelColor(const Surface& surface, UInt32 pixel);
// The pixel value of `color` without search procedures: exact on 32 bits,
// white/non-white on 1, nearest table entry on 8 (first of equals).
UInt32 MatchPlain(const Surface& surface, const RGBColor& color);
// The pixel showing the complement of a pixel's colour.
UInt32 InvertPixel(const Surface& surface, UInt32 pixel);
// The nearest entry of `table` to `color`, by squared distance.
UInt32 NearestIndex(const ColorTable* table, const RGBColor& color);

}  // namespace qd
