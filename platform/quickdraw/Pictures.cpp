// Pictures: replaying a picture's operations scaled into a rectangle, and
// pictures made from images.
//
// A picture's block:
//
//   offset 0   picSize   SInt16  the low 16 bits of the block's length
//   offset 2   picFrame  Rect    top, left, bottom, right
//   offset 10  tag       UInt16  0x5142 ("QB"): this platform's operations
//   offset 12  operations, each 4-byte aligned:
//                opcode UInt16, flags UInt16 (0), payload length UInt32 (a
//                multiple of 4), payload (padded with zeros)
//
// All fields are big-endian except image pixels, which are 32-bit words in
// the machine's byte order so that they can be drawn where they lie.
// Payloads (coordinates in the picture's own system, that of picFrame):
//
//   1 state   pnSize Point, pnMode SInt16, 0 SInt16, pnPat, fillPat, bkPat
//             (8 bytes each), foreground and background RGBColor, txFont,
//             txFace, txSize, txMode (SInt16 each): 52 bytes. Every
//             operation after it is drawn with this state.
//   2 rect    verb SInt16, 0 SInt16, Rect
//   3 oval    verb SInt16, 0 SInt16, Rect
//   4 rrect   verb SInt16, 0 SInt16, Rect, ovalWidth SInt16, ovalHeight SInt16
//   5 line    from Point, to Point
//   6 region  verb SInt16, 0 SInt16, count UInt32, count Rects (the region's
//             boxes)
//   7 text    origin Point (the pen), numer Point, denom Point, count UInt16,
//             0 UInt16, count bytes of Mac OS Roman text
//   8 image   dstRect Rect, width UInt32, height UInt32, mode SInt16, 0
//             SInt16, serial UInt32, width * height pixels (rows top to
//             bottom, no padding). Mode ditherCopy (imported images) is
//             scaled with a filter; any other mode (recorded CopyBits calls)
//             is drawn again as CopyBits draws it.
//
//   9 shared image  the fields of an image (24 bytes) and no pixels: the
//             image is the one decoded image shared under the serial
//             (SharedImages.h); nothing is drawn when none is.
//
// Unknown opcodes are skipped; an operation whose length runs past the block
// ends the picture there. The serial of an image names it for the cache of
// scaled copies: redrawing a window at an unchanged size reuses the copy.

#include "quickdraw/Pictures.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "quickdraw/Port.h"
#include "quickdraw/PortPixels.h"
#include "quickdraw/PortStateSaver.h"
#include "quickdraw/SharedImages.h"
#include "system/ProcessState.h"
#include "toolbox/Imaging.h"
#include "toolbox/Memory.h"
#include "toolbox/QDText.h"

namespace {

using namespace qd::pict;

// --- Scaled copies of images ---------------------------------------------------

constexpr size_t kCacheEntries = 8;
constexpr UInt64 kCacheBytes = 256ull << 20;

struct ScaledImage {
  UInt32 serial = 0;
  SInt32 width = 0;
  SInt32 height = 0;
  UInt64 lastUse = 0;
  imaging::Image image;
};

class ScaledImageCache {
 public:
  const imaging::Image* Find(UInt32 serial, SInt32 width, SInt32 height) {
    for (auto& entry : mEntries) {
      if (entry->serial == serial && entry->width == width && entry->height == height) {
        entry->lastUse = ++mClock;
        return &entry->image;
      }
    }
    return nullptr;
  }

  const imaging::Image* Insert(UInt32 serial, imaging::Image&& image) {
    auto entry = std::make_unique<ScaledImage>();
    entry->serial = serial;
    entry->width = image.width;
    entry->height = image.height;
    entry->lastUse = ++mClock;
    entry->image = std::move(image);
    mEntries.push_back(std::move(entry));
    while (mEntries.size() > 1 && (mEntries.size() > kCacheEntries || Bytes() > kCacheBytes)) {
      auto oldest = std::min_element(mEntries.begin(), mEntries.end(),
                                     [](auto& a, auto& b) { return a->lastUse < b->lastUse; });
      mEntries.erase(oldest);
    }
    return &mEntries.back()->image;
  }

