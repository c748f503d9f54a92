#include "SupportLib/ImageRegions.h"

#include <bit>
#include <cstring>
#include <vector>

#include "toolbox/Memory.h"
#include "toolbox/QDOffscreen.h"
#include "toolbox/Windows.h"

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

bool IsPureWhite(const RGBColor& c) {
  return c.red == 0xFFFF && c.green == 0xFFFF && c.blue == 0xFFFF;
}

// The current port and device, put back when the saver goes.
class GWorldSaver {
 public:
  GWorldSaver() { GetGWorld(&mPort, &mDevice); }
  ~GWorldSaver() { SetGWorld(mPort, mDevice); }
  GWorldSaver(const GWorldSaver&) = delete;
  GWorldSaver& operator=(const GWorldSaver&) = delete;

 private:
  CGrafPtr mPort = nullptr;
  GDHandle mDevice = nullptr;
};

// The picture's frame, or false when the handle holds no whole header.
bool PictureFrame(PicHandle thePic, Rect* frame) {
  if (!thePic || !*thePic) return false;
  if (GetHandleSize(reinterpret_cast<Handle>(thePic)) < Size(sizeof(Picture))) return false;
  *frame = (*thePic)->picFrame;
  return true;
}

// The one-bit image of an eight-bit one whose every pixel is `white` or
// `black`: a set bit for each pixel but white, rows padded to 16 bits.
// False, with `bits` unspecified, when some other pixel value turns up.
//
// Drawing through AssGjksLsssaI leaves only those two values, and carrying
// them over to one bit is known: white clears the bit, black sets it. So
// the region can be read from this image, packed eight pixels at a time,
// without asking the general depth change for every pixel.
bool PackTwoToneRows(const UInt8* base, long rowBytes, int width, int height, UInt8 white,
                     UInt8 black, std::vector<UInt8>* bits, short* bitRowBytes) {
  // Eight pixels are read as one word, the first in the low byte.
  static_assert(std::endian::native == std::endian::little);
  constexpr UInt64 kLows = 0x0101010101010101ull;
  const int packedBytes = ((width + 15) / 16) * 2;
  bits->assign(size_t(packedBytes) * size_t(height), 0);
  // High bit of each byte set where that byte of `word` is not zero.
  auto nonZeroBytes = [](UInt64 word) {
    constexpr UInt64 kSevens = 0x7F7F7F7F7F7F7F7Full;
    return (((word & kSevens) + kSevens) | word) & ~kSevens;
  };
  UInt64 strays = 0;  // high bits of pixels that are neither white nor black
  for (int y = 0; y < height; ++y) {
    const UInt8* row = base + long(y) * rowBytes;
    UInt8* out = bits->data() + size_t(y) * size_t(packedBytes);
    for (int x = 0; x < width; x += 8) {
      UInt64 pixels;
      if (width - x >= 8) {
        std::memcpy(&pixels, row + x, 8);
      } else {
        // The last few pixels, the rest of the word made white.
        pixels = kLows * white;
        std::memcpy(&pixels, row + x, size_t(width - x));
      }
      // Wide areas of one of the two values are the common case: no sums.
      if (pixels == kLows * white || pixels == kLows * black) {
        out[x >> 3] = pixels == kLows * white ? 0x00 : 0xFF;
        continue;
      }
      const UInt64 notWhite = nonZeroBytes(pixels ^ (kLows * white));
      strays |= notWhite & nonZeroBytes(pixels ^ (kLows * black));
      // Gather the eight high bits, the first pixel (lowest address) into
      // the top bit of the byte.
      out[x >> 3] = UInt8(((notWhite >> 7) * 0x8040201008040201ull) >> 56);
    }
  }
  *bitRowBytes = short(packedBytes);
  return strays == 0;
}

}  // namespace

Boolean AssGjksLsssaI(RGBColor* rgb, long*) {
  if (!IsPureWhite(*rgb)) *rgb = kBlack;
  return false;
}

Boolean origAssGjksLsssaI(RGBColor* rgb, long*) {
  if (IsPureWhite(*rgb)) *rgb = kBlack;
  return false;
}

Boolean wacyAssGjksLsssaI(RGBColor* rgb, long*) {
  *rgb = kBlack;
  return false;
}

