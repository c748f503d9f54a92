// Icons: one-bit icons go through CopyBits, colour icons through CopyMask
// with their own mask, so both are scaled, clipped and colour-matched as any
// copy into the port is.

#include <cstddef>
#include <cstring>
#include <vector>

#include "quickdraw/Port.h"
#include "toolbox/Memory.h"
#include "toolbox/QDIcons.h"
#include "toolbox/Resources.h"

namespace {

// A 32x32 one-bit icon: 4 bytes per row times 32 rows.
constexpr size_t kIconBytes = 128;
// The mask bits, then the one-bit image bits, follow the record from this offset within the same
// block.
constexpr size_t kMaskDataOffset = offsetof(CIcon, iconMaskData);
// The largest side that both QDNewCIcon and the resource parser accept.
constexpr short kMaxCIconSide = 256;

// Bytes of a one-bit image, or 0 when its description is unusable.
size_t BitImageBytes(const BitMap& bits) {
  const int height = bits.bounds.bottom - bits.bounds.top;
  const int width = bits.bounds.right - bits.bounds.left;
  // Rows must be wide enough for the width; for example, width 20 needs rowBytes of at least 3.
  if (bits.rowBytes <= 0 || height <= 0 || width <= 0 || bits.rowBytes * 8 < width) return 0;
  return size_t(bits.rowBytes) * size_t(height);
}

// True when the icon's pixel map can be drawn from `pixels`.
bool PixelsUsable(const PixMap& map, Handle pixels) {
  if (!pixels || !*pixels) return false;
  const int depth = map.pixelSize;
  if (depth != 1 && depth != 8 && depth != 32) return false;
  // Only the low 14 bits give the byte count; the top two bits are flags.
  const long rowBytes = map.rowBytes & 0x3FFF;
  const int height = map.bounds.bottom - map.bounds.top;
  const int width = map.bounds.right - map.bounds.left;
  // Each row must hold width times depth bits; for example, width 32 at depth 8 needs rowBytes of
  // at least 32.
  if (height <= 0 || width <= 0 || rowBytes * 8 < long(width) * depth) return false;
  // The handle must hold every row of pixels.
  return GetHandleSize(pixels) >= Size(rowBytes) * height;
}

// Keeps a handle locked for a scope and puts its state back.
class HandleLock {
 public:
  // The state is read before HLock, so a handle that was already locked stays locked afterwards.
  explicit HandleLock(Handle h) : mHandle(h), mState(h ? HGetState(h) : 0) {
    if (mHandle) HLock(mHandle);
  }
  ~HandleLock() {
    if (mHandle) HSetState(mHandle, mState);
  }
  HandleLock(const HandleLock&) = delete;
  HandleLock& operator=(const HandleLock&) = delete;

 private:
  Handle mHandle;
  SInt8 mState;
};

}  // namespace

void PlotIcon(const Rect* theRect, Handle theIcon) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !theRect || !theIcon || !*theIcon || GetHandleSize(theIcon) < Size(kIconBytes))
    return;
  HandleLock lock(theIcon);
  // Row bytes 4 over 32x32 bounds; the lock keeps *theIcon in place through CopyBits.
  const BitMap bits{*theIcon, 4, Rect{0, 0, 32, 32}};
  CopyBits(&bits, GetPortBitMapForCopyBits(port), &bits.bounds, theRect, srcCopy, nullptr);
}

void PlotCIcon(const Rect* theRect, CIconHandle theIcon) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !theRect || !theIcon || !*theIcon) return;
  const Handle block = reinterpret_cast<Handle>(theIcon);
  // The record's own fields must be inside the block before they are read.
  if (GetHandleSize(block) < Size(kMaskDataOffset)) return;
  CIcon& icon = **theIcon;
  const size_t maskBytes = BitImageBytes(icon.iconMask);
  const size_t imageBytes = BitImageBytes(icon.iconBMap);
  // The mask must be usable. The one-bit image may be empty (imageBytes 0), and then only the
  // pixel map can be drawn.
  if (maskBytes == 0 || size_t(GetHandleSize(block)) < kMaskDataOffset + maskBytes + imageBytes)
    return;

  HandleLock lockIcon(block);
  // HandleLock accepts a null iconData and then does nothing.
  HandleLock lockPixels(icon.iconData);
  // The bit images live after the record; their addresses are only good
  // while the record is locked, so they are set here each time.
  UInt8* maskData = reinterpret_cast<UInt8*>(*block) + kMaskDataOffset;
  icon.iconMask.baseAddr = reinterpret_cast<Ptr>(maskData);
  // The one-bit image follows the mask bits directly.
  icon.iconBMap.baseAddr = imageBytes ? reinterpret_cast<Ptr>(maskData + maskBytes) : nullptr;

  const BitMap* source;
  Rect sourceRect;
  if (PixelsUsable(icon.iconPMap, icon.iconData)) {
    icon.iconPMap.baseAddr = *icon.iconData;
    // The high bit of rowBytes marks the record as a PixMap, so it can be passed where a BitMap is
    // expected.
    icon.iconPMap.rowBytes = SInt16(icon.iconPMap.rowBytes | 0x8000);
    source = reinterpret_cast<const BitMap*>(&icon.iconPMap);
    sourceRect = icon.iconPMap.bounds;
  } else if (imageBytes) {
    source = &icon.iconBMap;
    sourceRect = icon.iconBMap.bounds;
  } else {
    return;
  }
  CopyMask(source, &icon.iconMask, GetPortBitMapForCopyBits(port), &sourceRect,
           &icon.iconMask.bounds, theRect);
}