  void Forget(UInt32 serial) {
    std::erase_if(mEntries, [serial](auto& entry) { return entry->serial == serial; });
  }

  void Clear() { mEntries.clear(); }

 private:
  UInt64 Bytes() const {
    UInt64 total = 0;
    for (auto& entry : mEntries) total += entry->image.pixels.size() * 4;
    return total;
  }

  std::vector<std::unique_ptr<ScaledImage>> mEntries;
  UInt64 mClock = 0;
};

ScaledImageCache& TheCache() {
  return toolbox::ManagerState<ScaledImageCache>();
}

// --- Mapping the picture's frame onto the destination ---------------------------

long FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return long(q);
}

SInt16 Clamp16(long value) {
  return SInt16(std::clamp(value, -32768L, 32767L));
}

struct Mapper {
  Rect from;
  Rect to;

  SInt16 H(int h) const {
    return Clamp16(to.left + FloorDiv((long long)(h - from.left) * (to.right - to.left),
                                      from.right - from.left));
  }
  SInt16 V(int v) const {
    return Clamp16(to.top + FloorDiv((long long)(v - from.top) * (to.bottom - to.top),
                                     from.bottom - from.top));
  }
  Point Map(Point p) const { return Point{V(p.v), H(p.h)}; }
  Rect Map(const Rect& r) const { return Rect{V(r.top), H(r.left), V(r.bottom), H(r.right)}; }
  // Sizes scale too, but a pen or corner that had a size keeps at least 1.
  SInt16 Width(int w) const {
    if (w <= 0) return SInt16(w);
    return Clamp16(std::max<long>(1, long(w) * (to.right - to.left) / (from.right - from.left)));
  }
  SInt16 Height(int h) const {
    if (h <= 0) return SInt16(h);
    return Clamp16(std::max<long>(1, long(h) * (to.bottom - to.top) / (from.bottom - from.top)));
  }
};

// --- Saving and restoring the port ------------------------------------------------

void ApplyState(CGrafPtr port, const DrawState& s, const Mapper& map) {
  port->pnSize = Point{map.Height(s.pnSize.v), map.Width(s.pnSize.h)};
  port->pnMode = s.pnMode;
  port->pnPat = s.pnPat;
  port->fillPat = s.fillPat;
  port->bkPat = s.bkPat;
  RGBForeColor(&s.fgColor);
  RGBBackColor(&s.bkColor);
  port->txFont = s.txFont;
  port->txFace = s.txFace;
  port->txSize = std::clamp<SInt16>(map.Height(s.txSize > 0 ? s.txSize : 12), 1, 512);
  port->txMode = s.txMode;
}

// --- Images ----------------------------------------------------------------------

// Recorded CopyBits calls are drawn again as CopyBits draws: nearest
// neighbour, in their mode.
void DrawImageAsCopyBits(CGrafPtr port, const ImageOp& op, const UInt32* pixels, const Rect& dst) {
  if ((op.mode & 7) == srcCopy) {
    qd::DrawImage(port, qd::ARGBImage{pixels, op.width, op.height, op.width * 4}, dst);
    return;
  }
  if (op.width * 4 > 0x3FFF) return;  // FIXME: wider images drawn in a mode other than copy
  PixMap map{};
  map.baseAddr = reinterpret_cast<Ptr>(const_cast<UInt32*>(pixels));
  map.rowBytes = SInt16(0x8000 | (op.width * 4));
  map.bounds = Rect{0, 0, SInt16(op.height), SInt16(op.width)};
  map.pixelType = RGBDirect;
  map.pixelSize = 32;
  map.cmpCount = 3;
  map.cmpSize = 8;
  const Rect src = map.bounds;
  StdBits(reinterpret_cast<const BitMap*>(&map), &src, &dst, op.mode, nullptr);
}

