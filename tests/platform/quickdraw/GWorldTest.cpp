/*
 * Checks offscreen worlds and screen devices. It covers NewGWorld's argument checks and its
 * cleanup when an allocation fails, and UpdateGWorld changing depth or bounds while the world
 * keeps its address. It also builds a region from a filtered 8-bit world, shows how SetGWorld and
 * DisposeGWorld move the current port and device, resizes window ports and walks the screen device
 * list. Results are read through pixel map depth, port bounds and PictureIs.
 */
#include <gtest/gtest.h>

#include "PixelPicture.h"
#include "toolbox/MemoryTesting.h"
#include "toolbox/QuickDraw.h"

namespace {

using qdtest::PictureIs;
using qdtest::TestPort;

TEST(GWorldTest, NewGWorldChecksItsArguments) {
  const Rect good{0, 0, 4, 4}, empty{0, 0, 0, 4};
  struct Case {
    const char* name;
    short depth;
    const Rect* bounds;
    QDErr expected;
    short depthMade;
  } cases[] = {
      {"one bit", 1, &good, noErr, 1},
      {"eight bits", 8, &good, noErr, 8},
      {"main device depth", 0, &good, noErr, 32},
      {"no bounds", 8, nullptr, paramErr, 0},
      {"empty bounds", 8, &empty, paramErr, 0},
      {"unsupported depth", 4, &good, cDepthErr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pointer starts non-null, so a failing call can be seen to clear it.
    GWorldPtr world = reinterpret_cast<GWorldPtr>(1);
    EXPECT_EQ(NewGWorld(&world, c.depth, c.bounds, nullptr, nullptr, 0), c.expected);
    if (c.expected != noErr) {
      EXPECT_EQ(world, nullptr);
      continue;
    }
    // Depth 0 asks for the main device's depth, which the table expects to be 32.
    EXPECT_EQ(GetPixDepth(GetGWorldPixMap(world)), c.depthMade);
    Rect port;
    GetPortBounds(world, &port);
    EXPECT_TRUE(EqualRect(&port, &good));
    DisposeGWorld(world);
  }
}

// Budgets that run out at each of NewGWorld's allocations in turn.
TEST(GWorldTest, NewGWorldFailsCleanlyWhenMemoryIsShort) {
  MemoryFailureReset reset;
  const Rect bounds{0, 0, 50, 50};
  bool failed = false, succeeded = false;
  // The budget rises 40 bytes each round above what is already live, up to 6000 extra, and stops
  // at the first success, so each allocation inside NewGWorld gets its turn to fail.
  for (Size extra = 0; extra <= 6000 && !succeeded; extra += 40) {
    SCOPED_TRACE(testing::Message() << "budget " << extra << " bytes");
    const long blocks = LiveMemoryBlocks();
    SetMemoryBudget(LiveMemoryBytes() + extra);
    GWorldPtr world = nullptr;
    const QDErr err = NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0);
    ResetMemoryFailures();
    if (err == noErr) {
      succeeded = true;
      DisposeGWorld(world);
    } else {
      failed = true;
      EXPECT_EQ(err, memFullErr);
      EXPECT_EQ(world, nullptr);
    }
    // After a failure and after a disposed success alike, the count of live blocks must be back
    // where it was.
    EXPECT_EQ(LiveMemoryBlocks(), blocks) << "nothing left behind";
  }
  // Both must have happened: a budget of 0 extra is too little for the 50x50 world and 6000 is
  // enough.
  EXPECT_TRUE(failed);
  EXPECT_TRUE(succeeded);
}

TEST(GWorldTest, UpdateGWorldFromEightToOneBitCarriesTheImageOver) {
  TestPort port(4, 2, 8);
  const RGBColor red{0xFFFF, 0, 0}, paleYellow{0xFFFF, 0xFFFF, 0xCCCC}, black{0, 0, 0};
  SetCPixel(0, 0, &red);
  SetCPixel(1, 0, &paleYellow);
  SetCPixel(3, 1, &black);
  GWorldPtr before = port.world();
  // worldSlot hands over the address of the port's world pointer, which UpdateGWorld receives to
  // update.
  const GWorldFlags result = UpdateGWorld(port.worldSlot(), 1, nullptr, nullptr, nullptr, clipPix);
  EXPECT_EQ(result & gwFlagErr, 0u);
  EXPECT_NE(result & reallocPix, 0u);
  EXPECT_NE(result & newDepth, 0u);
  EXPECT_EQ(port.world(), before) << "the world keeps its address";
  EXPECT_EQ(GetPixDepth(GetGWorldPixMap(port.world())), 1);
  // Red and pale yellow come out set, because at 1 bit only exact white stays white.
  EXPECT_TRUE(PictureIs(port.world(), {"##..", "...#"}));
}

TEST(GWorldTest, UpdateGWorldBoundsClipOrStretchOrStartWhite) {
  struct Case {
    const char* name;
    GWorldFlags flags;
    std::vector<std::string> expected;
  } cases[] = {
      {"clip", clipPix, {"#.##", ".#..", "....", "...."}},
      {"stretch", stretchPix, {"##..", "##..", "..##", "..##"}},
      {"neither", 0, {"....", "....", "....", "...."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPort port(2, 2, 1);
    qdtest::DrawPicture({"#.", ".#"});
    const Rect bigger{0, 0, 4, 4};
    // The world grows from 2x2 to 4x4. clipPix keeps the old pixels at the top left with white
    // around them, stretchPix scales the diagonal up into 2x2 blocks, and neither flag starts all
    // white.
    UpdateGWorld(port.worldSlot(), 0, &bigger, nullptr, nullptr, c.flags);
    if (c.flags == clipPix) {
      // Row 0, columns 2 and 3: outside the old 2x2 bounds.
      const Rect strip{0, 2, 1, 4};
      PaintRect(&strip);  // the new area is drawable
    }
    EXPECT_TRUE(PictureIs(port.world(), c.expected));
    Rect bounds;
    GetPortBounds(port.world(), &bounds);
    EXPECT_TRUE(EqualRect(&bounds, &bigger));
  }
  TestPort port(2, 2, 1);
  // The same depth with no new bounds and no flags reports no change as 0.
  EXPECT_EQ(UpdateGWorld(port.worldSlot(), 1, nullptr, nullptr, nullptr, 0), 0u) << "no change";
  GWorldPtr none = nullptr;
  // A null world gives gwFlagErr alone.
  EXPECT_EQ(UpdateGWorld(&none, 1, nullptr, nullptr, nullptr, 0), GWorldFlags(gwFlagErr));
}

// Regions from pictures are made this way: an 8-bit world painted black, a
// filter on its device while drawing, then one bit and BitMapToRegion.
TEST(GWorldTest, RegionFromAnEightBitWorldThroughAFilterAndOneBit) {
  // The world's bounds run from -5 to 15, so local coordinates include negatives; the hole covers
  // 0 to 10.
  const Rect work{-5, -5, 15, 15}, hole{0, 0, 10, 10};
  GWorldPtr world = nullptr;
  ASSERT_EQ(NewGWorld(&world, 8, &work, nullptr, nullptr, 0), noErr);
  CGrafPtr savedPort;
  GDHandle savedDevice;
  GetGWorld(&savedPort, &savedDevice);
  SetGWorld(world, nullptr);
  EXPECT_TRUE(LockPixels(GetGWorldPixMap(world)));
  const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF}, almost{0xFFFF, 0xFFFF, 0xFFFE};
  RGBForeColor(&black);
  PaintRect(&work);
  // The filter goes on after the black background. White still paints as white, but the
  // almost-white pixel becomes black, which at 8 bits without the filter would round to white.
  AddSearch(qdtest::NonWhiteToBlack);
  RGBForeColor(&white);
  PaintRect(&hole);
  SetCPixel(2, 2, &almost);  // all but white: artwork
  // The world goes to 1 bit while the filter is still installed, and its black pixels become set
  // bits.
  EXPECT_EQ(UpdateGWorld(&world, 1, &work, nullptr, nullptr, clipPix) & gwFlagErr, 0u);
  RgnHandle region = NewRgn();
  EXPECT_EQ(BitMapToRegion(region, GetPortBitMapForCopyBits(world)), noErr);
  DelSearch(qdtest::NonWhiteToBlack);
  SetGWorld(savedPort, savedDevice);
  DisposeGWorld(world);

  RgnHandle expected = NewRgn(), cut = NewRgn();
  RectRgn(expected, &work);
  RectRgn(cut, &hole);
  // expected is the work area minus the hole, plus the single pixel at (2,2).
  DiffRgn(expected, cut, expected);
  SetRectRgn(cut, 2, 2, 3, 3);
  UnionRgn(expected, cut, expected);
  EXPECT_TRUE(EqualRgn(region, expected));
  DisposeRgn(region);
  DisposeRgn(expected);
  DisposeRgn(cut);
}

TEST(GWorldTest, SetGWorldMakesTheWorldsDeviceCurrentAndDisposeForgetsIt) {
  CGrafPtr savedPort;
  GDHandle savedDevice;
  GetGWorld(&savedPort, &savedDevice);
  GWorldPtr world = nullptr;
  const Rect bounds{0, 0, 2, 2};
  ASSERT_EQ(NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0), noErr);
  SetGWorld(world, nullptr);
  CGrafPtr port;
  GDHandle device;
  GetGWorld(&port, &device);
  // SetGWorld with a null device makes the world's own device current, and that device is not the
  // main one.
  EXPECT_EQ(port, world);
  EXPECT_EQ(device, GetGWorldDevice(world));
  EXPECT_NE(device, GetMainDevice());
  DisposeGWorld(world);
  GetGWorld(&port, &device);
  // Disposing the current world leaves no current port and makes the main device current.
  EXPECT_EQ(port, nullptr);
  EXPECT_EQ(device, GetMainDevice());
  PaintRect(&bounds);  // no current port: nothing happens
  SetGWorld(savedPort, savedDevice);
}

TEST(GWorldTest, WindowPortsResizeKeepingNothing) {
  CGrafPtr port = QDNewWindowPort(3, 2);
  ASSERT_NE(port, nullptr);
  // Window ports are made at 32 bits.
  EXPECT_EQ(GetPixDepth(GetPortPixMap(port)), 32);
  CGrafPtr saved;
  QDSwapPort(port, &saved);
  const Rect all{0, 0, 2, 3};
  PaintRect(&all);
  EXPECT_EQ(QDResizeWindowPort(port, 5, 1), noErr);
  // Nothing painted survives the resize; the new 5x1 port reads white.
  EXPECT_TRUE(PictureIs(port, {"....."}));
  Rect bounds;
  GetPortBounds(port, &bounds);
  EXPECT_EQ(bounds.right, 5);
  EXPECT_EQ(bounds.bottom, 1);
  // A zero width is refused, both here and at creation.
  EXPECT_EQ(QDResizeWindowPort(port, 0, 4), paramErr);
  EXPECT_EQ(QDResizeWindowPort(port, 5000, 4), paramErr) << "wider than a pixel map row allows";
  QDSwapPort(saved, nullptr);
  QDDisposeWindowPort(port);
  EXPECT_EQ(QDNewWindowPort(0, 10), nullptr);
}

TEST(GWorldTest, DevicesListTheScreensMainFirst) {
  GDHandle main = GetMainDevice();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(GetDeviceList(), main);
  // The main device carries all three screen attributes.
  for (short attribute : {mainScreen, screenDevice, screenActive})
    EXPECT_TRUE(TestDeviceAttribute(main, attribute)) << attribute;
  const Rect defaultScreen{0, 0, 768, 1024};
  // Before QDSetScreens, the only screen is 1024 wide and 768 high.
  EXPECT_TRUE(EqualRect(&(*main)->gdRect, &defaultScreen));
  EXPECT_EQ(GetNextDevice(main), nullptr);

  const Rect screens[] = {{0, 0, 1080, 1920}, {0, 1920, 1024, 3200}};
  // Two screens side by side: 1920x1080 at the origin, and 1280x1024 starting at x 1920.
  QDSetScreens(screens, 2);
  EXPECT_EQ(GetMainDevice(), main) << "devices handed out stay valid";
  GDHandle second = GetNextDevice(main);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(TestDeviceAttribute(second, mainScreen));
  EXPECT_TRUE(TestDeviceAttribute(second, screenDevice));
  const Rect right{100, 2000, 200, 2100}, nowhere{0, -500, 10, -400}, both{0, 0, 10, 3000};
  // right lies wholly on the second screen; nowhere lies left of both screens and so gets no
  // device.
  EXPECT_EQ(GetMaxDevice(&right), second);
  EXPECT_EQ(GetMaxDevice(&nowhere), nullptr);
  EXPECT_EQ(GetMaxDevice(&both), main) << "the first of equally deep screens";
  // The single default screen is restored, so the device list holds the main device alone again.
  QDSetScreens(&defaultScreen, 1);
  EXPECT_EQ(GetNextDevice(main), nullptr);
}

}  // namespace
