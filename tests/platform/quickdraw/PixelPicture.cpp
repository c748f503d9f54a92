/*
 * Implements the pixel-picture helpers. TestPort saves the current port and device, makes a new
 * GWorld current, and on destruction restores them before disposing the world. DumpPicture reads
 * each pixel with the port swapped in. PictureIs renders the expected rows the same way and, on a
 * mismatch, builds a side-by-side message.
 */
#include "PixelPicture.h"

#include <algorithm>
#include <sstream>

namespace qdtest {

TestPort::TestPort(int width, int height, int depth) {
  // Saved before SetGWorld so that the destructor can bring them back.
  GetGWorld(&mSavedPort, &mSavedDevice);
  const Rect bounds{0, 0, SInt16(height), SInt16(width)};
  const QDErr err = NewGWorld(&mWorld, SInt16(depth), &bounds, nullptr, nullptr, 0);
  EXPECT_EQ(err, noErr) << "test port " << width << "x" << height << "x" << depth;
  SetGWorld(mWorld, nullptr);
}

TestPort::~TestPort() {
  // Restores first so that the world is no longer current when it is disposed.
  SetGWorld(mSavedPort, mSavedDevice);
  DisposeGWorld(mWorld);
}

std::string DumpPicture(CGrafPtr port, const Legend& legend) {
  std::string out;
  if (!port) return out;
  CGrafPtr saved = nullptr;
  // GetCPixel reads the current port, so the port is swapped in here and the previous one is
  // restored at the end.
  QDSwapPort(port, &saved);
  const Rect b = (*GetPortPixMap(port))->bounds;
  for (int v = b.top; v < b.bottom; ++v) {
    for (int h = b.left; h < b.right; ++h) {
      RGBColor c;
      GetCPixel(short(h), short(v), &c);
      char ch = '?';
      if (c.red == 0xFFFF && c.green == 0xFFFF && c.blue == 0xFFFF) ch = '.';
      if (c.red == 0 && c.green == 0 && c.blue == 0) ch = '#';
      // Checked after white and black, so a legend entry overrides '.' or '#', and a later entry
      // wins over an earlier one for the same colour.
      for (const auto& [mark, color] : legend)
        if (c.red == color.red && c.green == color.green && c.blue == color.blue) ch = mark;
      out += ch;
    }
    out += '\n';
  }
  QDSwapPort(saved, nullptr);
  return out;
}

::testing::AssertionResult PictureIs(CGrafPtr port, const std::vector<std::string>& rows,
                                     const Legend& legend) {
  std::string expected;
  // Each row ends in '\n' as the dump does, so any difference in row count or row length fails the
  // comparison.
  for (const std::string& row : rows) expected += row + '\n';
  const std::string actual = DumpPicture(port, legend);
  if (actual == expected) return ::testing::AssertionSuccess();

  std::vector<std::string> want, got;
  std::istringstream a(expected), b(actual);
  for (std::string line; std::getline(a, line);) want.push_back(line);
  for (std::string line; std::getline(b, line);) got.push_back(line);
  // Pads expected rows to the widest of them, at least 8, so the ' | ' column lines up; a row
  // missing on either side prints as blank.
  size_t width = 8;
  for (const auto& line : want) width = std::max(width, line.size());
  std::ostringstream message;
  message << "pictures differ (expected | actual, * marks a differing row)\n";
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string& w = i < want.size() ? want[i] : std::string();
    const std::string& g = i < got.size() ? got[i] : std::string();
    message << (w == g ? "  " : "* ") << w << std::string(width - w.size(), ' ') << " | " << g
            << '\n';
  }
  return ::testing::AssertionFailure() << message.str();
}

::testing::AssertionResult PictureIs(CGrafPtr port, std::initializer_list<std::string> rows,
                                     const Legend& legend) {
  return PictureIs(port, std::vector<std::string>(rows), legend);
}

Boolean NonWhiteToBlack(RGBColor* rgb, long*) {
  if (!(rgb->red == 0xFFFF && rgb->green == 0xFFFF && rgb->blue == 0xFFFF))
    *rgb = RGBColor{0, 0, 0};
  return false;
}

void DrawPicture(const std::vector<std::string>& rows) {
  const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
  // Any character other than '#' paints white; pixels beyond the given rows are left untouched.
  for (size_t v = 0; v < rows.size(); ++v)
    for (size_t h = 0; h < rows[v].size(); ++h)
      SetCPixel(short(h), short(v), rows[v][h] == '#' ? &black : &white);
}

}  // namespace qdtest
