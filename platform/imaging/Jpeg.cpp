// JPEG decoding and encoding with libjpeg-turbo.
//
// libjpeg reports fatal errors through error_exit, which by default prints
// and ends the process; ours jumps back to the call that started the work.
// It reports damaged data through warnings and goes on with made-up pixels;
// ours treats the warnings that mean the picture is incomplete as fatal too,
// so a damaged file is never shown half grey.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

// jpeglib.h needs FILE and size_t declared first, and jerror.h needs the
// configuration jpeglib.h reads.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "toolbox/Imaging.h"
#include "toolbox/WholeFile.h"

namespace imaging {
namespace {

// A progressive file can hold any number of scans, each of which costs a
// pass over the whole image; real encoders write about ten.
constexpr int kMaxScans = 500;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  ImageStatus status;
};

bool IsDamageWarning(int code) {
  switch (code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      return true;
    default:
      // Unknown JFIF revisions, odd Adobe transforms, a broken ICC marker:
      // the pixels are still all there.
      return false;
  }
}

[[noreturn]] void OnError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  switch (info->err->msg_code) {
    case JERR_OUT_OF_MEMORY:
      manager->status = ImageStatus::noMemory;
      break;
    case JERR_NO_BACKING_STORE:  // the memory cap we set was reached
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
      manager->status = ImageStatus::tooLarge;
      break;
    default:
      manager->status = ImageStatus::damaged;
      break;
  }
  std::longjmp(manager->jump, 1);
}

void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && IsDamageWarning(info->err->msg_code)) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    manager->status = ImageStatus::damaged;
    std::longjmp(manager->jump, 1);
  }
  // Trace messages and harmless warnings are dropped: nothing is printed.
}

void OnOutputMessage(j_common_ptr) {}

void OnProgress(j_common_ptr info) {
  auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
  if (decoder->progressive_mode && decoder->input_scan_number > kMaxScans) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    manager->status = ImageStatus::damaged;
    std::longjmp(manager->jump, 1);
  }
}

void InstallErrorManager(ErrorManager& manager) {
  jpeg_std_error(&manager.pub);
  manager.pub.error_exit = OnError;
  manager.pub.emit_message = OnMessage;
  manager.pub.output_message = OnOutputMessage;
  manager.status = ImageStatus::ok;
}

// A memory source like libjpeg's own, except that running out of data is
// noted instead of warned about. The decoder then gets an end-of-image marker
// and warns only when it actually needed the missing bits, so a file that
// lacks just its end marker still decodes.
struct MemorySource {
  jpeg_source_mgr pub;
  bool ranOut;
};

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void OnInitSource(j_decompress_ptr) {}

boolean OnFillInput(j_decompress_ptr info) {
  auto* source = reinterpret_cast<MemorySource*>(info->src);
  source->ranOut = true;
  source->pub.next_input_byte = kEndOfImage;
  source->pub.bytes_in_buffer = sizeof kEndOfImage;
  return TRUE;
}

void OnSkipInput(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  auto* source = reinterpret_cast<MemorySource*>(info->src);
  if (size_t(count) > source->pub.bytes_in_buffer) {
    OnFillInput(info);
    return;
  }
  source->pub.next_input_byte += count;
  source->pub.bytes_in_buffer -= size_t(count);
}

void OnTermSource(j_decompress_ptr) {}

void InstallMemorySource(j_decompress_ptr info, MemorySource& source,
                         std::span<const UInt8> bytes) {
  source.pub.init_source = OnInitSource;
  source.pub.fill_input_buffer = OnFillInput;
  source.pub.skip_input_data = OnSkipInput;
  source.pub.resync_to_restart = jpeg_resync_to_restart;
  source.pub.term_source = OnTermSource;
  source.pub.next_input_byte = bytes.data();
  source.pub.bytes_in_buffer = bytes.size();
  source.ranOut = false;
  info->src = &source.pub;
}

// Everything the decoder touches lives here, made before setjmp, so that a
// jump back skips no destructor and reads no stale register.
struct DecodeJob {
  std::span<const UInt8> bytes;
  UInt64 maxBytes;
  Image image;
  std::vector<JSAMPLE> row;
  jpeg_decompress_struct info;
  ErrorManager errors;
  jpeg_progress_mgr progress;
  MemorySource source;
};

// libjpeg's layout of four-byte pixels whose bytes, read as a native
// word, are 0xXXRRGGBB: the image's own, so rows are decoded in place.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr J_COLOR_SPACE kNativeXRGB = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kNativeXRGB = JCS_EXT_XRGB;
#endif