Handle GetIcon(short iconID) {
  Handle icon = GetResource('ICON', iconID);
  // Uses the same 128-byte minimum as PlotIcon.
  return icon && GetHandleSize(icon) >= 128 ? icon : nullptr;
}

CIconHandle GetCIcon(short iconID) {
  Handle resource = GetResource('cicn', iconID);
  if (!resource) return nullptr;
  // The pixels and mask are copied into new handles, so the resource can be released right away.
  CIconHandle icon = QDCIconFromResourceData(reinterpret_cast<const UInt8*>(*resource),
                                             size_t(GetHandleSize(resource)));
  ReleaseResource(resource);
  return icon;
}

void DisposeCIcon(CIconHandle theIcon) {
  if (!theIcon) return;
  if (*theIcon) {
    // The pixel data and the table are freed before the record that refers to them.
    if ((*theIcon)->iconData) DisposeHandle((*theIcon)->iconData);
    if ((*theIcon)->iconPMap.pmTable) DisposeCTable((*theIcon)->iconPMap.pmTable);
  }
  DisposeHandle(reinterpret_cast<Handle>(theIcon));
}

namespace {

// Reads big-endian fields of a 'cicn' resource; a read past its end gives 0
// and leaves `ok` false.
struct ColorIconReader {
  const UInt8* bytes;
  size_t size;
  bool ok = true;
  UInt32 Get(size_t offset, int width) {
    // Tested this way so that offset + width cannot overflow.
    if (offset > size || size - offset < size_t(width)) {
      ok = false;
      return 0;
    }
    UInt32 value = 0;
    // Big-endian: the bytes 0x01, 0x02 give 0x0102.
    for (int i = 0; i < width; ++i) value = (value << 8) | bytes[offset + size_t(i)];
    return value;
  }
};

// The layout of a 'cicn' resource: pixel map (50 bytes), mask and one-bit
// bitmaps (14 each), the pixel data's handle (4), then the mask's bits, the
// one-bit image's bits, the colour table and the pixels.
constexpr size_t kCicnHeader = 50 + 14 + 14 + 4;
constexpr size_t kPixMapRowBytes = 4, kPixMapBounds = 6, kPixMapPixelSize = 32;
constexpr size_t kMaskRowBytes = 54, kMaskBounds = 56, kBitMapRowBytes = 68;

}  // namespace

CIconHandle QDCIconFromResourceData(const UInt8* data, size_t size) {
  ColorIconReader in{data, size};
  const size_t pixRowBytes = in.Get(kPixMapRowBytes, 2) & 0x3FFF;
  const int top = SInt16(in.Get(kPixMapBounds, 2)), left = SInt16(in.Get(kPixMapBounds + 2, 2));
  const int height = SInt16(in.Get(kPixMapBounds + 4, 2)) - top;
  const int width = SInt16(in.Get(kPixMapBounds + 6, 2)) - left;
  const int depth = int(in.Get(kPixMapPixelSize, 2));
  const size_t maskRowBytes = in.Get(kMaskRowBytes, 2);
  const int maskHeight = SInt16(in.Get(kMaskBounds + 4, 2)) - SInt16(in.Get(kMaskBounds, 2));
  const size_t bitRowBytes = in.Get(kBitMapRowBytes, 2);
  // Only indexed depths 1, 2, 4 and 8 are read, and the mask must have the same height and be wide
  // enough for the image.
  if (!in.ok || width <= 0 || height <= 0 || width > kMaxCIconSide || height > kMaxCIconSide ||
      (depth != 1 && depth != 2 && depth != 4 && depth != 8) ||
      pixRowBytes * 8 < size_t(width) * size_t(depth) || maskHeight != height ||
      maskRowBytes * 8 < size_t(width) || maskRowBytes > 0x7FFF)
    return nullptr;
  const size_t maskOffset = kCicnHeader;
  // Mask rows and one-bit rows both come before the table. For example, 32 rows of 4 + 4 bytes put
  // the table at 82 + 256 = 338.
  const size_t tableOffset = maskOffset + (maskRowBytes + bitRowBytes) * size_t(height);
  // The field at table + 6 holds the entry count minus one.
  const size_t colorCount = in.Get(tableOffset + 6, 2) + 1;
  // An 8-byte table header, then 8 bytes for each entry.
  const size_t pixelOffset = tableOffset + 8 + colorCount * 8;
  // Reads the last pixel byte only to prove the data reaches that far, so the raw row reads below
  // stay within size.
  in.Get(pixelOffset + pixRowBytes * size_t(height) - 1, 1);
  if (!in.ok || colorCount > 256) return nullptr;

  UInt32 palette[256] = {};
  for (size_t i = 0; i < colorCount; ++i) {
    const size_t entry = tableOffset + 8 + i * 8;
    // The value is masked to 0..255, so it always indexes the palette; values absent from the
    // table stay 0.
    const UInt32 value = in.Get(entry, 2) & 0xFF;
    // Keeps the high byte of each 16-bit component; for example, red 0xFFFF becomes 0xFF in bits
    // 16 to 23.
    palette[value] = (in.Get(entry + 2, 2) >> 8) << 16 | (in.Get(entry + 4, 2) >> 8) << 8 |
                     in.Get(entry + 6, 2) >> 8;
  }
  std::vector<UInt32> pixels(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    const UInt8* row = data + pixelOffset + size_t(y) * pixRowBytes;
    for (int x = 0; x < width; ++x) {
      const int bit = x * depth;
      // Pixels are packed from the high bit. For example, depth 4 at x = 3 gives bit 12, byte 1,
      // shift 0, which is the low nibble.
      const int shift = 8 - depth - bit % 8;
      pixels[size_t(y * width + x)] = palette[(row[bit / 8] >> shift) & ((1 << depth) - 1)];
    }
  }
  // Pixels are passed on as 32-bit words with row bytes of width times 4; the mask is passed
  // straight from the resource bytes.
  return QDNewCIcon(short(width), short(height), pixels.data(), long(width) * 4, data + maskOffset,
                    short(maskRowBytes));
}

