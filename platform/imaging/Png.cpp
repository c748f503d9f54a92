// PNG encoding with libpng, for saving a window's pixels.
//
// libpng reports errors by jumping to the png_jmpbuf of the write; the
// encoder keeps all its state in one job made before that point.

#include <png.h>

#include <cstdio>
#include <memory>
#include <new>

#include "toolbox/Imaging.h"

namespace imaging {
namespace {

// State shared between RunPngEncoder and OnWrite, which finds it through png_get_io_ptr: out is
// the caller's vector that libpng's output is appended to, and row holds one converted row at
// three bytes per pixel.
struct PngJob {
  ConstImageView image;
  std::vector<UInt8>* out = nullptr;
  std::vector<png_byte> row;
  bool outOfMemory = false;
};

// Appends each chunk libpng produces. A failed append becomes png_error, which leads to OnError
// and back to RunPngEncoder's setjmp, where the encode returns false.
void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  try {
    job->out->insert(job->out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    job->outOfMemory = true;
  }
  // Jump only once the exception is over: a jump skips every destructor.
  if (job->outOfMemory) png_error(png, "out of memory");
}

void OnFlush(png_structp) {}

void OnWarning(png_structp, png_const_charp) {}

// Jumps to the png_jmpbuf that RunPngEncoder set, so a libpng error never returns to the code that
// raised it.
void OnError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

bool RunPngEncoder(PngJob& job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Any later libpng error lands here. Both structs are freed, and the partial output is left for
  // EncodePng to clear.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &job, OnWrite, OnFlush);
  // The output is 8-bit RGB with no alpha, so the top byte of each 32-bit pixel is never written.
  png_set_IHDR(png, info, png_uint_32(job.image.width), png_uint_32(job.image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const auto* base = reinterpret_cast<const UInt8*>(job.image.base);
  for (SInt32 y = 0; y < job.image.height; ++y) {
    const auto* in = reinterpret_cast<const UInt32*>(base + size_t(y) * job.image.rowBytes);
    png_byte* out = job.row.data();
    // Each native word is split into bytes from high to low: 0x00112233 becomes 0x11, 0x22, 0x33.
    for (SInt32 x = 0; x < job.image.width; ++x) {
      *out++ = png_byte(in[x] >> 16);
      *out++ = png_byte(in[x] >> 8);
      *out++ = png_byte(in[x]);
    }
    png_write_row(png, job.row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EncodePng(ConstImageView image, std::vector<UInt8>& out) {
  out.clear();
  if (!image.base || image.width <= 0 || image.height <= 0 || image.width > kMaxImageSide ||
      image.height > kMaxImageSide || image.rowBytes < image.width * 4)
    return false;
  try {
    auto job = std::make_unique<PngJob>();
    job->image = image;
    job->out = &out;
    job->row.resize(size_t(image.width) * 3);
    if (RunPngEncoder(*job)) return true;
  } catch (const std::bad_alloc&) {
  }
  // Runs after an encoder failure or bad_alloc, so `out` never keeps a half-written PNG.
  out.clear();
  return false;
}

bool WritePngFile(ConstImageView image, const std::string& path) {
  std::vector<UInt8> bytes;
  if (!EncodePng(image, bytes)) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is always closed. A short write or a failed close both give false, and a partial file
  // may be left behind.
  return std::fclose(file) == 0 && written;
}

}  // namespace imaging
