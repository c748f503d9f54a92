#pragma once
// The picture generator's drawing surface: a 32-bit off-screen world made
// current for as long as the Canvas lives, shapes built as QuickDraw regions,
// and "inking" (fill the shape, then outline it), which is how every part of
// a line drawing is laid down, back to front, so that each later part covers
// the outlines of the parts behind it.
//
// Shapes are given in design units and mapped onto pixels by a Frame, so one
// drawing can be rendered at several sizes.

#include <initializer_list>
#include <string>

#include "toolbox/Imaging.h"
#include "toolbox/QuickDraw.h"

namespace picturegen {

// Maps design coordinates onto pixel coordinates: pixel = design * scale + origin.
struct Frame {
  double scale = 1.0;
  double originH = 0.0;
  double originV = 0.0;

  short H(double h) const;
  short V(double v) const;
  short Len(double length) const;  // a length, at least 1 pixel
};

// An owned region; empty when made.
class Shape {
 public:
  Shape();
  ~Shape();
  Shape(const Shape& other);
  Shape& operator=(const Shape& other);

  RgnHandle Get() const { return mRgn; }
  bool IsEmpty() const;

  Shape& operator|=(const Shape& other);  // union
  Shape& operator-=(const Shape& other);  // difference
  Shape& operator&=(const Shape& other);  // intersection

 private:
  RgnHandle mRgn;
};

Shape operator|(Shape a, const Shape& b);
Shape operator-(Shape a, const Shape& b);
Shape operator&(Shape a, const Shape& b);

// Shapes from design rectangles (left, top, right, bottom).
Shape RectShape(const Frame& f, double left, double top, double right, double bottom);
Shape OvalShape(const Frame& f, double left, double top, double right, double bottom);
Shape RoundRectShape(const Frame& f, double left, double top, double right, double bottom,
                     double cornerWidth, double cornerHeight);
// A polygon through the design points (h, v), filled by the even-odd rule.
struct DesignPoint {
  double h;
  double v;
};
Shape PolygonShape(const Frame& f, std::initializer_list<DesignPoint> points);
// A limb: discs swept from (h1, v1) with radius r1 to (h2, v2) with radius r2,
// giving a slanted tube with round ends that tapers evenly.
Shape TubeShape(const Frame& f, double h1, double v1, double r1, double h2, double v2, double r2);

// A white 32-bit off-screen world that is the current port while it lives;
// the previous port and device come back when it goes.
class Canvas {
 public:
  Canvas(short width, short height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool IsValid() const { return mWorld != nullptr; }
  // The pixels as they are now, copied out.
  imaging::Image Snapshot() const;

 private:
  GWorldPtr mWorld = nullptr;
  CGrafPtr mSavedPort = nullptr;
  GDHandle mSavedDevice = nullptr;
  short mWidth;
  short mHeight;
};

// Fills the shape with `fill` and outlines its inner edge with a square pen
// of `penWidth` pixels in black.
void Ink(const Shape& shape, const RGBColor& fill, short penWidth);
// Fills the shape in `color` with no outline.
void Fill(const Shape& shape, const RGBColor& color);

inline constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
inline constexpr RGBColor kBlack{0, 0, 0};

// Writes `image` as a JPEG of the given quality or as a PNG; false, with a
// line on standard error, when encoding or writing fails.
bool WriteJpeg(const imaging::Image& image, int quality, const std::string& path);
bool WritePng(const imaging::Image& image, const std::string& path);

}  // namespace picturegen