CIconHandle QDNewCIcon(short width, short height, const UInt32* pixels, long pixelRowBytes,
                       const UInt8* mask, short maskRowBytes) {
  if (width <= 0 || height <= 0 || width > kMaxCIconSide || height > kMaxCIconSide || !pixels ||
      pixelRowBytes < long(width) * 4 || (mask && maskRowBytes * 8 < width))
    return nullptr;
  // Rows are rounded up to an even byte count; for example, width 20 gives (35 / 16) * 2 = 4.
  const SInt16 bitRowBytes = SInt16((width + 15) / 16 * 2);
  const size_t bitBytes = size_t(bitRowBytes) * size_t(height);
  // The record plus the mask and one-bit image, cleared so that every bit starts at zero.
  auto icon = reinterpret_cast<CIconHandle>(NewHandleClear(Size(kMaskDataOffset + 2 * bitBytes)));
  if (!icon) return nullptr;
  Handle data = NewHandle(Size(width) * 4 * height);
  if (!data) {
    DisposeHandle(reinterpret_cast<Handle>(icon));
    return nullptr;
  }

  const Rect bounds{0, 0, height, width};
  CIcon& record = **icon;
  // The 0x8000 bit marks a pixel map; for example, width 32 gives 0x8080.
  record.iconPMap.rowBytes = SInt16(0x8000 | (width * 4));
  record.iconPMap.bounds = bounds;
  // 72 in 16.16 fixed point.
  record.iconPMap.hRes = record.iconPMap.vRes = Fixed(72 << 16);
  record.iconPMap.pixelType = RGBDirect;
  record.iconPMap.pixelSize = 32;
  record.iconPMap.cmpCount = 3;
  record.iconPMap.cmpSize = 8;
  record.iconMask = BitMap{nullptr, bitRowBytes, bounds};
  record.iconBMap = BitMap{nullptr, bitRowBytes, bounds};
  record.iconData = data;

  auto* words = reinterpret_cast<UInt32*>(*data);
  UInt8* maskBits = reinterpret_cast<UInt8*>(*icon) + kMaskDataOffset;
  UInt8* imageBits = maskBits + bitBytes;
  for (int v = 0; v < height; ++v) {
    const auto* in = reinterpret_cast<const UInt32*>(reinterpret_cast<const UInt8*>(pixels) +
                                                     size_t(v) * size_t(pixelRowBytes));
    for (int h = 0; h < width; ++h) {
      // The top byte is dropped.
      const UInt32 pixel = in[h] & 0x00FFFFFFu;
      words[size_t(v) * width + h] = pixel;
      const UInt8 bit = UInt8(0x80 >> (h & 7));
      const size_t at = size_t(v) * bitRowBytes + size_t(h >> 3);
      // A null mask makes every pixel covered.
      const bool covered = !mask || (mask[size_t(v) * maskRowBytes + (h >> 3)] & bit);
      if (covered) maskBits[at] |= bit;
      // The one-bit image sets a bit for every pixel that is not pure white.
      if (pixel != 0x00FFFFFFu) imageBits[at] |= bit;
    }
  }
  return icon;
}
