// The region of a 1024 by 1024 picture's artwork (PictureToRgn), next to
// pixman's own region-from-mask over a one-bit mask of the same pixels made
// ahead of time. The goal is at most twice pixman's time; the program ends
// with the ratio.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <map>
#include <string>
#include <vector>

#include "SupportLib/ImageRegions.h"
#include "support/BenchTimes.h"
#include "toolbox/QDPictures.h"
#include "toolbox/QuickDraw.h"

namespace {

constexpr short kSide = 1024;
constexpr double kTargetRatio = 2.0;

// Shapes on white: rings, bars and a diagonal, some pale but not white.
std::vector<UInt32> MakeImage() {
  std::vector<UInt32> pixels(size_t(kSide) * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int dx = x % 128 - 64, dy = y % 128 - 64;
      const int d2 = dx * dx + dy * dy;
      const bool ring = d2 > 900 && d2 < 1600;
      const bool bar = (y % 200) < 12 && (x % 300) < 250;
      const bool diagonal = std::abs(x - y) < 3;
      UInt32 pixel = 0xFFFFFF;
      if (ring) pixel = 0x2040C0;
      if (bar) pixel = 0xFFFFFE;  // pale, still artwork
      if (diagonal) pixel = 0x000000;
      pixels[size_t(y) * kSide + x] = pixel;
    }
  return pixels;
}

void BM_PictureToRgn(benchmark::State& state) {
  const std::vector<UInt32> pixels = MakeImage();
  PicHandle picture = QDNewImagePicture(pixels.data(), kSide, kSide, kSide * 4);
  if (!picture) {
    state.SkipWithError("no picture");
    return;
  }
  for (auto _ : state) {
    RgnHandle region = PictureToRgn(picture);
    benchmark::DoNotOptimize(region);
    DisposeRgn(region);
  }
  KillPicture(picture);
}
BENCHMARK(BM_PictureToRgn)->Unit(benchmark::kMillisecond);

// The mask PictureToRgn works out, as pixman takes it: the frame grown by 5
// on every side, set everywhere but where the image is pure white.
void BM_PixmanRegionFromMask(benchmark::State& state) {
  const std::vector<UInt32> pixels = MakeImage();
  const int side = kSide + 10;
  const int stride = ((side + 31) / 32) * 4;
  std::vector<UInt32> bits(size_t(stride / 4) * side, 0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int ix = x - 5, iy = y - 5;
      const bool white = ix >= 0 && iy >= 0 && ix < kSide && iy < kSide &&
                         pixels[size_t(iy) * kSide + ix] == 0xFFFFFF;
      if (!white) {
        // pixman's a1 bit order follows the machine's: little-endian here.
        bits[size_t(y) * (stride / 4) + x / 32] |= 1u << (x % 32);
      }
    }
  pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a1, side, side, bits.data(), stride);
  for (auto _ : state) {
    pixman_region32_t region;
    pixman_region32_init_from_image(&region, mask);
    benchmark::DoNotOptimize(region.data);
    pixman_region32_fini(&region);
  }
  pixman_image_unref(mask);
}
BENCHMARK(BM_PixmanRegionFromMask)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::TimeKeeper times;
  if (!bench::RunBenchmarks(argc, argv, times)) return 1;
  bench::PrintRatioAgainstTarget(times, "BM_PictureToRgn", "BM_PixmanRegionFromMask",
                                 "PictureToRgn / pixman region from mask", kTargetRatio);
  return 0;
}
