/*
 * Copies a rectangle of one surface onto a rectangle of another, scaled nearest-neighbour, under a
 * transfer mode, through colour matching, within a clip region. Blit first normalises the mode and
 * clips the destination area, and snapshots the source when the two buffers share bytes. It then
 * takes the first of three paths that applies: a raw byte copy between like pixels, a row copier
 * chosen by depth pair for unscaled srcCopy, or a pixel-by-pixel loop. ModeRule turns a source
 * pixel into an Outcome, and OutcomeCache remembers those outcomes per source value, so repeated
 * values skip matching.
 */
#include "quickdraw/Blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "quickdraw/ColorMatch.h"
#include "quickdraw/DrawnArea.h"
#include "quickdraw/Modes.h"

namespace qd {
namespace {

// What happens to one destination pixel: it is left alone, replaced by Outcome::value, or passed
// through the destination's InvertMap.
enum class Action : UInt8 { kNone, kSet, kInvert };

// value matters only for kSet; a default Outcome leaves the destination pixel unchanged.
struct Outcome {
  Action action = Action::kNone;
  UInt32 value = 0;
};

// Compares the byte spans that the surfaces' rows occupy from base. Any shared byte counts, even
// when the rectangles being copied do not meet.
bool Overlaps(const Surface& a, const Surface& b) {
  const UInt8* aEnd = a.base + a.rowBytes * (a.bounds.bottom - a.bounds.top);
  const UInt8* bEnd = b.base + b.rowBytes * (b.bounds.bottom - b.bounds.top);
  return a.base < bEnd && b.base < aEnd;
}

// Decides what a source pixel of colour `color` does under `mode`.
class ModeRule {
 public:
  // Foreground and background are matched once here, because ForBit answers from them for every
  // pixel. The matcher is held by reference, so ForColor's later matches share its remembered
  // answers.
  ModeRule(const BlitRequest& r, ColorMatcher& matcher)
      : mMode(r.mode), mBack(r.back), mMatcher(matcher) {
    mForePixel = matcher.Match(r.fore);
    mBackPixel = matcher.Match(r.back);
  }

  // A 1-bit source: set bits in the foreground, clear bits in the background.
  Outcome ForBit(bool set) const {
    // Transparent mode with a 1-bit source: set bits paint the foreground, and clear bits leave
    // the destination as it is.
    if (mMode == kTransparentMode) return set ? Outcome{Action::kSet, mForePixel} : Outcome{};
    // Bit 2 marks the not- modes. The source is complemented first, and then the low two bits
    // choose copy, or, xor or bic.
    if (mMode & 4) set = !set;
    // srcCopy sets every pixel. The other three act only on set pixels, so clear pixels give
    // kNone.
    switch (mMode & 3) {
      case srcCopy:
        return {Action::kSet, set ? mForePixel : mBackPixel};
      case srcOr:
        return set ? Outcome{Action::kSet, mForePixel} : Outcome{};
      case srcXor:
        return set ? Outcome{Action::kInvert, 0} : Outcome{};
      default:
        // The bic case: set pixels are painted with the background colour.
        return set ? Outcome{Action::kSet, mBackPixel} : Outcome{};
    }
  }

  // A colour source: a non-white pixel counts as set; copy and or carry the
  // (complemented, for the not- modes) source colour itself.
  Outcome ForColor(RGBColor color) {
    if (mMode == kTransparentMode) {
      // Only an exact RGB match with the background is skipped. No other mode bits apply in
      // transparent mode.
      const bool isBack =
          color.red == mBack.red && color.green == mBack.green && color.blue == mBack.blue;
      return isBack ? Outcome{} : Outcome{Action::kSet, mMatcher.Match(color)};
    }
    // The complement is taken before the white test. For the not- modes, the complemented colour
    // decides whether the pixel is set, and it is the colour that copy and or paint.
    if (mMode & 4) color = Complement(color);
    const bool set = !IsWhite(color);
    switch (mMode & 3) {
      case srcCopy:
        // Copy matches every colour, white included, so it never gives kNone.
        return {Action::kSet, mMatcher.Match(color)};
      case srcOr:
        return set ? Outcome{Action::kSet, mMatcher.Match(color)} : Outcome{};
      case srcXor:
        return set ? Outcome{Action::kInvert, 0} : Outcome{};
      default:
        return set ? Outcome{Action::kSet, mBackPixel} : Outcome{};
    }
  }

