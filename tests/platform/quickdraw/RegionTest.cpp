/*
 * Checks region operations against a pixel-set model. Random unions of rectangles are combined,
 * offset and inset, then read back pixel by pixel with PtInRgn over a fixed window and compared
 * with the same operation done on sets, bounding box included. Further tests cover the rectangular
 * region header, clamping at the coordinate limit, BitMapToRegion on one-bit maps and on a pixel
 * map, OpenRgn and CloseRgn collecting frames, and NewRgn when an allocation fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <utility>

#include "PixelPicture.h"
#include "toolbox/MemoryTesting.h"
#include "toolbox/QuickDraw.h"

namespace {

// A region as a plain set of pixels, the model the regions are checked against.
using PixelSet = std::set<std::pair<int, int>>;  // (h, v)

// Random rectangles lie within 0 to 36, offsets add at most 5 and insets grow by at most 3, so
// every model pixel falls inside this window. Read sees nothing outside it.
constexpr int kLow = -16, kHigh = 48;  // the window every model lives in

// An empty rectangle gives an empty set, since neither loop runs.
PixelSet RectSet(const Rect& r) {
  PixelSet s;
  for (int v = r.top; v < r.bottom; ++v)
    for (int h = r.left; h < r.right; ++h) s.insert({h, v});
  return s;
}

PixelSet Read(RgnHandle rgn) {
  PixelSet s;
  for (int v = kLow; v < kHigh; ++v)
    for (int h = kLow; h < kHigh; ++h)
      if (PtInRgn(Point{SInt16(v), SInt16(h)}, rgn)) s.insert({h, v});
  return s;
}

Rect Bounds(const PixelSet& s) {
  // The bounds of an empty model are the zero rectangle, which is the box an empty region is
  // expected to report.
  if (s.empty()) return Rect{0, 0, 0, 0};
  // Starts inverted so that the first pixel sets every edge; right and bottom end one past the
  // last pixel.
  Rect r{32767, 32767, -32768, -32768};
  for (auto [h, v] : s) {
    r.left = SInt16(std::min<int>(r.left, h));
    r.right = SInt16(std::max<int>(r.right, h + 1));
    r.top = SInt16(std::min<int>(r.top, v));
    r.bottom = SInt16(std::max<int>(r.bottom, v + 1));
  }
  return r;
}

// Shrinks (positive) or grows (negative) by `d` along one axis.
PixelSet InsetAxis(const PixelSet& s, int d, bool horizontal) {
  if (d == 0) return s;
  PixelSet out;
  for (int v = kLow; v < kHigh; ++v)
    for (int h = kLow; h < kHigh; ++h) {
      bool all = true, any = false;
      // A pixel is tested against the 2|d|+1 pixels centred on it along the axis. Shrinking keeps
      // it only if all of them are set; growing adds it if any is set. For a row span h 0 to 4, d
      // = 1 keeps 1 to 3 and d = -1 gives -1 to 5.
      for (int k = -std::abs(d); k <= std::abs(d); ++k) {
        const bool in = s.count(horizontal ? std::make_pair(h + k, v) : std::make_pair(h, v + k));
        all = all && in;
        any = any || in;
      }
      if (d > 0 ? all : any) out.insert({h, v});
    }
  return out;
}

// Owns a region for one scope, so the region is disposed even when an assertion returns early.
struct Rgn {
  RgnHandle h = NewRgn();
  ~Rgn() { DisposeRgn(h); }
};

// Each case: two unions of random rectangles, one operation, and the result
// compared pixel for pixel (and by bounding box) with the model.
TEST(RegionTest, AlgebraMatchesAPixelSetModel) {
  // A fixed seed makes every round repeatable.
  std::mt19937 random(20240611);
  auto coordinate = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  auto randomRect = [&] {
    const int left = coordinate(0, 28), top = coordinate(0, 28);
    // Widths and heights of 0 are allowed, so some rectangles are empty and add nothing.
    return Rect{SInt16(top), SInt16(left), SInt16(top + coordinate(0, 8)),
                SInt16(left + coordinate(0, 8))};
  };
  auto randomRegion = [&](Rgn& rgn, PixelSet& model) {
    Rgn piece;
    // piece is reused: RectRgn replaces its contents on each pass before it is unioned into rgn.
    for (int i = 0, n = coordinate(1, 4); i < n; ++i) {
      const Rect r = randomRect();
      RectRgn(piece.h, &r);
      UnionRgn(rgn.h, piece.h, rgn.h);
      const PixelSet add = RectSet(r);
      model.insert(add.begin(), add.end());
    }
  };

  for (int round = 0; round < 60; ++round) {
    Rgn a, b, out;
    PixelSet ma, mb;
    randomRegion(a, ma);
    randomRegion(b, mb);
    // Checks the building step on its own before any operation depends on it.
    ASSERT_EQ(Read(a.h), ma);

    struct Op {
      const char* name;
      std::function<void()> run;
      std::function<PixelSet()> model;
    };
    const int dh = coordinate(-5, 5), dv = coordinate(-5, 5);
    const int ih = coordinate(-3, 3), iv = coordinate(-3, 3);
    // out is shared by every op and each run rewrites it. Offset and inset copy a first, because a
    // is read again by the later ops and by the checks after the loop.
    const std::vector<Op> ops = {
        {"union", [&] { UnionRgn(a.h, b.h, out.h); },
         [&] {
           PixelSet s = ma;
           s.insert(mb.begin(), mb.end());
           return s;
         }},
        {"sect", [&] { SectRgn(a.h, b.h, out.h); },
         [&] {
           PixelSet s;
           for (auto p : ma)
             if (mb.count(p)) s.insert(p);
           return s;
         }},
        {"diff", [&] { DiffRgn(a.h, b.h, out.h); },
         [&] {
           PixelSet s;
           for (auto p : ma)
             if (!mb.count(p)) s.insert(p);
           return s;
         }},
        {"xor", [&] { XorRgn(a.h, b.h, out.h); },
         [&] {
           PixelSet s;
           for (auto p : ma)
             if (!mb.count(p)) s.insert(p);
           for (auto p : mb)
             if (!ma.count(p)) s.insert(p);
           return s;
         }},
        {"offset",
         [&] {
           CopyRgn(a.h, out.h);
           OffsetRgn(out.h, SInt16(dh), SInt16(dv));
         },
         [&] {
           PixelSet s;
           for (auto [h, v] : ma) s.insert({h + dh, v + dv});
           return s;
         }},
        {"inset",
         [&] {
           CopyRgn(a.h, out.h);
           InsetRgn(out.h, SInt16(ih), SInt16(iv));
         },
         [&] { return InsetAxis(InsetAxis(ma, ih, true), iv, false); }},
    };
    for (const Op& op : ops) {
      SCOPED_TRACE(testing::Message() << "round " << round << " " << op.name << " offset " << dh
                                      << "," << dv << " inset " << ih << "," << iv);
      op.run();
      const PixelSet expected = op.model();
      ASSERT_EQ(Read(out.h), expected);
      // The bounding box must be exactly the model's extent, or the zero rectangle when the model
      // is empty.
      const Rect bounds = Bounds(expected), got = (*out.h)->rgnBBox;
      EXPECT_TRUE(EqualRect(&got, &bounds));
      EXPECT_EQ(EmptyRgn(out.h), expected.empty());
    }

    // RectInRgn: true when the rectangle shares a pixel with the region.
    for (int i = 0; i < 10; ++i) {
      const Rect r = randomRect();
      bool shares = false;
      // An empty rectangle shares nothing, so it must give false.
      for (auto p : RectSet(r)) shares = shares || ma.count(p);
      EXPECT_EQ(RectInRgn(&r, a.h), shares);
    }

    // EqualRgn: the same pixels built another way are equal; one more is not.
    Rgn rebuilt, pixel;
    for (auto [h, v] : ma) {
      SetRectRgn(pixel.h, SInt16(h), SInt16(v), SInt16(h + 1), SInt16(v + 1));
      UnionRgn(rebuilt.h, pixel.h, rebuilt.h);
    }
    // Built one pixel at a time, in another order, the region must still compare equal, so
    // equality depends on the pixels alone.
    EXPECT_TRUE(EqualRgn(rebuilt.h, a.h));
    // randomRect never goes below 0, so this pixel is never in ma and must make the regions
    // differ.
    SetRectRgn(pixel.h, -5, -5, -4, -4);
    UnionRgn(rebuilt.h, pixel.h, rebuilt.h);
    EXPECT_FALSE(EqualRgn(rebuilt.h, a.h));
  }
}

TEST(RegionTest, RectangularRegionsKeepTheirHeader) {
  Rgn r;
  SetRectRgn(r.h, 3, 4, 10, 9);
  // A rectangular region is the bare header: a 2-byte size and the 8-byte bounding box.
  EXPECT_EQ((*r.h)->rgnSize, 10);
  EXPECT_TRUE(IsRegionRectangular(r.h));
  // The width is 7, and taking 4 from each side leaves nothing.
  InsetRgn(r.h, 4, 0);  // wider inset than half the width: nothing left
  EXPECT_TRUE(EmptyRgn(r.h));
  const Rect empty{0, 0, 0, 0}, bbox = (*r.h)->rgnBBox;
  EXPECT_TRUE(EqualRect(&bbox, &empty));
  SetRectRgn(r.h, 30000, 30000, 32000, 32000);
  // The right edge would reach 34000, past the 16-bit range, so it stops at 32767 while the left
  // edge moves to 32000.
  OffsetRgn(r.h, 2000, 0);  // pushed past the plane's edge
  Rect bounds;
  GetRegionBounds(r.h, &bounds);
  EXPECT_EQ(bounds.left, 32000);
  EXPECT_EQ(bounds.right, 32767);
}

TEST(RegionTest, BitMapToRegionOfAThirtyTwoSquareIcon) {
  struct Case {
    const char* name;
    UInt8 first;
    UInt8 rest;
    Rect expected;  // the region is this rectangle (or empty)
  } cases[] = {
      {"empty", 0x00, 0x00, {0, 0, 0, 0}},
      {"full", 0xFF, 0xFF, {0, 0, 32, 32}},
      {"corner pixel", 0x80, 0x00, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 32 rows of 4 bytes. first sets only the leading byte, so 0x80 is the single top-left pixel;
    // BitMap's fields are base address, rowBytes and bounds.
    UInt8 icon[128];
    std::fill(std::begin(icon), std::end(icon), c.rest);
    icon[0] = c.first;
    BitMap bits{reinterpret_cast<Ptr>(icon), 4, {0, 0, 32, 32}};
    Rgn rgn, expected;
    RectRgn(expected.h, &c.expected);
    EXPECT_EQ(BitMapToRegion(rgn.h, &bits), noErr);
    EXPECT_TRUE(EqualRgn(rgn.h, expected.h));
  }
}

// The plain reading of a one-bit map, pixel by pixel, against the region
// built from it: bounds at odd places, widths off word and byte edges,
// padding bytes full of stray bits, and sparse, even and dense pixels.
TEST(RegionTest, BitMapToRegionMatchesEveryPixelOfRandomBitMaps) {
  std::mt19937 random(1234);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const int width = 1 + int(random() % 200);
    const int height = 1 + int(random() % 6);
    const short left = short(int(random() % 81) - 40), top = short(int(random() % 21) - 10);
    // The bytes the width needs, rounded up to even, plus 0, 2 or 4 padding bytes: width 9 needs 2
    // bytes and so gets 2, 4 or 6.
    const short rowBytes = short((((width + 7) / 8 + 1) & ~1) + 2 * int(random() % 3));
    const unsigned density = random() % 3;  // 0: sparse, 1: even, 2: dense
    std::vector<UInt8> data(size_t(rowBytes) * size_t(height));
    for (UInt8& byte : data) {
      byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const unsigned roll = random() % 16;
        // Out of 16 rolls a bit is set on 1 roll for sparse maps, 8 for even maps and 15 for dense
        // maps. Padding bytes are filled too, so stray bits there must not reach the region.
        const bool set = density == 0 ? roll == 0 : density == 1 ? roll < 8 : roll != 0;
        byte = UInt8((byte << 1) | (set ? 1 : 0));
      }
    }
    const Rect bounds{top, left, short(top + height), short(left + width)};
    BitMap bits{reinterpret_cast<Ptr>(data.data()), rowBytes, bounds};
    Rgn rgn;
    ASSERT_EQ(BitMapToRegion(rgn.h, &bits), noErr);
    Rect extent;
    GetRegionBounds(rgn.h, &extent);
    if (!EmptyRgn(rgn.h)) {
      Rect both;
      // A non-empty region must lie wholly inside the bitmap's bounds.
      EXPECT_TRUE(SectRect(&extent, &bounds, &both) && EqualRect(&both, &extent));
    }
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Bits are read high bit first: pixel x is bit 7 - x % 8 of byte x / 8 in its row.
        const bool set = (data[size_t(y) * size_t(rowBytes) + size_t(x / 8)] >> (7 - x % 8)) & 1;
        ASSERT_EQ(PtInRgn(Point{short(top + y), short(left + x)}, rgn.h), set) << x << "," << y;
      }
  }
}

TEST(RegionTest, BitMapToRegionOfAPixMapCountsNonWhitePixelsInItsBounds) {
  const Rect bounds{10, 20, 14, 28};
  GWorldPtr world = nullptr;
  // An 8-bit offscreen world whose bounds start at (h 20, v 10), so the region must come out in
  // those coordinates.
  ASSERT_EQ(NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0), noErr);
  CGrafPtr saved;
  GDHandle savedDevice;
  // The current world is saved and restored around the painting, so later drawing goes where it
  // went before.
  GetGWorld(&saved, &savedDevice);
  SetGWorld(world, nullptr);
  const RGBColor green{0, 0x8000, 0};
  RGBForeColor(&green);
  const Rect spot{11, 22, 13, 25};
  PaintRect(&spot);
  SetGWorld(saved, savedDevice);

  Rgn rgn, expected;
  RectRgn(expected.h, &spot);
  // Only the painted green pixels are non-white, so the region is exactly the spot.
  EXPECT_EQ(BitMapToRegion(rgn.h, GetPortBitMapForCopyBits(world)), noErr);
  EXPECT_TRUE(EqualRgn(rgn.h, expected.h));
  // A null region is refused with paramErr.
  EXPECT_EQ(BitMapToRegion(nullptr, GetPortBitMapForCopyBits(world)), paramErr);
  DisposeGWorld(world);
}

TEST(RegionTest, OpenRgnCollectsFramesWithoutDrawing) {
  qdtest::TestPort port(8, 8);
  OpenRgn();
  const Rect outer{0, 0, 6, 6}, inner{2, 2, 4, 4};
  FrameRect(&outer);
  FrameRect(&inner);  // inside the first: toggles a hole
  PaintRect(&outer);  // the pen is hidden while the region is open
  Rgn result;
  CloseRgn(result.h);
  EXPECT_TRUE(qdtest::PictureIs(port.world(), std::vector<std::string>(8, "........")));
  EXPECT_TRUE(PtInRgn(Point{1, 1}, result.h));
  // (2, 2) lies in the hole made by the inner frame.
  EXPECT_FALSE(PtInRgn(Point{2, 2}, result.h));
  PaintRect(&inner);  // drawing is back on
  EXPECT_FALSE(EmptyRgn(result.h));
  // Each dump row is 8 characters and a newline, so offset 18 starts row 2, where the inner
  // rectangle paints columns 2 and 3.
  EXPECT_EQ(qdtest::DumpPicture(port.world()).substr(9 * 2, 8), "..##....");
}

TEST(RegionTest, NewRgnIsNullWhenMemoryIsShort) {
  MemoryFailureReset reset;
  FailNextAllocations(1);
  // Only the one failed allocation is affected, so the next NewRgn gets memory.
  EXPECT_EQ(NewRgn(), nullptr);
  RgnHandle rgn = NewRgn();
  EXPECT_NE(rgn, nullptr);
  DisposeRgn(rgn);
}

}  // namespace
