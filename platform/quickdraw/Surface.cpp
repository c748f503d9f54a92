/*
 * Turns BitMaps and PixMaps into Surface views after checking depth, bounds, row length and
 * alignment. It also supplies the standard 1- and 8-bit colour tables and converts between colours
 * and pixel values. Indexed surfaces map colours through NearestIndex, which remembers recent
 * answers in a cache tied to one table's address, seed and size. That cache is cleared whenever
 * any of the three changes. InvertPixel works on the pixel value directly at 1 and 32 bits, and at
 * 8 bits goes to a colour and back.
 */
#include "quickdraw/Surface.h"

#include <array>
#include <cstring>

#include "system/ProcessState.h"
#include "toolbox/Memory.h"

namespace qd {
namespace {

// Storage laid out like ColorTable with room for 256 entries.
struct TableStorage {
  SInt32 ctSeed;
  SInt16 ctFlags;
  SInt16 ctSize;
  ColorSpec entries[256];
};
// StandardTable hands this storage out as a ColorTable, which only works while the entries sit at
// the same offset as ctTable.
static_assert(offsetof(TableStorage, entries) == offsetof(ColorTable, ctTable),
              "TableStorage lays its entries where ColorTable does");

// Multiplying by 0x101 spreads an 8-bit level over 16 bits: 0xFF gives 0xFFFF, and 0x80 gives
// 0x8080.
constexpr RGBColor Gray(UInt8 level) {
  return {UInt16(level * 0x101), UInt16(level * 0x101), UInt16(level * 0x101)};
}

TableStorage MakeOneBitTable() {
  TableStorage t{};
  t.ctSeed = 1;
  // ctSize is the entry count minus one. Here that means two entries, white at 0 and black at 1,
  // which is what MatchPlain's depth-1 case returns.
  t.ctSize = 1;
  t.entries[0] = {0, Gray(0xFF)};
  t.entries[1] = {1, Gray(0x00)};
  return t;
}

// Index 0 white; the 6x6x6 cube from FF down to 00 (blue fastest) without
// its black corner; ten-step ramps of red, green, blue and grey; 255 black.
TableStorage MakeEightBitTable() {
  static constexpr UInt8 kCube[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
  static constexpr UInt8 kRamp[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
  TableStorage t{};
  t.ctSeed = 8;
  t.ctSize = 255;
  int i = 0;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) {
        // The 215 non-black cube colours take indices 0..214. The final pass would be black at
        // 5,5,5 and is skipped, which leaves 215..254 for the 40 ramp entries.
        if (i == 215) break;  // the cube's black corner is entry 255
        t.entries[i] = {
            SInt16(i),
            {UInt16(kCube[r] * 0x101), UInt16(kCube[g] * 0x101), UInt16(kCube[b] * 0x101)}};
        ++i;
      }
  for (int ramp = 0; ramp < 4; ++ramp)
    for (int step = 0; step < 10; ++step, ++i) {
      const UInt16 level = UInt16(kRamp[step] * 0x101);
      RGBColor c{0, 0, 0};
      if (ramp == 0) c.red = level;
      if (ramp == 1) c.green = level;
      if (ramp == 2) c.blue = level;
      if (ramp == 3) c = {level, level, level};
      t.entries[i] = {SInt16(i), c};
    }
  t.entries[255] = {255, Gray(0x00)};
  return t;
}

const TableStorage kOneBit = MakeOneBitTable();
const TableStorage kEightBit = MakeEightBitTable();

bool UsableDepth(int depth) {
  return depth == 1 || depth == 8 || depth == 32;
}

// Nearest-entry answers for the last table used, keyed by the whole colour.
struct InverseCache {
  const ColorTable* table = nullptr;
  SInt32 seed = 0;
  int size = 0;
  std::array<UInt64, 1024> keys{};
  std::array<UInt8, 1024> values{};
};
InverseCache& Inverse() {
  return toolbox::ManagerState<InverseCache, toolbox::StateLifetime::process>();
}

}  // namespace

const ColorTable* StandardTable(int depth) {
  // Any depth other than 1 gets the 8-bit table.
  return reinterpret_cast<const ColorTable*>(depth == 1 ? &kOneBit : &kEightBit);
}

CTabHandle CopyTable(const ColorTable* table) {
  // The header up to ctTable plus ctSize + 1 entries; for the 8-bit table that is 256 entries.
  const Size bytes = Size(offsetof(ColorTable, ctTable) + sizeof(ColorSpec) * EntryCount(table));
  Handle h = NewHandle(bytes);
  if (!h) return nullptr;
  std::memcpy(*h, table, size_t(bytes));
  return reinterpret_cast<CTabHandle>(h);
}

Surface SurfaceOf(const BitMap* bits) {
  Surface s;
  if (!bits || !bits->baseAddr) return s;
  const Rect& b = bits->bounds;
  if (b.right <= b.left || b.bottom <= b.top) return s;
  int depth = 1;
  const ColorTable* table = StandardTable(1);
  long rowBytes = bits->rowBytes;
  if (IsPixMap(bits)) {
    const auto* pm = reinterpret_cast<const PixMap*>(bits);
    depth = pm->pixelSize;
    // The top two bits of a PixMap's rowBytes are flags, not part of the length, and the PixMap
    // marker bit is one of them.
    rowBytes = UInt16(bits->rowBytes) & 0x3FFF;
    // A missing or empty pmTable falls back to the standard table for the depth.
    table = (pm->pmTable && *pm->pmTable && EntryCount(*pm->pmTable) > 0) ? *pm->pmTable
                                                                          : StandardTable(depth);
  }
  if (!UsableDepth(depth) || rowBytes <= 0) return s;
  // Each row must hold the bounds' width in bits. For example, 100 pixels need 13 bytes (104 bits)
  // at depth 1 and 100 bytes at depth 8.
  if (rowBytes * 8 < long(b.right - b.left) * depth) return s;
  // 32-bit pixels are read as words: rows must keep them aligned.
  if (depth == 32 && (rowBytes % 4 != 0 || reinterpret_cast<uintptr_t>(bits->baseAddr) % 4 != 0))
    return s;
  s.base = reinterpret_cast<UInt8*>(bits->baseAddr);
  s.rowBytes = rowBytes;
  s.bounds = b;
  s.depth = depth;
  // Direct pixels carry their own colour, so 32-bit surfaces have no table.
  s.table = depth == 32 ? nullptr : table;
  return s;
}

Surface SurfaceOf(PixMapHandle pixMap) {
  if (!pixMap || !*pixMap) return Surface{};
  return SurfaceOf(reinterpret_cast<const BitMap*>(*pixMap));
}

RGBColor PixelColor(const Surface& surface, UInt32 pixel) {
  if (surface.depth == 32) return DirectColor(pixel);
  // Returns black for a value past the table, such as pixel 3 on the two-entry 1-bit table.
  if (!surface.table || int(pixel) >= EntryCount(surface.table)) return {0, 0, 0};
  return Entries(surface.table)[pixel].rgb;
}

UInt32 NearestIndex(const ColorTable* table, const RGBColor& color) {
  const int count = EntryCount(table);
  InverseCache& inverse = Inverse();
  // Every cached answer becomes invalid if the table changes, if the same table is edited (new
  // seed), or if it is resized.
  if (inverse.table != table || inverse.seed != table->ctSeed || inverse.size != count) {
    inverse.table = table;
    inverse.seed = table->ctSeed;
    inverse.size = count;
    inverse.keys.fill(0);
  }
  const UInt64 key =
      (UInt64(color.red) << 32 | UInt64(color.green) << 16 | UInt64(color.blue)) | (1ull << 48);
  // A multiplicative hash: the top 10 bits of the 64-bit product pick one of the 1024 slots. A
  // colour that collides simply overwrites the slot.
  const size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> 54);
  if (inverse.keys[slot] == key) return inverse.values[slot];
  UInt32 best = 0;
  UInt64 bestDistance = ~0ull;
  const ColorSpec* entries = Entries(table);
  // Strict < keeps the first of several equal entries, and an exact match stops the search early.
  // The 256 cap keeps `best` within the UInt8 cache value.
  for (int i = 0; i < count && i < 256; ++i) {
    const SInt64 dr = SInt64(entries[i].rgb.red) - color.red;
    const SInt64 dg = SInt64(entries[i].rgb.green) - color.green;
    const SInt64 db = SInt64(entries[i].rgb.blue) - color.blue;
    const UInt64 distance = UInt64(dr * dr + dg * dg + db * db);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = UInt32(i);
      if (distance == 0) break;
    }
  }
  inverse.keys[slot] = key;
  inverse.values[slot] = UInt8(best);
  return best;
}

UInt32 MatchPlain(const Surface& surface, const RGBColor& color) {
  switch (surface.depth) {
    case 32:
      return DirectPixel(color);
    case 1:
      // Only pure white maps to 0; every other colour maps to black.
      return IsWhite(color) ? 0 : 1;
    case 8:
      return surface.table ? NearestIndex(surface.table, color) : 0;
    default:
      return 0;
  }
}

UInt32 InvertPixel(const Surface& surface, UInt32 pixel) {
  switch (surface.depth) {
    case 32:
      return ~pixel & 0xFFFFFF;
    case 1:
      return pixel ^ 1;
    default:
      // On the standard 8-bit table, index 0 (white) complements to black, and its nearest entry
      // is 255.
      return MatchPlain(surface, Complement(PixelColor(surface, pixel)));
  }
}

}  // namespace qd
