// Filtered scaling of 32-bit images on pixman.
//
// pixman maps each destination pixel centre back through a transform into
// the source and filters there. A plain scale transform puts the image's
// corners on the scaled image's corners. Upscaling uses the bilinear filter;
// a strong reduction uses a separable convolution whose box kernel averages
// every source pixel a destination pixel covers, where bilinear sampling
// would skip pixels and alias line art. That reduction is worked by our own
// code (Reduce.cpp) wherever it can give pixman's very bytes sooner.

#include "imaging/Scale.h"

#include <pixman.h>

#include "imaging/Reduce.h"

namespace imaging {
namespace {

struct PixmanImage {
  pixman_image_t* image = nullptr;
  ~PixmanImage() {
    if (image) pixman_image_unref(image);
  }
};

bool ValidView(SInt32 width, SInt32 height, SInt32 rowBytes, const void* base) {
  return base && width > 0 && height > 0 && rowBytes >= width * 4 && rowBytes % 4 == 0;
}

bool ValidRequest(ConstImageView source, SInt32 scaledWidth, SInt32 scaledHeight, ImageView dest) {
  return ValidView(source.width, source.height, source.rowBytes, source.base) &&
         ValidView(dest.width, dest.height, dest.rowBytes, dest.base) && scaledWidth > 0 &&
         scaledHeight > 0;
}

void SetFilter(pixman_image_t* source, double scaleX, double scaleY) {
  if (scaleX <= kConvolveAbove && scaleY <= kConvolveAbove) {
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    return;
  }
  const ReductionFilter filter = MakeReductionFilter(scaleX, scaleY);
  if (!filter.params || !pixman_image_set_filter(source, PIXMAN_FILTER_SEPARABLE_CONVOLUTION,
                                                 filter.params.get(), filter.count))
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
}

}  // namespace

bool ScaleImageWithPixman(ConstImageView source, SInt32 scaledWidth, SInt32 scaledHeight,
                          ImageView dest, SInt32 originX, SInt32 originY) {
  if (!ValidRequest(source, scaledWidth, scaledHeight, dest)) return false;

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

bool ScaleImage(ConstImageView source, SInt32 scaledWidth, SInt32 scaledHeight, ImageView dest,
                SInt32 originX, SInt32 originY) {
  if (!ValidRequest(source, scaledWidth, scaledHeight, dest)) return false;
  if (ReduceImage(source, scaledWidth, scaledHeight, dest, originX, originY)) return true;
  return ScaleImageWithPixman(source, scaledWidth, scaledHeight, dest, originX, originY);
}

}  // namespace imaging
