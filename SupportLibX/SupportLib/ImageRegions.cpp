#include "SupportLib/ImageRegions.h"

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

  // Down to one bit, white clear and black set, then the set bits.
  UpdateGWorld(&world, 1, &work, nullptr, nullptr, clipPix);
  BitMapToRegion(region, GetPortBitMapForCopyBits(world));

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