RgnHandle PictureToRgn(PicHandle thePic) {
  RgnHandle region = NewRgn();
  if (!region) return nullptr;
  Rect frame;
  if (!PictureFrame(thePic, &frame)) return region;

  Rect work = frame;
  InsetRect(&work, -5, -5);
  GWorldSaver saver;
  GWorldPtr world = nullptr;
  if (NewGWorld(&world, 8, &work, nullptr, nullptr, 0) != noErr || !world) return region;
  LockPixels(GetGWorldPixMap(world));
  SetGWorld(world, nullptr);

  // Everything starts as artwork; the picture's pure white pixels clear it.
  RGBForeColor(&kBlack);
  PaintRect(&work);
  ColorSearchUPP filter = NewColorSearchUPP(AssGjksLsssaI);
  AddSearch(filter);
  DrawPicture(thePic, &frame);
  DelSearch(filter);

  // Down to one bit, white clear and black set, then the set bits. The
  // pixels are packed here when they are the two expected values, which is
  // the case for anything drawn through the filter; otherwise the world
  // itself changes depth.
  PixMapHandle pixels = GetGWorldPixMap(world);
  std::vector<UInt8> bits;
  short bitRowBytes = 0;
  if (PackTwoToneRows(reinterpret_cast<const UInt8*>(GetPixBaseAddr(pixels)),
                      GetPixRowBytes(pixels), work.right - work.left, work.bottom - work.top,
                      UInt8(Color2Index(&kWhite)), UInt8(Color2Index(&kBlack)), &bits,
                      &bitRowBytes)) {
    const BitMap packed{reinterpret_cast<Ptr>(bits.data()), bitRowBytes, work};
    BitMapToRegion(region, &packed);
  } else {
    UpdateGWorld(&world, 1, &work, nullptr, nullptr, clipPix);
    BitMapToRegion(region, GetPortBitMapForCopyBits(world));
  }

  DisposeGWorld(world);
  DisposeColorSearchUPP(filter);
  return region;
}

RgnHandle xxxPictureToRgn(PicHandle thePic) {
  const unsigned char title[] = {5, 'k', 'k', 'k', 'k', 'l'};
  const Rect bounds{30, 30, 200, 200};
  WindowRef window =
      NewCWindow(nullptr, &bounds, title, true, 0, reinterpret_cast<WindowRef>(-1), false, 0);
  RgnHandle region = NewRgn();
  if (!region) {
    if (window) DisposeWindow(window);
    return nullptr;
  }
  if (!window) return region;
  CGrafPtr saved = nullptr;
  QDSwapPort(GetWindowPort(window), &saved);
  Rect frame;
  if (PictureFrame(thePic, &frame)) DrawPicture(thePic, &frame);
  BitMapToRegion(region, GetPortBitMapForCopyBits(GetWindowPort(window)));
  QDSwapPort(saved, nullptr);
  DisposeWindow(window);
  return region;
}

RgnHandle CIconToRgn(CIconHandle theIcon) {
  RgnHandle region = NewRgn();
  if (!region) return nullptr;
  if (!theIcon || !*theIcon ||
      GetHandleSize(reinterpret_cast<Handle>(theIcon)) < Size(sizeof(CIcon)))
    return region;
  Rect iconRect = (*theIcon)->iconPMap.bounds;

  GWorldSaver saver;
  GWorldPtr world = nullptr;
  if (NewGWorld(&world, 1, &iconRect, nullptr, nullptr, 0) != noErr || !world) return region;
  // A new one-bit world is white: every bit clear, as the icon expects.
  SetGWorld(world, nullptr);
  ColorSearchUPP filter = NewColorSearchUPP(AssGjksLsssaI);
  AddSearch(filter);
  PlotCIcon(&iconRect, theIcon);
  DelSearch(filter);
  BitMapToRegion(region, GetPortBitMapForCopyBits(world));
  DisposeGWorld(world);
  DisposeColorSearchUPP(filter);
  return region;
}

RgnHandle IconToRgn(Handle theIcon) {
  constexpr Size kIconBytes = 128;
  RgnHandle region = NewRgn();
  if (!region) return nullptr;
  if (!theIcon || !*theIcon || GetHandleSize(theIcon) < kIconBytes) return region;
  const SInt8 state = HGetState(theIcon);
  HLock(theIcon);
  BitMap bits{*theIcon, 4, Rect{0, 0, 32, 32}};
  BitMapToRegion(region, &bits);
  HSetState(theIcon, state);
  return region;
}

void StupidHeadColorMoronThing(const Rect* theRect) {
  const SInt16 width = SInt16(theRect->right - theRect->left);
  const SInt16 height = SInt16(theRect->bottom - theRect->top);
  if (width <= 0 || height <= 0) return;
  for (SInt16 row = 0; row < height; ++row) {
    for (SInt16 column = 0; column < width; ++column) {
      const SInt16 h = SInt16(theRect->left + column);
      const SInt16 v = SInt16(theRect->top + row);
      RGBColor pixel;
      GetCPixel(h, v, &pixel);
      SetCPixel(h, v, IsPureWhite(pixel) ? &kBlack : &kWhite);
    }
  }
}
