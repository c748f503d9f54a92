// Filtered scaling of 32-bit images on pixman.
//
// pixman maps each destination pixel centre back through a transform into
// the source and filters there. A plain scale transform puts the image's
// corners on the scaled image's corners. Upscaling uses the bilinear filter;
// a strong reduction uses a separable convolution whose box kernel averages
// every source pixel a destination pixel covers, where bilinear sampling
// would skip pixels and alias line art.

#include <pixman.h>

#include <algorithm>
#include <cstdlib>

#include "toolbox/Imaging.h"

namespace imaging {
namespace {

// Below this reduction bilinear sampling still touches every source pixel.
constexpr double kConvolveAbove = 1.5;

struct PixmanImage {
  pixman_image_t* image = nullptr;
  ~PixmanImage() {
    if (image) pixman_image_unref(image);
  }
};

bool ValidView(SInt32 width, SInt32 height, SInt32 rowBytes, const void* base) {
  return base && width > 0 && height > 0 && rowBytes >= width * 4 && rowBytes % 4 == 0;
}

void SetFilter(pixman_image_t* source, double scaleX, double scaleY) {
  if (scaleX <= kConvolveAbove && scaleY <= kConvolveAbove) {
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    return;
  }
  // Per axis: a reduction averages with a box as wide as one destination
  // pixel; an enlargement (or near-identity) interpolates linearly.
  const bool reduceX = scaleX > 1.0, reduceY = scaleY > 1.0;
  int count = 0;
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &count, pixman_double_to_fixed(std::max(scaleX, 1.0)),
      pixman_double_to_fixed(std::max(scaleY, 1.0)),
      reduceX ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_LINEAR,
      reduceY ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_LINEAR,
      reduceX ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE,
      reduceY ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE, /*subsample_bits_x=*/4,
      /*subsample_bits_y=*/4);
  if (!params ||
      !pixman_image_set_filter(source, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count))
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  std::free(params);
}

}  // namespace

bool ScaleImage(ConstImageView source, SInt32 scaledWidth, SInt32 scaledHeight, ImageView dest,
                SInt32 originX, SInt32 originY) {
  if (!ValidView(source.width, source.height, source.rowBytes, source.base) ||
      !ValidView(dest.width, dest.height, dest.rowBytes, dest.base) || scaledWidth <= 0 ||
      scaledHeight <= 0)
    return false;

  // pixman reads the source through a non-const pointer but never writes it.
  PixmanImage src{pixman_image_create_bits(PIXMAN_x8r8g8b8, source.width, source.height,
                                           const_cast<uint32_t*>(source.base), source.rowBytes)};
  PixmanImage dst{
      pixman_image_create_bits(PIXMAN_x8r8g8b8, dest.width, dest.height, dest.base, dest.rowBytes)};
  if (!src.image || !dst.image) return false;

  const double scaleX = double(source.width) / scaledWidth;
  const double scaleY = double(source.height) / scaledHeight;
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(scaleX),
                              pixman_double_to_fixed(scaleY));
  if (!pixman_image_set_transform(src.image, &transform)) return false;
  pixman_image_set_repeat(src.image, PIXMAN_REPEAT_PAD);
  SetFilter(src.image, scaleX, scaleY);

  pixman_image_composite32(PIXMAN_OP_SRC, src.image, nullptr, dst.image, originX, originY, 0, 0, 0,
                           0, dest.width, dest.height);

  // Some of pixman's paths fill the unused top byte; callers compare whole
  // words, so it is cleared here.
  auto* row = reinterpret_cast<UInt8*>(dest.base);
  for (SInt32 y = 0; y < dest.height; ++y, row += dest.rowBytes) {
    auto* pixel = reinterpret_cast<UInt32*>(row);
    for (SInt32 x = 0; x < dest.width; ++x) pixel[x] &= 0x00FFFFFFu;
  }
  return true;
}

}  // namespace imaging