void DrawImageOp(CGrafPtr port, const ImageOp& op, const Mapper& map) {
  const Rect dst = map.Map(op.dstRect);
  const SInt32 width = dst.right - dst.left, height = dst.bottom - dst.top;
  if (width <= 0 || height <= 0) return;

  // Pixels lie 4-byte aligned in a block from the allocator; a block that
  // was copied byte-wise somewhere odd is read through a copy.
  std::vector<UInt32> aligned;
  const UInt32* pixels = reinterpret_cast<const UInt32*>(op.pixels);
  if (reinterpret_cast<uintptr_t>(op.pixels) % alignof(UInt32) != 0) {
    aligned.resize(size_t(op.width) * op.height);
    std::memcpy(aligned.data(), op.pixels, aligned.size() * 4);
    pixels = aligned.data();
  }
  if (op.mode != ditherCopy) {
    DrawImageAsCopyBits(port, op, pixels, dst);
    return;
  }
  const imaging::ConstImageView source{pixels, op.width, op.height, op.width * 4};
  if (width == op.width && height == op.height) {
    qd::DrawImage(port, qd::ARGBImage{pixels, width, height, width * 4}, dst);
    return;
  }

  const bool cacheable =
      op.serial != 0 && UInt64(width) * UInt64(height) * 4 <= kLargestCachedImage;
  const imaging::Image* scaled = cacheable ? TheCache().Find(op.serial, width, height) : nullptr;
  if (!scaled && cacheable) {
    imaging::Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height));
    if (!imaging::ScaleImage(source, width, height, imaging::ViewOf(image))) return;
    scaled = TheCache().Insert(op.serial, std::move(image));
  }
  if (scaled) {
    qd::DrawImage(port, qd::ARGBImage{scaled->pixels.data(), width, height, width * 4}, dst);
    return;
  }

  // Too large to keep: scale just the part that can show.
  Rect visible;
  const Rect drawable = qd::DrawableRegion(port).Bounds();
  if (!SectRect(&drawable, &dst, &visible)) return;
  imaging::Image part;
  part.width = visible.right - visible.left;
  part.height = visible.bottom - visible.top;
  part.pixels.resize(size_t(part.width) * size_t(part.height));
  if (!imaging::ScaleImage(source, width, height, imaging::ViewOf(part), visible.left - dst.left,
                           visible.top - dst.top))
    return;
  qd::DrawImage(port, qd::ARGBImage{part.pixels.data(), part.width, part.height, part.width * 4},
                visible);
}

// --- Replaying operations --------------------------------------------------------

void DrawRegionOp(const OpView& op, const Mapper& map) {
  PayloadReader in(op);
  SInt16 verb, unused;
  UInt32 count;
  if (!in.Get16(verb) || !in.Get16(unused) || !in.Get32(count) || count > in.Remaining() / 8)
    return;
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(count);
  for (UInt32 i = 0; i < count; ++i) {
    Rect r;
    in.GetRect(r);
    const Rect m = map.Map(r);
    if (m.left < m.right && m.top < m.bottom)
      boxes.push_back(pixman_box32_t{m.left, m.top, m.right, m.bottom});
  }
  RgnHandle region = NewRgn();
  if (!region) return;
  qd::StoreRegion(region, qd::RegionFromBoxes(boxes.data(), int(boxes.size())));
  StdRgn(verb, region);
  DisposeRgn(region);
}

void DrawTextOp(CGrafPtr port, const OpView& op, const Mapper& map) {
  PayloadReader in(op);
  Point origin, numer, denom;
  UInt16 count, unused;
  if (!in.GetPoint(origin) || !in.GetPoint(numer) || !in.GetPoint(denom) || !in.GetU16(count) ||
      !in.GetU16(unused))
    return;
  const UInt8* text = in.Take(count);
  if (!text || count == 0 || count > 0x7FFF) return;
  port->pnLoc = map.Map(origin);
  StdText(SInt16(count), text, numer, denom);
}