 private:
  SInt16 mMode;
  RGBColor mBack;
  ColorMatcher& mMatcher;
  UInt32 mForePixel = 0;
  UInt32 mBackPixel = 0;
};

// Remembers outcomes per source pixel value.
class OutcomeCache {
 public:
  // Keeps its own copy of src but only a reference to rule, so rule must outlive the cache.
  OutcomeCache(const Surface& src, ModeRule& rule) : mSrc(src), mRule(rule) {}

  Outcome For(UInt32 pixel) {
    // A 1-bit source has two values, and ForBit answers from prematched colours, so nothing is
    // stored.
    if (mSrc.depth == 1) return mRule.ForBit(pixel != 0);
    if (mSrc.depth == 8) {
      // The 256 indexed values are resolved lazily. mKnown8 tells filled entries apart from
      // default ones.
      if (!mKnown8[pixel]) {
        mKnown8[pixel] = true;
        mByIndex[pixel] = mRule.ForColor(PixelColor(mSrc, pixel));
      }
      return mByIndex[pixel];
    }
    // Other depths use a direct-mapped table: the top 8 bits of the 32-bit product pick one of 256
    // slots, and a new pixel simply evicts the slot's previous one.
    const size_t slot = (pixel * 2654435761u) >> 24;
    // Every stored key has bit 31 set, so the zero-filled mKeys match no pixel, 0 included.
    if (mKeys[slot] != (pixel | 0x80000000u)) {
      mKeys[slot] = pixel | 0x80000000u;
      mValues[slot] = mRule.ForColor(DirectColor(pixel));
    }
    return mValues[slot];
  }

