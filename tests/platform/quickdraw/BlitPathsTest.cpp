// The row-by-row copy of unscaled srcCopy blits against the plain copy that
// takes every pixel one by one, on many seeded random cases: depths, rects
// reaching past either surface, clips, and colour search procedures.

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "quickdraw/Blit.h"
#include "toolbox/QDOffscreen.h"

namespace {

Boolean DarkenReds(RGBColor* rgb, long*) {
  if (rgb->red > 0x8000) rgb->red = 0x4000;
  return false;
}

struct World {
  GWorldPtr world = nullptr;
  World(int depth, short width, short height) {
    const Rect bounds{0, 0, height, width};
    NewGWorld(&world, short(depth), &bounds, nullptr, nullptr, 0);
  }
  ~World() { DisposeGWorld(world); }
  qd::Surface Surface() const { return qd::SurfaceOf(GetGWorldPixMap(world)); }
  std::vector<UInt8> Bytes() const {
    const qd::Surface s = Surface();
    return std::vector<UInt8>(s.base, s.base + s.rowBytes * (s.bounds.bottom - s.bounds.top));
  }
  void Fill(std::mt19937& random, int depth) {
    const qd::Surface s = Surface();
    // Some differ from others in one channel only, and 32-bit pixels carry
    // stray top bytes, which must not count.
    const UInt32 colours[] = {0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x123456,
                              0xFFFFFE, 0x00FFFF, 0xFFFF00, 0x0000FF, 0xAB0000FF};
    // Runs of one value, as pictures have them: short in some worlds, long
    // in others.
    const unsigned runLength = 2 + random() % 15;
    for (int v = s.bounds.top; v < s.bounds.bottom; ++v)
      for (int h = s.bounds.left; h < s.bounds.right; ++h) {
        static UInt32 value = 0;
        if (random() % runLength == 0)
          value = depth == 32 ? colours[random() % std::size(colours)]
                              : UInt32(random() % (depth == 1 ? 2 : 256));
        s.Set(h, v, value);
      }
  }
};

TEST(BlitPathsTest, RowCopiesAgreeWithThePlainCopy) {
  const int depths[] = {1, 8, 32};
  for (unsigned seed = 0; seed < 1000; ++seed) {
    std::mt19937 random(seed);
    const int srcDepth = depths[random() % 3], dstDepth = depths[random() % 3];
    const short sw = short(1 + random() % 40), sh = short(1 + random() % 20);
    const short dw = short(1 + random() % 40), dh = short(1 + random() % 20);
    World src(srcDepth, sw, sh), fast(dstDepth, dw, dh), plain(dstDepth, dw, dh);
    ASSERT_TRUE(src.world && fast.world && plain.world);
    src.Fill(random, srcDepth);
    fast.Fill(random, dstDepth);
    const auto before = fast.Bytes();
    std::memcpy(plain.Surface().base, before.data(), before.size());

    const short w = short(1 + random() % 45), h = short(1 + random() % 25);
    const short sx = short(int(random() % 50) - 5), sy = short(int(random() % 30) - 5);
    const short dx = short(int(random() % 50) - 5), dy = short(int(random() % 30) - 5);
    qd::BlitRequest request;
    request.src = src.Surface();
    request.srcRect = Rect{sy, sx, short(sy + h), short(sx + w)};
    request.dstRect = Rect{dy, dx, short(dy + h), short(dx + w)};
    request.mode = srcCopy;
    const RGBColor fore{0x1111, 0x8888, 0x2222}, back{0xEEEE, 0xDDDD, 0x0000};
    if (random() % 2) {
      request.fore = fore;
      request.back = back;
    }
    const bool clipped = random() % 2;
    const qd::PixRegion clip(int(random() % 20), int(random() % 10), int(10 + random() % 30),
                             int(5 + random() % 20));
    const bool search = random() % 2;

    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    ColorSearchUPP filter = NewColorSearchUPP(DarkenReds);
    for (World* target : {&fast, &plain}) {
      SetGWorld(target->world, nullptr);
      if (search) AddSearch(filter);
      request.dst = target->Surface();
      request.plainOnly = target == &plain;
      qd::Blit(request, clipped ? &clip : nullptr);
      if (search) DelSearch(filter);
    }
    SetGWorld(savedPort, savedDevice);
    DisposeColorSearchUPP(filter);
    EXPECT_EQ(fast.Bytes(), plain.Bytes())
        << "seed " << seed << ": " << srcDepth << " to " << dstDepth << " bits"
        << (search ? ", searched" : "") << (clipped ? ", clipped" : "");
  }
}

Boolean LeaveColours(RGBColor*, long*) {
  return false;
}

// One pixel that differs from a run of grey in a single bit of one channel,
// at every place of the words a run is compared in, must end the run.
TEST(BlitPathsTest, RunsOfOneColourEndAtTheSmallestDifference) {
  constexpr UInt32 kGrey = 0x808080;
  const UInt32 differences[] = {0x010000, 0x000100, 0x000001};  // red, green, blue
  CGrafPtr savedPort;
  GDHandle savedDevice;
  GetGWorld(&savedPort, &savedDevice);
  ColorSearchUPP filter = NewColorSearchUPP(LeaveColours);
  for (short place = 0; place < 10; ++place)
    for (UInt32 difference : differences) {
      World src(32, 12, 1), dst(32, 12, 1);
      const qd::Surface in = src.Surface();
      for (short h = 0; h < 12; ++h) in.Set(h, 0, h == place + 1 ? kGrey ^ difference : kGrey);
      SetGWorld(dst.world, nullptr);
      AddSearch(filter);  // matching through a search: the row-by-row copy
      qd::BlitRequest request;
      request.src = in;
      request.dst = dst.Surface();
      request.srcRect = request.dstRect = Rect{0, 0, 1, 12};
      qd::Blit(request, nullptr);
      DelSearch(filter);
      for (short h = 0; h < 12; ++h)
        EXPECT_EQ(dst.Surface().Get(h, 0), h == place + 1 ? kGrey ^ difference : kGrey)
            << "place " << place << ", difference " << difference << ", pixel " << h;
    }
  SetGWorld(savedPort, savedDevice);
  DisposeColorSearchUPP(filter);
}

}  // namespace
