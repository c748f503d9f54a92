// Feeds arbitrary bytes to the JPEG decoder and to the graphics importer
// path the program uses for its pictures: header reading, decoding, the
// importer on a file holding the bytes, and drawing the resulting picture
// scaled into a small port.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "toolbox/Files.h"
#include "toolbox/ImageCompression.h"
#include "toolbox/Imaging.h"
#include "toolbox/QDOffscreen.h"
#include "toolbox/QDPictures.h"

namespace {

constexpr SInt64 kMaxFuzzPixels = 4 << 20;

// One file per process, written for each input and removed after it.
const std::string& InputPath() {
  static const std::string path = "/tmp/qb-fuzz-jpeg-" + std::to_string(getpid()) + ".jpg";
  return path;
}

bool WriteInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(InputPath().c_str(), "wb");
  if (!file) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

void DrawScaled(PicHandle pic) {
  static GWorldPtr world = [] {
    GWorldPtr made = nullptr;
    const Rect bounds{0, 0, 24, 32};
    NewGWorld(&made, 32, &bounds, nullptr, nullptr, 0);
    return made;
  }();
  if (!world) return;
  CGrafPtr savedPort;
  GDHandle savedDevice;
  GetGWorld(&savedPort, &savedDevice);
  SetGWorld(world, nullptr);
  const Rect dst{-3, -5, 20, 37};
  DrawPicture(pic, &dst);
  SetGWorld(savedPort, savedDevice);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const UInt8> bytes(data, size);
  SInt32 width = 0, height = 0;
  const imaging::ImageStatus header = imaging::ReadJpegSize(bytes, width, height);
  // A few bytes can claim a picture of hundreds of megapixels, which the
  // decoder accepts and takes seconds over; such inputs teach the fuzzer
  // nothing new, so they stop at the header.
  if (SInt64(width) * height > kMaxFuzzPixels) return 0;
  imaging::Image image;
  const imaging::ImageStatus decoded = imaging::DecodeJpeg(bytes, image);
  // A decodable image has a readable header of the same size.
  if (decoded == imaging::ImageStatus::ok &&
      (header != imaging::ImageStatus::ok || width != image.width || height != image.height))
    __builtin_trap();

  if (!WriteInput(data, size)) return 0;
  FSSpec spec;
  GraphicsImportComponent importer = nullptr;
  const bool opened = FSPathMakeFSSpec(InputPath(), &spec) == noErr &&
                      GetGraphicsImporterForFile(&spec, &importer) == noErr;
  std::remove(InputPath().c_str());  // the importer has read the whole file
  if (!opened) return 0;
  Rect bounds;
  GraphicsImportGetNaturalBounds(importer, &bounds);
  PicHandle pic = nullptr;
  if (GraphicsImportGetAsPicture(importer, &pic) == noErr) {
    DrawScaled(pic);
    KillPicture(pic);
  }
  CloseComponent(importer);
  return 0;
}