 private:
  Surface mSrc;
  ModeRule& mRule;
  bool mKnown8[256] = {};
  Outcome mByIndex[256];
  UInt32 mKeys[256] = {};
  Outcome mValues[256];
};

template <int Depth>
UInt32 ReadPixel(const UInt8* row, int x) {
  // Bits run most significant first; for example, x = 10 reads bit 5 of byte 1.
  if constexpr (Depth == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1;
  if constexpr (Depth == 8) return row[x];
  // The top byte is masked off, so pixels that differ only there compare and cache alike.
  if constexpr (Depth == 32) return reinterpret_cast<const UInt32*>(row)[x] & 0xFFFFFF;
}

template <int Depth>
void WritePixel(UInt8* row, int x, UInt32 pixel) {
  if constexpr (Depth == 1) {
    const UInt8 bit = UInt8(0x80 >> (x & 7));
    row[x >> 3] = (pixel & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
  }
  if constexpr (Depth == 8) row[x] = UInt8(pixel);
  if constexpr (Depth == 32) reinterpret_cast<UInt32*>(row)[x] = pixel & 0xFFFFFF;
}

// `count` pixels of an 8- or 32-bit row from `x` on set to `pixel`.
template <int Depth>
void FillPixels(UInt8* row, int x, int count, UInt32 pixel) {
  // Only 8 and 32 are handled here; CopyRow's 1-bit destination branch packs its bits itself.
  if constexpr (Depth == 8) std::memset(row + x, int(pixel & 0xFF), size_t(count));
  if constexpr (Depth == 32) {
    UInt32* out = reinterpret_cast<UInt32*>(row) + x;
    std::fill(out, out + count, pixel & 0xFFFFFF);
  }
}

// One row of an unscaled copy: runs of one source value share one lookup.
template <int SrcDepth, int DstDepth>
void CopyRow(const UInt8* src, int srcX, UInt8* dst, int dstX, int count, OutcomeCache& outcomes) {
  // valueOf reuses its last answer while consecutive source pixels repeat, which skips even the
  // cache lookup.
  UInt32 last = 0;
  UInt32 value = 0;
  bool known = false;
  auto valueOf = [&](UInt32 pixel) {
    if (!known || pixel != last) {
      // Only .value is read. This path serves only srcCopy, for which ModeRule always answers
      // kSet.
      value = outcomes.For(pixel).value;
      last = pixel;
      known = true;
    }
    return value;
  };
  if constexpr (DstDepth == 1) {
    // A destination byte at a time: its bits gathered, then written once.
    int i = 0;
    for (int x = dstX; x < dstX + count;) {
      const int first = x & 7;
      // first and last8 bound the bits of this byte that lie in the span. For dstX 5 and count 10,
      // bits 5-7 of one byte are written, then bits 0-6 of the next.
      const int last8 = std::min(8, first + (dstX + count - x));
      UInt8 bits = 0, mask = 0;
      for (int b = first; b < last8; ++b, ++i) {
        const UInt8 bit = UInt8(0x80 >> b);
        mask |= bit;
        // Only bit 0 of the matched value reaches a 1-bit destination.
        if (valueOf(ReadPixel<SrcDepth>(src, srcX + i)) & 1) bits |= bit;
      }
      UInt8& byte = dst[x >> 3];
      // Bits outside the span keep their old values.
      byte = UInt8((byte & ~mask) | bits);
      x += last8 - first;
    }
  } else if constexpr (SrcDepth == 32) {
    // Images are mostly long runs of one colour: each run's end is found
    // four pixels a step, comparing two pixels per 64-bit word (the unused
    // top byte of each left out), then the run is filled at once.
    const UInt8* in = src + size_t(srcX) * 4;
    constexpr UInt64 kColourBits = 0x00FFFFFF00FFFFFFull;
    for (int i = 0; i < count;) {
      const UInt32 pixel = ReadPixel<32>(in, i);
      // The pixel is repeated into both 32-bit halves, so one XOR compares it with two neighbours.
      const UInt64 pair = UInt64(pixel) * 0x0000000100000001ull;
      int end = i + 1;
      // A step needs four pixels left in the span, so the 16-byte reads never pass its end. memcpy
      // permits unaligned rows.
      for (; end + 4 <= count; end += 4) {
        UInt64 a, b;
        std::memcpy(&a, in + size_t(end) * 4, 8);
        std::memcpy(&b, in + size_t(end) * 4 + 8, 8);
        // Any differing colour bit among the four pixels stops the wide scan; the top byte of each
        // pixel is masked away.
        if (((a ^ pair) | (b ^ pair)) & kColourBits) break;
      }
      while (end < count && ReadPixel<32>(in, end) == pixel) ++end;
      // With the 1-bit destination handled above, FillPixels here sees only 8 or 32.
      FillPixels<DstDepth>(dst, dstX + i, end - i, valueOf(pixel));
      i = end;
    }
  } else {
    for (int i = 0; i < count; ++i)
      WritePixel<DstDepth>(dst, dstX + i, valueOf(ReadPixel<SrcDepth>(src, srcX + i)));
  }
}

using RowCopier = void (*)(const UInt8*, int, UInt8*, int, int, OutcomeCache&);

template <int SrcDepth>
RowCopier CopierTo(int dstDepth) {
  switch (dstDepth) {
    case 1:
      return CopyRow<SrcDepth, 1>;
    case 8:
      return CopyRow<SrcDepth, 8>;
    // Any destination depth other than 1 or 8 is written as 32-bit.
    default:
      return CopyRow<SrcDepth, 32>;
  }
}

// Instantiates CopyRow for the depth pair. As with destinations, a source depth other than 1 or 8
// is read as 32-bit.
RowCopier CopierFor(int srcDepth, int dstDepth) {
  switch (srcDepth) {
    case 1:
      return CopierTo<1>(dstDepth);
    case 8:
      return CopierTo<8>(dstDepth);
    default:
      return CopierTo<32>(dstDepth);
  }
}

bool IsPlainCopy(SInt16 mode) {
  return (mode & 7) == srcCopy && mode != kTransparentMode;
}

// Equal tables mean a pixel value names the same colour in both surfaces, so bytes can move
// untranslated. 32-bit pixels carry their own colour and need no table.
bool SameTable(const Surface& a, const Surface& b) {
  if (a.depth != b.depth) return false;
  if (a.depth == 32) return true;
  if (a.table == b.table) return true;
  if (EntryCount(a.table) != EntryCount(b.table)) return false;
  // Distinct tables still count as the same when their entries are equal byte for byte.
  return std::memcmp(Entries(a.table), Entries(b.table),
                     sizeof(ColorSpec) * size_t(EntryCount(a.table))) == 0;
}

}  // namespace

void Blit(const BlitRequest& request, const PixRegion* clip) {
  // A local copy, so the mode and the source base can be rewritten without touching the caller's
  // request.
  BlitRequest r = request;
  if (!r.src.IsUsable() || !r.dst.IsUsable()) return;
  // Pattern modes 8-15 and ditherCopy fold to a source mode through the low three bits: patXor
  // (10) acts as srcXor (2), and ditherCopy as srcCopy.
  if (r.mode == ditherCopy || (r.mode >= 8 && r.mode <= 15)) r.mode = SInt16(r.mode & 7);
  // Any other mode above 7, except transparent, falls back to srcCopy.
  if (r.mode > 7 && r.mode != kTransparentMode) r.mode = srcCopy;
  // Sizes are computed in long: a rect from -30000 to 30000 spans 60000, which is beyond SInt16.
  const long sw = long(r.srcRect.right) - r.srcRect.left;
  const long sh = long(r.srcRect.bottom) - r.srcRect.top;
  const long dw = long(r.dstRect.right) - r.dstRect.left;
  const long dh = long(r.dstRect.bottom) - r.dstRect.top;
  // An empty or inverted rect on either side draws nothing.
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;

  PixRegion area(r.dstRect);
  area.IntersectRect(r.dst.bounds.left, r.dst.bounds.top, r.dst.bounds.right, r.dst.bounds.bottom);
  if (clip) area.Intersect(*clip);
  if (area.IsEmpty()) return;
  // The whole clipped area is noted once, before any pixel is written, including pixels later
  // skipped because their source is out of bounds.
  NoteDrawn(r.dst, area);

  // Read the whole source before writing when the two share pixels.
  std::vector<UInt8> snapshot;
  // Source and destination may be one surface, as in ScrollRect; without the copy, rows already
  // written would be read back as source. The snapshot lives until Blit returns, so the new
  // src.base stays valid.
  if (Overlaps(r.src, r.dst)) {
    const size_t bytes = size_t(r.src.rowBytes) * size_t(r.src.bounds.bottom - r.src.bounds.top);
    snapshot.assign(r.src.base, r.src.base + bytes);
    r.src.base = snapshot.data();
  }

  const Rect ext = area.Bounds();
  // The source column for each destination column is computed once and shared by all rows. With sw
  // 10 and dw 20, destination offset 5 maps to source offset 2 (5·10/20, floored).
  std::vector<int> columns(size_t(ext.right - ext.left));
  for (int x = ext.left; x < ext.right; ++x)
    columns[size_t(x - ext.left)] = r.srcRect.left + int((long(x - r.dstRect.left) * sw) / dw);
  auto sourceRow = [&](int y) { return r.srcRect.top + int((long(y - r.dstRect.top) * sh) / dh); };

  // With useSearch false the matcher is plain, which lets the raw-copy path below apply.
  ColorMatcher matcher(r.dst, r.useSearch);
  const bool unscaled = sw == dw && sh == dh;
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(area.get(), &count);

  // Straight copies between like pixels: whole row segments at a time.
  if (IsPlainCopy(r.mode) && matcher.IsPlain() && unscaled && r.src.depth != 1 &&
      SameTable(r.src, r.dst)) {
    // Plain copy, no search procedures, unscaled, same depth and table: bytes move untranslated.
    // 1-bit sources are excluded because their pixels do not start on byte boundaries.
    const int bytesPerPixel = r.src.depth / 8;
    // Adding shift to a destination x gives its source x.
    const int shift = r.srcRect.left - r.dstRect.left;
    for (int i = 0; i < count; ++i) {
      const pixman_box32_t& b = boxes[i];
      // Whole rows of both, with no padding between them, all inside the
      // source: one copy of the block, which the C library moves faster
      // than the same bytes row by row.
      const long rowSize = long(b.x2 - b.x1) * bytesPerPixel;
      // The box spans full rows of both surfaces, with no row padding, and every source row is in
      // bounds. The rows are then contiguous, so one memmove covers the whole block.
      if (b.x1 == r.dst.bounds.left && b.x2 == r.dst.bounds.right &&
          b.x1 + shift == r.src.bounds.left && b.x2 + shift == r.src.bounds.right &&
          r.dst.rowBytes == rowSize && r.src.rowBytes == rowSize &&
          sourceRow(b.y1) >= r.src.bounds.top && sourceRow(b.y2 - 1) < r.src.bounds.bottom) {
        std::memmove(r.dst.Row(b.y1), r.src.Row(sourceRow(b.y1)),
                     size_t(rowSize) * size_t(b.y2 - b.y1));
        continue;
      }
      for (int y = b.y1; y < b.y2; ++y) {
        const int sy = sourceRow(y);
        // Rows or columns whose source lies outside the source bounds are skipped, and those
        // destination pixels stay untouched.
        if (sy < r.src.bounds.top || sy >= r.src.bounds.bottom) continue;
        int x1 = b.x1, x2 = b.x2;
        // Columns are narrowed so that x1+shift to x2+shift stays inside the source.
        x1 = std::max(x1, r.src.bounds.left - shift);
        x2 = std::min(x2, r.src.bounds.right - shift);
        if (x1 >= x2) continue;
        std::memcpy(r.dst.Row(y) + (x1 - r.dst.bounds.left) * bytesPerPixel,
                    r.src.Row(sy) + (x1 + shift - r.src.bounds.left) * bytesPerPixel,
                    size_t(x2 - x1) * size_t(bytesPerPixel));
      }
    }
    return;
  }

  ModeRule rule(r, matcher);
  OutcomeCache outcomes(r.src, rule);

  // Unscaled copies between unlike pixels, or through search procedures:
  // every source pixel sets its destination pixel, row by row.
  if (r.mode == srcCopy && unscaled && !r.plainOnly) {
    // This path is reached by unscaled srcCopy between unlike depths or tables, or through search
    // procedures; plainOnly sends it to the loop below instead. Positions passed to the copier are
    // relative to each surface's left bound.
    const RowCopier copyRow = CopierFor(r.src.depth, r.dst.depth);
    const int shift = r.srcRect.left - r.dstRect.left;
    for (int i = 0; i < count; ++i) {
      const pixman_box32_t& b = boxes[i];
      // The column clip is the same for every row of a box, so it is done once per box.
      const int x1 = std::max(b.x1, r.src.bounds.left - shift);
      const int x2 = std::min(b.x2, r.src.bounds.right - shift);
      if (x1 >= x2) continue;
      for (int y = b.y1; y < b.y2; ++y) {
        const int sy = sourceRow(y);
        if (sy < r.src.bounds.top || sy >= r.src.bounds.bottom) continue;
        copyRow(r.src.Row(sy), x1 + shift - r.src.bounds.left, r.dst.Row(y), x1 - r.dst.bounds.left,
                x2 - x1, outcomes);
      }
    }
    return;
  }

  // kInvert outcomes replace a destination pixel with this map's answer for its current value.
  InvertMap invert(r.dst);
  // Scaled 32-to-32 plain copies with no search procedures: source pixels are written directly,
  // masked to 24 bits, without ModeRule.
  const bool direct = r.src.depth == 32 && r.dst.depth == 32 && IsPlainCopy(r.mode) &&
                      !(r.mode & 4) && matcher.IsPlain();
  for (int i = 0; i < count; ++i) {
    const pixman_box32_t& b = boxes[i];
    for (int y = b.y1; y < b.y2; ++y) {
      const int sy = sourceRow(y);
      if (sy < r.src.bounds.top || sy >= r.src.bounds.bottom) continue;
      if (direct) {  // scaled 32-bit copies: no matching to do
        // The row pointers are offset by bounds.left so that they can be indexed by global x.
        const UInt32* srcRow = reinterpret_cast<const UInt32*>(r.src.Row(sy)) - r.src.bounds.left;
        UInt32* dstRow = reinterpret_cast<UInt32*>(r.dst.Row(y)) - r.dst.bounds.left;
        for (int x = b.x1; x < b.x2; ++x) {
          const int sx = columns[size_t(x - ext.left)];
          if (sx >= r.src.bounds.left && sx < r.src.bounds.right) dstRow[x] = srcRow[sx] & 0xFFFFFF;
        }
        continue;
      }
      for (int x = b.x1; x < b.x2; ++x) {
        const int sx = columns[size_t(x - ext.left)];
        if (sx < r.src.bounds.left || sx >= r.src.bounds.right) continue;
        // Each in-bounds source pixel's outcome sets, inverts or leaves its destination pixel.
        const Outcome o = outcomes.For(r.src.Get(sx, sy));
        if (o.action == Action::kSet)
          r.dst.Set(x, y, o.value);
        else if (o.action == Action::kInvert)
          r.dst.Set(x, y, invert(r.dst.Get(x, y)));
      }
    }
  }
}

}  // namespace qd
