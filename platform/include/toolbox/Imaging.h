#pragma once
// Image files and pixel scaling for the platform: JPEG decoding and encoding,
// PNG encoding, and a filtered scaler for 32-bit images.
//
// Images are 32-bit words 0x00RRGGBB in the machine's byte order, rows top to
// bottom, `rowBytes` bytes apart. Decoding refuses images larger than
// kMaxImageSide on a side or kMaxImageBytes of pixels instead of allocating,
// and never ends the process on bad data: every failure is a status.
//
// Not covered: PNG decoding, colour profiles (embedded ICC profiles are
// ignored), alpha (the top byte of every decoded pixel is 0).

#include <span>
#include <string>
#include <vector>

#include "toolbox/Types.h"

namespace imaging {

inline constexpr SInt32 kMaxImageSide = 16384;
inline constexpr UInt64 kMaxImageBytes = 256ull << 20;

// An image that owns its pixels; rows are `width` words, no padding.
struct Image {
  SInt32 width = 0;
  SInt32 height = 0;
  std::vector<UInt32> pixels;

  // The bytes from one row to the next: width * 4.
  SInt32 RowBytes() const { return width * 4; }
  // The first pixel of row `y` (not checked against the height).
  UInt32* Row(SInt32 y) { return pixels.data() + size_t(y) * size_t(width); }
  // The same, read only.
  const UInt32* Row(SInt32 y) const { return pixels.data() + size_t(y) * size_t(width); }
};

// Pixels that belong to someone else: a window's pixel map, a sub-rectangle.
struct ConstImageView {
  const UInt32* base = nullptr;
  SInt32 width = 0;
  SInt32 height = 0;
  SInt32 rowBytes = 0;
};
struct ImageView {
  UInt32* base = nullptr;
  SInt32 width = 0;
  SInt32 height = 0;
  SInt32 rowBytes = 0;

  // The same pixels, read only.
  operator ConstImageView() const { return {base, width, height, rowBytes}; }
};

// A view of all of the image's pixels, read only.
inline ConstImageView ViewOf(const Image& image) {
  return {image.pixels.data(), image.width, image.height, image.RowBytes()};
}
// A view of all of the image's pixels.
inline ImageView ViewOf(Image& image) {
  return {image.pixels.data(), image.width, image.height, image.RowBytes()};
}

enum class ImageStatus {
  ok,
  notJpeg,    // the bytes do not start like a JPEG file
  damaged,    // a JPEG whose data is broken or cut short
  tooLarge,   // larger than kMaxImageSide / kMaxImageBytes
  noMemory,   // the allocation was refused
  fileError,  // the file could not be opened or read
};

// Decodes a whole JPEG (baseline or progressive; grey, YCbCr, RGB or CMYK)
// into `out`. On any failure `out` is left empty and the status says why;
// data the decoder had to guess (cut short, corrupt entropy data) is damaged.
ImageStatus DecodeJpeg(std::span<const UInt8> bytes, Image& out);

// Reads the file at the POSIX `path` and decodes it as DecodeJpeg does.
// fileError when it cannot be read; tooLarge when the file exceeds
// kMaxImageBytes.
ImageStatus DecodeJpegFile(const std::string& path, Image& out);

// Reads only a JPEG's header for its size in pixels; the status as
// DecodeJpeg gives it for a header that cannot be read (width and height are
// then 0). A file damaged after its header still gives ok here.
ImageStatus ReadJpegSize(std::span<const UInt8> bytes, SInt32& width, SInt32& height);

// True when `bytes` start with a JPEG start-of-image marker.
bool LooksLikeJpeg(std::span<const UInt8> bytes);

// Encodes `image` as a baseline JPEG with `quality` 1..100 (clamped) and
// 4:4:4 sampling; an image all of whose pixels are grey (red = green =
// blue) as a one-component grey JPEG, which decodes to the same pixels with
// a third of the work. False (and `out` empty) for an empty view or on
// failure.
bool EncodeJpeg(ConstImageView image, int quality, std::vector<UInt8>& out);

// Encodes `image` as an 8-bit RGB PNG. False (and `out` empty) for an empty
// view or on failure.
bool EncodePng(ConstImageView image, std::vector<UInt8>& out);

// Writes `image` as a PNG file at the POSIX `path`, replacing it. False when
// encoding or writing fails.
bool WritePngFile(ConstImageView image, const std::string& path);

// Scales `source` to a virtual image of scaledWidth x scaledHeight pixels and
// writes the window of it whose top-left corner is (originX, originY) into
// `dest` (dest.width x dest.height pixels). Upscaling is bilinear;
// downscaling by more than about 1.5 averages the source pixels each
// destination pixel covers. Edges repeat their outermost pixels. False, and
// `dest` untouched, when a size is zero or negative or a view has no pixels.
bool ScaleImage(ConstImageView source, SInt32 scaledWidth, SInt32 scaledHeight, ImageView dest,
                SInt32 originX = 0, SInt32 originY = 0);

}  // namespace imaging
