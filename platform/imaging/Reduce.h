#pragma once
// The strong reduction under ScaleImage, worked without pixman's general
// compositor but with pixman's own filter and arithmetic, so that every
// pixel is the very byte pixman writes, only several times sooner.
//
// pixman maps the centre of each destination pixel through the 16.16 scale
// transform, snaps it to the middle of one of 2^bits subpixel phases, and
// sums the window of source pixels that phase's kernel covers (clamped to
// the edges): each pixel weighted by the product of its column's and row's
// weight rounded to 16.16, each channel's sum rounded and clamped to a byte.
// Here the window and phase of every destination column and row are worked
// out once, the products once per pair of phases, and the sums are taken in
// integers, with SSSE3 or AVX2 where the processor offers them.
//
// Not covered (ReduceImage says false and pixman does the work): windows so
// far out that pixman's 16-bit coordinates would not hold them, kernels
// wider than kMaxReduceKernel pixels (reductions past about 60 times).

#include <pixman.h>

#include <cstdlib>
#include <memory>

#include "toolbox/Imaging.h"

namespace imaging {

// Above this reduction on either axis ScaleImage averages with the
// separable convolution; at or below it, bilinear sampling touches every
// source pixel anyway.
inline constexpr double kConvolveAbove = 1.5;

// The widest kernel (in source pixels, per axis) ReduceImage takes on.
inline constexpr int kMaxReduceKernel = 64;

struct FreeFilter {
  void operator()(pixman_fixed_t* params) const { std::free(params); }
};

// pixman's separable-convolution parameters: width and height of the
// kernel, the phase bits per axis, then one weight row per phase of x and
// of y, all 16.16.
struct ReductionFilter {
  std::unique_ptr<pixman_fixed_t[], FreeFilter> params;
  int count = 0;
};

// The filter for scaling by source/destination factors `scaleX`, `scaleY`:
// per axis, a box as wide as one destination pixel where it reduces, linear
// interpolation where it does not. Empty params when pixman refuses.
ReductionFilter MakeReductionFilter(double scaleX, double scaleY);

enum class ReduceKernel { kBest, kPlain, kSSSE3, kAVX2 };

// Whether `kernel` can run on this processor (kBest and kPlain always can).
bool ReduceKernelAvailable(ReduceKernel kernel);

// Does what ScaleImage does for a reduction above kConvolveAbove on either
// axis, and gives its bytes exactly. The views must be valid and the sizes
// positive (ScaleImage checks). False, and `dest` untouched, for the cases
// left to pixman (see above). An unavailable kernel falls back to kBest.
bool ReduceImage(ConstImageView source, SInt32 scaledWidth, SInt32 scaledHeight, ImageView dest,
                 SInt32 originX, SInt32 originY, ReduceKernel kernel = ReduceKernel::kBest);

}  // namespace imaging
