/*
 * Checks CopyBits and its relatives between TestPort worlds. Depth changes pass each colour
 * through the destination device's search procedures. Scaling takes the nearest source pixel. The
 * file also covers the transfer modes for a 1-bit source, limits set by a mask region and the port
 * clip, overlapping copies, ScrollRect and CopyMask. The last test runs many seeded 32-bit row
 * copies and checks every pixel against the plain per-pixel rule.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "PixelPicture.h"
#include "toolbox/QDOffscreen.h"
#include "toolbox/QuickDraw.h"

namespace {

using qdtest::PictureIs;
using qdtest::TestPort;

const RGBColor kRed{0xFFFF, 0, 0};
const RGBColor kPaleYellow{0xFFFF, 0xFFFF, 0xCCCC};
const RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// Holds every colour NonWhiteToBlack is shown, as (red, green, blue); it is a set, so repeats
// count once.
std::set<std::tuple<int, int, int>> gSeen;

Boolean NonWhiteToBlack(RGBColor* rgb, long*) {
  gSeen.insert({rgb->red, rgb->green, rgb->blue});
  // Anything other than exact white becomes black before matching, and the procedure still
  // declines, so matching goes on with black.
  if (!(rgb->red == 0xFFFF && rgb->green == 0xFFFF && rgb->blue == 0xFFFF))
    *rgb = RGBColor{0, 0, 0};
  return false;
}

Boolean WhiteToBlack(RGBColor* rgb, long*) {
  if (rgb->red == 0xFFFF && rgb->green == 0xFFFF && rgb->blue == 0xFFFF) *rgb = RGBColor{0, 0, 0};
  return false;
}

TEST(CopyBitsTest, EightToOneBitShowsEveryColourToTheSearchProcedures) {
  TestPort source(4, 2, 8);
  SetCPixel(0, 0, &kRed);
  SetCPixel(1, 0, &kPaleYellow);
  const RGBColor black{0, 0, 0};
  SetCPixel(2, 1, &black);

  struct Case {
    const char* name;
    ColorSearchProcPtr proc;
    std::vector<std::string> expected;
  } cases[] = {
      {"non-white to black", NonWhiteToBlack, {"##..", "..#."}},
      {"white to black", WhiteToBlack, {"####", "####"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPort target(4, 2, 1);
    AddSearch(c.proc);
    gSeen.clear();
    const Rect all{0, 0, 2, 4};
    CopyBits(source.bits(), target.bits(), &all, &all, srcCopy, nullptr);
    // Source pixels left unset read as white, shown as '.'. With WhiteToBlack, red and pale yellow
    // pass unchanged yet still come out set, because at 1 bit only exact white stays white; white
    // itself is turned black, so every pixel is set.
    EXPECT_TRUE(PictureIs(target.world(), c.expected));
    if (c.proc == NonWhiteToBlack) {
      // Red, pale yellow and white must each have been offered to the procedure during the copy.
      EXPECT_EQ(gSeen.count({0xFFFF, 0, 0}), 1u);
      EXPECT_EQ(gSeen.count({0xFFFF, 0xFFFF, 0xCCCC}), 1u);
      EXPECT_EQ(gSeen.count({0xFFFF, 0xFFFF, 0xFFFF}), 1u);
    }
  }
}

TEST(CopyBitsTest, ScalesNearestNeighbourBothWays) {
  TestPort small(2, 2);
  qdtest::DrawPicture({"#.", ".#"});
  TestPort big(4, 4);
  const Rect two{0, 0, 2, 2}, four{0, 0, 4, 4};
  // Doubling the 2x2 diagonal turns each source pixel into a 2x2 block.
  CopyBits(small.bits(), big.bits(), &two, &four, srcCopy, nullptr);
  EXPECT_TRUE(PictureIs(big.world(), {"##..", "##..", "..##", "..##"}));

  TestPort back(2, 2);
  qdtest::DrawPicture({"..", ".."});
  // Halving takes one pixel from each block, which gives the diagonal back.
  CopyBits(big.bits(), back.bits(), &four, &two, srcCopy, nullptr);
  EXPECT_TRUE(PictureIs(back.world(), {"#.", ".#"}));
}

TEST(CopyBitsTest, OneBitSourceModesPaintForegroundAndBackground) {
  TestPort source(4, 1);
  qdtest::DrawPicture({"##.."});
  const RGBColor blue{0, 0, 0xFFFF};
  const qdtest::Legend legend = {{'r', kRed}, {'b', blue}};
  struct Case {
    short mode;
    std::string expected;
  } cases[] = {
      {srcCopy, "rrbb"},    {srcOr, "rr#."},    {srcXor, ".##."},    {srcBic, "bb#."},
      {notSrcCopy, "bbrr"}, {notSrcOr, "#.rr"}, {notSrcBic, "#.bb"}, {ditherCopy, "rrbb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    TestPort target(4, 1, 32);
    qdtest::DrawPicture({"#.#."});
    RGBForeColor(&kRed);
    RGBBackColor(&blue);
    const Rect all{0, 0, 1, 4};
    // A set source bit stands for the foreground (red) and a clear bit for the background (blue);
    // the target starts as "#.#.". srcOr paints red only under set bits, leaving "#." in columns 2
    // and 3. srcBic paints blue there instead. srcXor inverts the target under set bits, so "#."
    // becomes ".#". The not modes swap the roles of set and clear bits.
    CopyBits(source.bits(), target.bits(), &all, &all, c.mode, nullptr);
    EXPECT_TRUE(PictureIs(target.world(), {c.expected}, legend));
  }
}

TEST(CopyBitsTest, MaskRegionAndPortClipLimitTheCopy) {
  TestPort source(4, 4);
  qdtest::DrawPicture({"####", "####", "####", "####"});
  TestPort target(4, 4);
  RgnHandle mask = NewRgn();
  SetRectRgn(mask, 1, 0, 3, 4);  // columns 1 and 2
  const Rect rows{1, 0, 3, 4};   // rows 1 and 2 of the current port (the target)
  ClipRect(&rows);
  const Rect all{0, 0, 4, 4};
  // Only pixels inside both the mask (columns 1 and 2) and the target's clip (rows 1 and 2)
  // change, which leaves the 2x2 centre.
  CopyBits(source.bits(), target.bits(), &all, &all, srcCopy, mask);
  EXPECT_TRUE(PictureIs(target.world(), {"....", ".##.", ".##.", "...."}));
  DisposeRgn(mask);
}

TEST(CopyBitsTest, OverlappingCopyWithinOnePortReadsBeforeWriting) {
  TestPort port(3, 5, 32);
  const Rect topRow{0, 0, 1, 3};
  RGBForeColor(&kRed);
  PaintRect(&topRow);
  const Rect r{0, 0, 4, 3}, down{1, 0, 5, 3};
  const BitMap* bits = GetPortBitMapForCopyBits(port.world());
  // Rows 0 to 3 go to rows 1 to 4 of the same bitmap. If row 1 were written before it was read,
  // red would spread down all five rows; reading first leaves red in rows 0 and 1 only.
  CopyBits(bits, bits, &r, &down, srcCopy, nullptr);
  EXPECT_TRUE(PictureIs(port.world(), {"rrr", "rrr", "...", "...", "..."}, {{'r', kRed}}));
}

TEST(CopyBitsTest, ScrollRectMovesInsideTheRectangleAndErasesWhatIsLeft) {
  TestPort port(4, 6);
  qdtest::DrawPicture({"####", "#...", ".#..", "..#.", "...#", "####"});
  const Rect r{1, 0, 5, 4};  // rows 1 to 4
  RgnHandle update = NewRgn();
  // Each row in the rectangle moves down one, the rectangle's bottom row drops out, and the
  // vacated row 1 is erased and returned in the update region.
  ScrollRect(&r, 0, 1, update);
  EXPECT_TRUE(PictureIs(port.world(), {"####", "....", "#...", ".#..", "..#.", "####"}));
  RgnHandle expected = NewRgn();
  // SetRectRgn takes left, top, right and bottom, so this is row 1 across the full width.
  SetRectRgn(expected, 0, 1, 4, 2);
  EXPECT_TRUE(EqualRgn(update, expected));

  ScrollRect(&r, 0, 0, update);  // no move: nothing changes, nothing to update
  EXPECT_TRUE(EmptyRgn(update));
  // A shift of 9 is more than the rectangle's width of 4, so nothing remains and all of rows 1 to
  // 4 is erased.
  ScrollRect(&r, 9, 0, update);  // moved out entirely: all erased
  EXPECT_TRUE(PictureIs(port.world(), {"####", "....", "....", "....", "....", "####"}));
  DisposeRgn(update);
  DisposeRgn(expected);
}

TEST(CopyBitsTest, CopyMaskCopiesOnlyUnderSetMaskBits) {
  TestPort source(4, 1);
  qdtest::DrawPicture({"##.."});
  TestPort mask(4, 1);
  qdtest::DrawPicture({".##."});
  TestPort target(4, 1);
  qdtest::DrawPicture({"...#"});
  const Rect all{0, 0, 1, 4};
  // Only columns 1 and 2 lie under set mask bits: column 1 takes the source's black, column 2 its
  // white, and column 3 keeps the target's black.
  CopyMask(source.bits(), mask.bits(), target.bits(), &all, &all, &all);
  EXPECT_TRUE(PictureIs(target.world(), {".#.#"}));
}

}  // namespace

namespace {

// The pixel words of a 32-bit world, row by row.
std::vector<UInt32> WordsOf(GWorldPtr world, int width, int height) {
  // Each row starts row-bytes after the one before, and only its first width words are taken.
  PixMapHandle pixMap = GetGWorldPixMap(world);
  std::vector<UInt32> words;
  for (int y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const UInt32*>(GetPixBaseAddr(pixMap) + long(y) * GetPixRowBytes(pixMap));
    words.insert(words.end(), row, row + width);
  }
  return words;
}

// Whole rows between 32-bit worlds go over as one block; the oracle is the
// plain rule, pixel by pixel: the rows copied match their source, the rest
// stays, for many seeded sizes, places and clips.
TEST(CopyBitsTest, WholeRowCopiesMatchThePixelByPixelRule) {
  UInt32 seed = 12345;
  auto next = [&seed](UInt32 below) {
    // A linear congruential step with a fixed seed, so every run sees the same sizes and pixels;
    // the low eight bits are dropped before the modulo.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    // Widths run from 1 to 40 and heights from 2 to 31.
    const int width = 1 + int(next(40)), height = 2 + int(next(30));
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    GWorldPtr source = nullptr, target = nullptr;
    ASSERT_EQ(noErr, NewGWorld(&source, 32, &bounds, nullptr, nullptr, 0));
    ASSERT_EQ(noErr, NewGWorld(&target, 32, &bounds, nullptr, nullptr, 0));
    PixMapHandle sourceMap = GetGWorldPixMap(source);
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<UInt32*>(GetPixBaseAddr(sourceMap) +
                                            long(y) * GetPixRowBytes(sourceMap));
      for (int x = 0; x < width; ++x) row[x] = next(0x1000000);
    }
    const std::vector<UInt32> from = WordsOf(source, width, height);
    const std::vector<UInt32> before = WordsOf(target, width, height);
    // rows runs from 1 to height, and top and to each run from 0 to height minus rows, so both
    // bands fit inside the world.
    const int rows = 1 + int(next(UInt32(height)));
    const int top = int(next(UInt32(height - rows + 1))), to = int(next(UInt32(height - rows + 1)));
    const Rect srcRect{SInt16(top), 0, SInt16(top + rows), SInt16(width)};
    const Rect dstRect{SInt16(to), 0, SInt16(to + rows), SInt16(width)};
    // Some rounds clip the target to a band of columns.
    const bool clipped = next(3) == 0;
    // clipLeft runs from 0 to width minus 1; unclipped rounds use 0, so the clip covers the whole
    // width.
    const int clipLeft = clipped ? int(next(UInt32(width))) : 0;
    {
      CGrafPtr savedPort = nullptr;
      GDHandle savedDevice = nullptr;
      // ClipRect acts on the current port, so the target is made current for the copy and the
      // saved port and device are put back afterwards.
      GetGWorld(&savedPort, &savedDevice);
      SetGWorld(target, nullptr);
      const Rect clip{0, SInt16(clipLeft), SInt16(height), SInt16(width)};
      ClipRect(&clip);
      CopyBits(GetPortBitMapForCopyBits(source), GetPortBitMapForCopyBits(target), &srcRect,
               &dstRect, srcCopy, nullptr);
      SetGWorld(savedPort, savedDevice);
    }
    const std::vector<UInt32> after = WordsOf(target, width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool copied = y >= to && y < to + rows && x >= clipLeft;
        // A copied pixel in target row y comes from source row y minus to plus top: with top 3 and
        // to 1, row 1 takes source row 3. Only the low 24 bits of each word are compared.
        const UInt32 expected = copied ? (from[size_t(y - to + top) * width + x] & 0xFFFFFF)
                                       : before[size_t(y) * width + x];
        ASSERT_EQ(expected, after[size_t(y) * width + x] & 0xFFFFFF) << "at " << x << "," << y;
      }
    DisposeGWorld(source);
    DisposeGWorld(target);
  }
}

}  // namespace
