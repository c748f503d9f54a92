/*
 * Writes pixels into a Surface. FillSpan fills one row range at depth 32, 8 or 1. PaintPattern
 * paints an 8x8 pattern over a region in one of four transfer operations, noting the area for
 * drawn-area tracking before it writes. The low two bits of the mode pick copy, or, xor or bic,
 * and bit 2 inverts the pattern first. Solid patterns are reduced to span fills; other patterns go
 * pixel by pixel.
 */
#include "quickdraw/Modes.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "quickdraw/DrawnArea.h"

namespace qd {
namespace {

enum class Op { kCopy, kOr, kXor, kBic };

void FillBits(UInt8* row, int x1, int x2, bool set) {
  // Leading bits up to a byte boundary, then whole bytes, then trailing bits. For example, x1 = 3
  // and x2 = 21 give bits 3 to 7, byte 1, then bits 16 to 20.
  while (x1 < x2 && (x1 & 7)) {
    const UInt8 bit = UInt8(0x80 >> (x1 & 7));
    row[x1 >> 3] = set ? (row[x1 >> 3] | bit) : (row[x1 >> 3] & ~bit);
    ++x1;
  }
  const int wholeBytes = (x2 - x1) / 8;
  if (wholeBytes > 0) {
    std::memset(row + (x1 >> 3), set ? 0xFF : 0x00, size_t(wholeBytes));
    x1 += wholeBytes * 8;
  }
  while (x1 < x2) {
    const UInt8 bit = UInt8(0x80 >> (x1 & 7));
    row[x1 >> 3] = set ? (row[x1 >> 3] | bit) : (row[x1 >> 3] & ~bit);
    ++x1;
  }
}

template <typename RowFn>
void ForEachSpan([[maybe_unused]] const Surface& surface, const PixRegion& area, RowFn rowFn) {
  int count = 0;
  // Each box of the region is walked row by row as a half-open range [x1, x2).
  const pixman_box32_t* boxes = pixman_region32_rectangles(area.get(), &count);
  for (int i = 0; i < count; ++i) {
    const pixman_box32_t& b = boxes[i];
    assert(b.x1 >= surface.bounds.left && b.x2 <= surface.bounds.right &&
           b.y1 >= surface.bounds.top && b.y2 <= surface.bounds.bottom &&
           "areas are clipped to the surface before painting");
    for (int v = b.y1; v < b.y2; ++v) rowFn(v, int(b.x1), int(b.x2));
  }
}

}  // namespace

UInt32 InvertMap::operator()(UInt32 pixel) {
  // Only 8-bit surfaces use the 256-entry table, built on first use; other depths compute every
  // pixel.
  if (mSurface.depth != 8) return InvertPixel(mSurface, pixel);
  if (!mBuilt) {
    for (int i = 0; i < 256; ++i) mMap[i] = UInt8(InvertPixel(mSurface, UInt32(i)));
    mBuilt = true;
  }
  return mMap[pixel & 0xFF];
}

void FillSpan(const Surface& surface, int v, int x1, int x2, UInt32 pixel) {
  if (x1 >= x2) return;
  UInt8* row = surface.Row(v);
  // Surface coordinates become offsets from bounds.left within the row.
  const int from = x1 - surface.bounds.left;
  const int to = x2 - surface.bounds.left;
  switch (surface.depth) {
    case 32:
      std::fill(reinterpret_cast<UInt32*>(row) + from, reinterpret_cast<UInt32*>(row) + to,
                pixel & 0xFFFFFF);
      break;
    case 8:
      std::memset(row + from, int(pixel & 0xFF), size_t(to - from));
      break;
    case 1:
      FillBits(row, from, to, (pixel & 1) != 0);
      break;
    // Other depths write nothing.
    default:
      break;
  }
}

void PaintPattern(const Surface& surface, const PixRegion& area, const PatternPaint& paint) {
  if (!surface.IsUsable() || area.IsEmpty()) return;
  // Noted even when the paint turns out to change nothing, such as a clear pattern under or.
  NoteDrawn(surface, area);
  const int mode = paint.mode & 7;
  // For example, mode 6 gives the inverted pattern with xor.
  const Op op = Op(mode & 3);
  Pattern pat = paint.pattern;
  if (mode >= 4)
    for (UInt8& row : pat.pat) row = UInt8(~row);

  bool allSet = true, allClear = true;
  for (UInt8 row : pat.pat) {
    allSet = allSet && row == 0xFF;
    allClear = allClear && row == 0x00;
  }
  // A clear pattern changes nothing under or, xor or bic.
  if (allClear && op != Op::kCopy) return;
  // A solid pattern under copy becomes a plain fill with the foreground or background pixel.
  if (op == Op::kCopy && (allSet || allClear)) {
    const UInt32 pixel = allSet ? paint.fore : paint.back;
    ForEachSpan(surface, area, [&](int v, int x1, int x2) { FillSpan(surface, v, x1, x2, pixel); });
    return;
  }
  // Bic with an all-set pattern paints the background everywhere.
  if (op == Op::kBic && allSet) {
    ForEachSpan(surface, area,
                [&](int v, int x1, int x2) { FillSpan(surface, v, x1, x2, paint.back); });
    return;
  }

  // Only xor below reads from it, and its table is built lazily.
  InvertMap invert(surface);
  if (surface.depth == 32) {
    // Tight loops on direct pixels: the colouring window's common case.
    ForEachSpan(surface, area, [&](int v, int x1, int x2) {
      // The pointer is shifted back by bounds.left so that h indexes the row in surface
      // coordinates.
      UInt32* row = reinterpret_cast<UInt32*>(surface.Row(v)) - surface.bounds.left;
      // The pattern repeats every 8 rows and columns, aligned to coordinate 0 through v & 7 and h
      // & 7.
      const UInt8 bits = pat.pat[v & 7];
      for (int h = x1; h < x2; ++h) {
        const bool set = (bits >> (7 - (h & 7))) & 1;
        switch (op) {
          case Op::kCopy:
            row[h] = set ? paint.fore : paint.back;
            break;
          case Op::kOr:
            if (set) row[h] = paint.fore;
            break;
          case Op::kXor:
            // Direct pixels are complemented in their low 24 bits without the invert table.
            if (set) row[h] = ~row[h] & 0xFFFFFF;
            break;
          case Op::kBic:
            if (set) row[h] = paint.back;
            break;
        }
      }
    });
    return;
  }
  ForEachSpan(surface, area, [&](int v, int x1, int x2) {
    const UInt8 bits = pat.pat[v & 7];
    for (int h = x1; h < x2; ++h) {
      const bool set = (bits >> (7 - (h & 7))) & 1;
      switch (op) {
        case Op::kCopy:
          surface.Set(h, v, set ? paint.fore : paint.back);
          break;
        case Op::kOr:
          if (set) surface.Set(h, v, paint.fore);
          break;
        case Op::kXor:
          // At other depths the complement goes through InvertMap.
          if (set) surface.Set(h, v, invert(surface.Get(h, v)));
          break;
        case Op::kBic:
          if (set) surface.Set(h, v, paint.back);
          break;
      }
    }
  });
}

}  // namespace qd
