#pragma once
// Pixel pictures for QuickDraw tests: a small off-screen port made current
// for the test's length, and dumps of a port's pixels as ASCII rows ('.'
// white, '#' black, legend characters for other colours) that compare with an
// expected picture and show both side by side when they differ.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "toolbox/QuickDraw.h"

namespace qdtest {

// An off-screen world over (0, 0, height, width) at `depth`, current (port and
// device) until destruction, when the previous port and device come back.
class TestPort {
 public:
  TestPort(int width, int height, int depth = 1);
  ~TestPort();
  TestPort(const TestPort&) = delete;
  TestPort& operator=(const TestPort&) = delete;

  GWorldPtr world() const { return mWorld; }
  GWorldPtr* worldSlot() { return &mWorld; }
  const BitMap* bits() const { return GetPortBitMapForCopyBits(mWorld); }

 private:
  GWorldPtr mWorld = nullptr;
  CGrafPtr mSavedPort = nullptr;
  GDHandle mSavedDevice = nullptr;
};

// A character standing for an exact colour in a dump.
using Legend = std::vector<std::pair<char, RGBColor>>;

// The port's pixels, one row per line ('\n' after each): '.' pure white, '#'
// pure black, a legend character for its colour, '?' for any other colour.
std::string DumpPicture(CGrafPtr port, const Legend& legend = {});

// Compares the port's pixels with `rows`; on failure the message shows the
// expected and actual pictures side by side, differing rows marked.
::testing::AssertionResult PictureIs(CGrafPtr port, std::initializer_list<std::string> rows,
                                     const Legend& legend = {});
::testing::AssertionResult PictureIs(CGrafPtr port, const std::vector<std::string>& rows,
                                     const Legend& legend = {});

// A colour search procedure that turns every colour but pure white black and
// lets matching go on (the filter the region makers install).
Boolean NonWhiteToBlack(RGBColor* rgb, long* position);

// Paints the pixels marked '#' in `rows` black, the others white, with the
// top-left character at (0, 0) of the current port.
void DrawPicture(const std::vector<std::string>& rows);

}  // namespace qdtest
