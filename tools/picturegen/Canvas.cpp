/*
 * Draws pictures with QuickDraw into an offscreen buffer and saves them as JPEG or PNG. Frame maps
 * design coordinates to pixels by a scale and an origin, and the shape builders use it to make
 * Shape values. Each Shape owns a region and combines with others by union, difference and
 * intersection. Canvas makes a 32-bit GWorld the current port for as long as it lives, so Fill and
 * Ink, which draw into the current port, must run while a Canvas exists. Snapshot then copies the
 * pixels into an image for WriteJpeg or WritePng.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace picturegen {

// Rounds to the nearest pixel: with scale 2 and originH 10, h 3.3 gives 16.6, so 17.
short Frame::H(double h) const {
  return short(std::lround(h * scale + originH));
}
short Frame::V(double v) const {
  return short(std::lround(v * scale + originV));
}
// Never below one pixel, so a length of 0.2 at scale 2, which rounds to 0, becomes 1.
short Frame::Len(double length) const {
  const long pixels = std::lround(length * scale);
  return short(pixels < 1 ? 1 : pixels);
}

// --- Shapes ------------------------------------------------------------------

Shape::Shape() : mRgn(NewRgn()) {}

Shape::~Shape() {
  DisposeRgn(mRgn);
}

// Each copy owns its own region, so copies change independently and each destructor frees only its
// own.
Shape::Shape(const Shape& other) : mRgn(NewRgn()) {
  CopyRgn(other.mRgn, mRgn);
}

// Copies the other region's contents into the one already owned; the handle itself is kept.
Shape& Shape::operator=(const Shape& other) {
  if (this != &other) CopyRgn(other.mRgn, mRgn);
  return *this;
}

bool Shape::IsEmpty() const {
  return EmptyRgn(mRgn);
}

Shape& Shape::operator|=(const Shape& other) {
  UnionRgn(mRgn, other.mRgn, mRgn);
  return *this;
}
Shape& Shape::operator-=(const Shape& other) {
  DiffRgn(mRgn, other.mRgn, mRgn);
  return *this;
}
Shape& Shape::operator&=(const Shape& other) {
  SectRgn(mRgn, other.mRgn, mRgn);
  return *this;
}

// a is taken by value, so the caller's left operand is untouched and the changed copy is returned.
Shape operator|(Shape a, const Shape& b) {
  return a |= b;
}
Shape operator-(Shape a, const Shape& b) {
  return a -= b;
}
Shape operator&(Shape a, const Shape& b) {
  return a &= b;
}

namespace {

Rect MapRect(const Frame& f, double left, double top, double right, double bottom) {
  Rect r;
  SetRect(&r, f.H(left), f.V(top), f.H(right), f.V(bottom));
  return r;
}

}  // namespace

Shape RectShape(const Frame& f, double left, double top, double right, double bottom) {
  Shape s;
  const Rect r = MapRect(f, left, top, right, bottom);
  RectRgn(s.Get(), &r);
  return s;
}

Shape OvalShape(const Frame& f, double left, double top, double right, double bottom) {
  Shape s;
  const Rect r = MapRect(f, left, top, right, bottom);
  // While the region is open, FrameOval records the oval's outline into it; CloseRgn stores the
  // result in s.
  OpenRgn();
  FrameOval(&r);
  CloseRgn(s.Get());
  return s;
}

Shape RoundRectShape(const Frame& f, double left, double top, double right, double bottom,
                     double cornerWidth, double cornerHeight) {
  Shape s;
  const Rect r = MapRect(f, left, top, right, bottom);
  OpenRgn();
  FrameRoundRect(&r, f.Len(cornerWidth), f.Len(cornerHeight));
  CloseRgn(s.Get());
  return s;
}

Shape PolygonShape(const Frame& f, std::initializer_list<DesignPoint> points) {
  // Scan each pixel row through its centre and fill between pairs of edge
  // crossings.
  std::vector<std::pair<double, double>> pixels;
  double top = 1e9;
  double bottom = -1e9;
  for (const DesignPoint& p : points) {
    // Points are mapped to pixels without rounding, so crossings stay exact until each row is laid
    // down.
    pixels.emplace_back(p.h * f.scale + f.originH, p.v * f.scale + f.originV);
    top = std::min(top, pixels.back().second);
    bottom = std::max(bottom, pixels.back().second);
  }
  Shape polygon;
  Shape row;
  std::vector<double> crossings;
  // Rows run from the floor of the top to the ceiling of the bottom; with no points, top stays
  // above bottom, no row runs and the shape is empty.
  for (int y = int(std::floor(top)); y <= int(std::ceil(bottom)); ++y) {
    const double scan = y + 0.5;
    crossings.clear();
    for (size_t i = 0; i < pixels.size(); ++i) {
      const auto [h1, v1] = pixels[i];
      const auto [h2, v2] = pixels[(i + 1) % pixels.size()];
      // An edge counts only when its ends lie on opposite sides of the scan line. The <= on both
      // ends puts a vertex on the line on one side and skips horizontal edges, whose slope would
      // divide by zero.
      if ((v1 <= scan) == (v2 <= scan)) continue;
      // For the triangle (0,0), (10,0), (0,10) at scale 1, row 4 scans at 4.5: the slanted edge
      // crosses at 5.5 and the left edge at 0, so the row fills 0 to 6 after rounding.
      crossings.push_back(h1 + (scan - v1) * (h2 - h1) / (v2 - v1));
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings pair up as enter and leave, and each span is added as a one-pixel-high
    // rectangle.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      SetRectRgn(row.Get(), short(std::lround(crossings[i])), short(y),
                 short(std::lround(crossings[i + 1])), short(y + 1));
      polygon |= row;
    }
  }
  return polygon;
}

Shape TubeShape(const Frame& f, double h1, double v1, double r1, double h2, double v2, double r2) {
  // One disc per pixel of length keeps the sides straight to the pixel.
  const double length = std::hypot(h2 - h1, v2 - v1) * f.scale;
  // Always at least one step, so equal end points still give two discs; a 15-pixel length gives 15
  // steps and 16 discs.
  const int steps = std::max(1, int(std::ceil(length)));
  Shape tube;
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    const double h = h1 + (h2 - h1) * t;
    const double v = v1 + (v2 - v1) * t;
    const double r = r1 + (r2 - r1) * t;
    // Centres and radii are interpolated in design units, and OvalShape maps each disc to pixels.
    tube |= OvalShape(f, h - r, v - r, h + r, v + r);
  }
  return tube;
}

// --- Canvas ------------------------------------------------------------------

Canvas::Canvas(short width, short height) : mWidth(width), mHeight(height) {
  // The current port and device are saved first, so the destructor can restore them even when the
  // GWorld cannot be made.
  GetGWorld(&mSavedPort, &mSavedDevice);
  Rect bounds;
  SetRect(&bounds, 0, 0, width, height);
  // On failure mWorld is null, the current port is left unchanged and Snapshot returns an empty
  // image.
  if (NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0) != noErr) {
    mWorld = nullptr;
    return;
  }
  SetGWorld(mWorld, nullptr);
}

Canvas::~Canvas() {
  SetGWorld(mSavedPort, mSavedDevice);
  if (mWorld) DisposeGWorld(mWorld);
}

imaging::Image Canvas::Snapshot() const {
  imaging::Image image;
  if (!mWorld) return image;
  PixMapHandle pixels = GetGWorldPixMap(mWorld);
  const char* base = GetPixBaseAddr(pixels);
  const long rowBytes = GetPixRowBytes(pixels);
  image.width = mWidth;
  image.height = mHeight;
  image.pixels.resize(size_t(mWidth) * size_t(mHeight));
  // Rows are copied one at a time because rowBytes may exceed the width times 4 bytes.
  for (SInt32 y = 0; y < mHeight; ++y)
    std::memcpy(image.Row(y), base + y * rowBytes, size_t(mWidth) * 4);
  // The top byte of a 32-bit pixel is not part of its colour.
  for (UInt32& pixel : image.pixels) pixel &= 0x00FFFFFF;
  return image;
}

// --- Inking ------------------------------------------------------------------

void Fill(const Shape& shape, const RGBColor& color) {
  // PenNormal resets pen size, pattern and mode, so an earlier Ink's pen cannot alter the fill;
  // the colour goes back to kBlack afterwards.
  RGBForeColor(&color);
  PenNormal();
  PaintRgn(shape.Get());
  RGBForeColor(&kBlack);
}

void Ink(const Shape& shape, const RGBColor& fill, short penWidth) {
  Fill(shape, fill);
  // The outline is framed after the fill with a square pen of penWidth, and the pen is then reset.
  PenSize(penWidth, penWidth);
  FrameRgn(shape.Get());
  PenNormal();
}

// --- Files -------------------------------------------------------------------

namespace {

bool WriteBytes(const std::vector<UInt8>& bytes, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // The stream is closed before its state is checked, so a failure while flushing is reported as
  // well.
  out.close();
  if (!out) {
    std::fprintf(stderr, "picturegen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool WriteJpeg(const imaging::Image& image, int quality, const std::string& path) {
  std::vector<UInt8> bytes;
  // An encoding failure is reported and no file is written.
  if (!imaging::EncodeJpeg(imaging::ViewOf(image), quality, bytes)) {
    std::fprintf(stderr, "picturegen: cannot encode %s\n", path.c_str());
    return false;
  }
  return WriteBytes(bytes, path);
}

bool WritePng(const imaging::Image& image, const std::string& path) {
  std::vector<UInt8> bytes;
  if (!imaging::EncodePng(imaging::ViewOf(image), bytes)) {
    std::fprintf(stderr, "picturegen: cannot encode %s\n", path.c_str());
    return false;
  }
  return WriteBytes(bytes, path);
}

}  // namespace picturegen