void Replay(CGrafPtr port, const UInt8* block, size_t size, const Mapper& map) {
  StreamReader stream(block, size);
  OpView op;
  while (stream.Next(op)) {
    PayloadReader in(op);
    SInt16 verb = 0, unused = 0;
    Rect r;
    switch (op.opcode) {
      case kOpState: {
        DrawState state;
        if (in.GetState(state)) ApplyState(port, state, map);
        break;
      }
      case kOpRect:
      case kOpOval:
        if (in.Get16(verb) && in.Get16(unused) && in.GetRect(r)) {
          const Rect m = map.Map(r);
          if (op.opcode == kOpRect)
            StdRect(verb, &m);
          else
            StdOval(verb, &m);
        }
        break;
      case kOpRRect: {
        SInt16 ovalWidth, ovalHeight;
        if (in.Get16(verb) && in.Get16(unused) && in.GetRect(r) && in.Get16(ovalWidth) &&
            in.Get16(ovalHeight)) {
          const Rect m = map.Map(r);
          StdRRect(verb, &m, map.Width(ovalWidth), map.Height(ovalHeight));
        }
        break;
      }
      case kOpLine: {
        Point from, to;
        if (in.GetPoint(from) && in.GetPoint(to)) {
          port->pnLoc = map.Map(from);
          StdLine(map.Map(to));
        }
        break;
      }
      case kOpRegion:
        DrawRegionOp(op, map);
        break;
      case kOpText:
        DrawTextOp(port, op, map);
        break;
      case kOpImage:
      case kOpSharedImage: {
        ImageOp image;
        if (ReadImageOp(op, image)) DrawImageOp(port, image, map);
        break;
      }
      default:
        break;  // an operation of a later format: skipped
    }
  }
}

}  // namespace

namespace qd::pict {

void ForgetScaledImages(PicHandle pic) {
  if (!pic || !*pic) return;
  const Handle block = reinterpret_cast<Handle>(pic);
  StreamReader stream(reinterpret_cast<const UInt8*>(*block), size_t(GetHandleSize(block)));
  OpView op;
  ImageOp image;
  while (stream.Next(op))
    if (op.opcode == kOpImage && ReadImageOp(op, image)) TheCache().Forget(image.serial);
}

void KeepScaledImage(UInt32 serial, imaging::Image&& image) {
  if (serial == 0 || image.width <= 0 || image.height <= 0 ||
      UInt64(image.width) * UInt64(image.height) * 4 > kLargestCachedImage)
    return;
  if (TheCache().Find(serial, image.width, image.height)) return;
  TheCache().Insert(serial, std::move(image));
}

void ForgetScaledImage(UInt32 serial) {
  TheCache().Forget(serial);
}

void DropScaledImages() {
  TheCache().Clear();
}

}  // namespace qd::pict

void DrawPicture(PicHandle myPicture, const Rect* dstRect) {
  CGrafPtr port = qd::CurrentPort();
  if (!port || !myPicture || !*myPicture || !dstRect) return;
  // FIXME: a picture drawn while another is being recorded is not recorded.
  if (port->picSave) return;
  const Handle block = reinterpret_cast<Handle>(myPicture);
  const Size size = GetHandleSize(block);
  if (size < Size(kStreamStart)) return;
  const Rect frame = (*myPicture)->picFrame;
  if (frame.right <= frame.left || frame.bottom <= frame.top || dstRect->right <= dstRect->left ||
      dstRect->bottom <= dstRect->top)
    return;

  const SInt8 lockState = HGetState(block);
  HLock(block);
  const qd::PortStateSaver saved(port);
  try {
    Replay(port, reinterpret_cast<const UInt8*>(*block), size_t(size), Mapper{frame, *dstRect});
  } catch (const std::bad_alloc&) {
    // Memory ran out part way: what was drawn stays, the rest is left out.
  }
  HSetState(block, lockState);
}

void KillPicture(PicHandle myPicture) {
  if (!myPicture) return;
  qd::pict::AbandonRecording(myPicture);
  qd::pict::ForgetScaledImages(myPicture);
  qd::ReleaseSharedImages(myPicture);
  DisposeHandle(reinterpret_cast<Handle>(myPicture));
}

PicHandle QDNewImagePicture(const UInt32* pixels, short width, short height, long rowBytes) {
  if (!pixels || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      rowBytes < long(width) * 4)
    return nullptr;
  return NewImagePicture(Rect{0, 0, height, width}, pixels, width, height, rowBytes, ditherCopy);
}