UInt32 PackCmyk(const JSAMPLE* ink, bool inverted) {
  // Adobe writes CMYK inverted (255 is no ink), as nearly every file has it.
  UInt32 c = ink[0], m = ink[1], y = ink[2], k = ink[3];
  if (!inverted) {
    c = 255 - c;
    m = 255 - m;
    y = 255 - y;
    k = 255 - k;
  }
  UInt32 red = (c * k + 127) / 255, green = (m * k + 127) / 255, blue = (y * k + 127) / 255;
  return (red << 16) | (green << 8) | blue;
}

// Reads the header alone; returns its status.
ImageStatus RunHeaderReader(DecodeJob& job) {
  jpeg_decompress_struct& info = job.info;
  info.err = &job.errors.pub;
  InstallErrorManager(job.errors);
  if (setjmp(job.errors.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return job.errors.status;
  }
  jpeg_create_decompress(&info);
  InstallMemorySource(&info, job.source, job.bytes);
  jpeg_read_header(&info, TRUE);
  job.image.width = SInt32(info.image_width);
  job.image.height = SInt32(info.image_height);
  jpeg_destroy_decompress(&info);
  return ImageStatus::ok;
}

// Runs the decoder; returns its status. Only plain locals below setjmp.
ImageStatus RunDecoder(DecodeJob& job) {
  jpeg_decompress_struct& info = job.info;
  info.err = &job.errors.pub;
  InstallErrorManager(job.errors);
  if (setjmp(job.errors.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return job.errors.status;
  }
  jpeg_create_decompress(&info);
  job.progress.progress_monitor = OnProgress;
  info.progress = &job.progress;
  // Coefficient buffers of a progressive image come from this budget; past
  // it libjpeg would want a backing store and fails instead.
  info.mem->max_memory_to_use = long(job.maxBytes * 2 + (16 << 20));
  InstallMemorySource(&info, job.source, job.bytes);
  jpeg_read_header(&info, TRUE);

  const UInt64 width = info.image_width, height = info.image_height;
  if (width == 0 || height == 0 || width > UInt64(kMaxImageSide) ||
      height > UInt64(kMaxImageSide) || width * height * 4 > job.maxBytes) {
    jpeg_destroy_decompress(&info);
    return ImageStatus::tooLarge;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : kNativeXRGB;
  jpeg_start_decompress(&info);
  if (info.output_width != width || info.output_height != height || info.output_components != 4) {
    jpeg_destroy_decompress(&info);
    return ImageStatus::damaged;
  }
  try {
    if (cmyk) job.row.resize(size_t(width) * 4);
    job.image.pixels.resize(size_t(width) * size_t(height));
  } catch (const std::bad_alloc&) {
    jpeg_destroy_decompress(&info);
    return ImageStatus::noMemory;
  }
  job.image.width = SInt32(width);
  job.image.height = SInt32(height);
  const bool inverted = info.saw_Adobe_marker;
  while (info.output_scanline < info.output_height) {
    const UInt32 y = info.output_scanline;
    UInt32* out = job.image.Row(SInt32(y));
    if (cmyk) {
      JSAMPROW rows[1] = {job.row.data()};
      if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
      const JSAMPLE* in = job.row.data();
      for (UInt64 x = 0; x < width; ++x, in += 4) out[x] = PackCmyk(in, inverted);
      continue;
    }
    // Colour and grey rows go straight into the image; the fourth byte,
    // which libjpeg leaves undefined, is cleared while the row is in cache.
    JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(out)};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    for (UInt64 x = 0; x < width; ++x) out[x] &= 0x00FFFFFFu;
  }
  // A file read in several scans that ran out lost its later scans (the
  // finer detail of a progressive image) without any decoder warning.
  const bool complete = info.output_scanline == info.output_height &&
                        !(job.source.ranOut && jpeg_has_multiple_scans(&info));
  // Whatever follows the last scanline (a missing end marker, trailing
  // bytes) does not change the pixels, so the decoder stops here.
  jpeg_destroy_decompress(&info);
  return complete ? ImageStatus::ok : ImageStatus::damaged;
}

void FreeMemDest(unsigned char*& buffer) {
  std::free(buffer);
  buffer = nullptr;
}

struct EncodeJob {
  ConstImageView image;
  int quality;
  std::vector<JSAMPLE> row;
  jpeg_compress_struct info;
  ErrorManager errors;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  bool grey = false;  // every pixel has red = green = blue
};

bool IsGrey(ConstImageView image) {
  for (SInt32 y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const UInt32*>(reinterpret_cast<const UInt8*>(image.base) +
                                                      size_t(y) * size_t(image.rowBytes));
    for (SInt32 x = 0; x < image.width; ++x) {
      const UInt32 pixel = row[x] & 0x00FFFFFFu;
      if (pixel != (pixel & 0xFF) * 0x010101u) return false;
    }
  }
  return true;
}

bool RunEncoder(EncodeJob& job) {
  jpeg_compress_struct& info = job.info;
  info.err = &job.errors.pub;
  InstallErrorManager(job.errors);
  if (setjmp(job.errors.jump) != 0) {
    jpeg_destroy_compress(&info);
    FreeMemDest(job.buffer);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &job.buffer, &job.size);
  info.image_width = JDIMENSION(job.image.width);
  info.image_height = JDIMENSION(job.image.height);
  info.input_components = job.grey ? 1 : 3;
  info.in_color_space = job.grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, job.quality, TRUE);
  // Full-resolution colour: line art has sharp coloured edges.
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&info, TRUE);
  const auto* base = reinterpret_cast<const UInt8*>(job.image.base);
  while (info.next_scanline < info.image_height) {
    const auto* in =
        reinterpret_cast<const UInt32*>(base + size_t(info.next_scanline) * job.image.rowBytes);
    JSAMPLE* out = job.row.data();
    if (job.grey) {
      for (SInt32 x = 0; x < job.image.width; ++x) *out++ = JSAMPLE(in[x]);
    } else {
      for (SInt32 x = 0; x < job.image.width; ++x) {
        *out++ = JSAMPLE(in[x] >> 16);
        *out++ = JSAMPLE(in[x] >> 8);
        *out++ = JSAMPLE(in[x]);
      }
    }
    JSAMPROW rows[1] = {job.row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

bool LooksLikeJpeg(std::span<const UInt8> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

ImageStatus DecodeJpeg(std::span<const UInt8> bytes, Image& out) {
  out = Image();
  if (!LooksLikeJpeg(bytes)) return ImageStatus::notJpeg;
  if (bytes.size() > kMaxImageBytes) return ImageStatus::tooLarge;
  try {
    auto job = std::make_unique<DecodeJob>();
    job->bytes = bytes;
    job->maxBytes = kMaxImageBytes;
    const ImageStatus status = RunDecoder(*job);
    if (status == ImageStatus::ok) out = std::move(job->image);
    return status;
  } catch (const std::bad_alloc&) {
    return ImageStatus::noMemory;
  }
}

ImageStatus ReadJpegSize(std::span<const UInt8> bytes, SInt32& width, SInt32& height) {
  width = height = 0;
  if (!LooksLikeJpeg(bytes)) return ImageStatus::notJpeg;
  if (bytes.size() > kMaxImageBytes) return ImageStatus::tooLarge;
  try {
    auto job = std::make_unique<DecodeJob>();
    job->bytes = bytes;
    job->maxBytes = kMaxImageBytes;
    const ImageStatus status = RunHeaderReader(*job);
    if (status != ImageStatus::ok) return status;
    width = job->image.width;
    height = job->image.height;
    return ImageStatus::ok;
  } catch (const std::bad_alloc&) {
    return ImageStatus::noMemory;
  }
}

ImageStatus DecodeJpegFile(const std::string& path, Image& out) {
  out = Image();
  std::vector<UInt8> bytes;
  switch (ReadWholeFile(path, Size(kMaxImageBytes), &bytes)) {
    case noErr:
      return DecodeJpeg(bytes, out);
    case kWholeFileTooLargeErr:
      return ImageStatus::tooLarge;
    case memFullErr:
      return ImageStatus::noMemory;
    default:
      return ImageStatus::fileError;
  }
}

bool EncodeJpeg(ConstImageView image, int quality, std::vector<UInt8>& out) {
  out.clear();
  if (!image.base || image.width <= 0 || image.height <= 0 || image.width > kMaxImageSide ||
      image.height > kMaxImageSide || image.rowBytes < image.width * 4)
    return false;
  try {
    auto job = std::make_unique<EncodeJob>();
    job->image = image;
    job->quality = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    job->grey = IsGrey(image);
    job->row.resize(size_t(image.width) * (job->grey ? 1 : 3));
    if (!RunEncoder(*job)) return false;
    std::unique_ptr<unsigned char, decltype(&std::free)> encoded(job->buffer, &std::free);
    job->buffer = nullptr;
    out.assign(encoded.get(), encoded.get() + job->size);
    return true;
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
}

}  // namespace imaging
