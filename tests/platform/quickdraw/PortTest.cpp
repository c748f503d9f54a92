/*
 * Checks port state: SetOrigin changes local coordinates without moving pixels, QDSwapPort and
 * GetPort exchange the current port, SetClip and GetClip keep copies of a region, and grafProcs
 * route one port's drawing calls through caller routines. The swap test expects the port made
 * later to be the current one, and later tests draw through that port.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PixelPicture.h"
#include "toolbox/QuickDraw.h"

namespace {

using qdtest::PictureIs;
using qdtest::TestPort;

TEST(PortTest, SetOriginMovesLocalCoordinatesNotPixels) {
  TestPort port(4, 3);
  // The origin arguments are horizontal then vertical, so the port's top-left becomes h 10, v 20.
  SetOrigin(10, 20);
  Rect bounds;
  GetPortBounds(port.world(), &bounds);
  EXPECT_EQ(bounds.left, 10);
  EXPECT_EQ(bounds.top, 20);
  // Rect is top, left, bottom, right: local (h 11, v 21) less the origin (10, 20) is pixel (1, 1).
  const Rect pixel{21, 11, 22, 12};  // the second pixel of the second row
  PaintRect(&pixel);
  EXPECT_TRUE(PictureIs(port.world(), {"....", ".#..", "...."}));
  // Point is vertical then horizontal.
  Point pt{21, 11};
  LocalToGlobal(&pt);
  EXPECT_EQ(pt.h, 1);
  EXPECT_EQ(pt.v, 1);
  GlobalToLocal(&pt);
  EXPECT_EQ(pt.h, 11);
  EXPECT_EQ(pt.v, 21);
}

TEST(PortTest, SwapAndClipAccessorsCopyRatherThanShare) {
  TestPort a(2, 2), b(2, 2);
  CGrafPtr old = nullptr;
  EXPECT_TRUE(QDSwapPort(a.world(), &old));
  // b was made last, so it was the current port before the swap.
  EXPECT_EQ(old, b.world());
  GrafPtr current;
  GetPort(&current);
  EXPECT_EQ(current, a.world());

  RgnHandle rgn = NewRgn();
  SetRectRgn(rgn, 0, 0, 1, 1);
  SetClip(rgn);
  SetEmptyRgn(rgn);  // the port keeps its own copy
  const Rect all{0, 0, 2, 2};
  PaintRect(&all);
  // Only pixel (0, 0) is painted, so the clip still holds the 1 by 1 region set before rgn was
  // emptied.
  EXPECT_TRUE(PictureIs(a.world(), {"#.", ".."}));
  GetClip(rgn);
  Rect bounds;
  GetRegionBounds(rgn, &bounds);
  EXPECT_EQ(bounds.right, 1);
  DisposeRgn(rgn);
  // Puts b back as the current port, as it was before the swap.
  SetPort(b.world());
}

// These two record the calls that reach the replacement routines installed below.
std::vector<GrafVerb> gRectVerbs;
int gBitsCalls = 0;

void CountRect(GrafVerb verb, const Rect*) {
  gRectVerbs.push_back(verb);
}
void CountBits(const BitMap*, const Rect*, const Rect*, short, RgnHandle) {
  ++gBitsCalls;
}

TEST(PortTest, GrafProcsTakeOverTheirCallsOnTheirPortOnly) {
  TestPort other(2, 2);
  TestPort port(2, 2);
  CQDProcs procs;
  SetStdCProcs(&procs);
  procs.rectProc = CountRect;
  procs.bitsProc = CountBits;
  SetPortGrafProcs(port.world(), &procs);
  // The port holds the caller's record itself, so procs must outlive its use.
  EXPECT_EQ(GetPortGrafProcs(port.world()), &procs);
  gRectVerbs.clear();
  gBitsCalls = 0;

  const Rect all{0, 0, 2, 2};
  Pattern black;
  PaintRect(&all);
  FrameRect(&all);
  FillRect(&all, GetQDGlobalsBlack(&black));
  // Each rectangle call reaches rectProc with its verb. CountRect draws nothing, so the picture
  // stays white until the oval.
  EXPECT_EQ(gRectVerbs,
            (std::vector<GrafVerb>{kQDGrafVerbPaint, kQDGrafVerbFrame, kQDGrafVerbFill}));
  PaintOval(&all);  // a null slot: the standard routine draws
  EXPECT_TRUE(PictureIs(port.world(), {"##", "##"}));

  CopyBits(other.bits(), port.bits(), &all, &all, srcCopy, nullptr);
  CopyBits(port.bits(), other.bits(), &all, &all, srcCopy, nullptr);  // not into the port
  // Only the copy whose destination is port's bitmap goes through bitsProc. The other copy runs
  // the standard routine and carries the oval into other.
  EXPECT_EQ(gBitsCalls, 1);
  EXPECT_TRUE(PictureIs(other.world(), {"##", "##"}));
  // procs is destroyed before port, so the port drops it first.
  SetPortGrafProcs(port.world(), nullptr);
}

}  // namespace
