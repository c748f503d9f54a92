// The reduction Quillby makes at start-up and on every resize of its
// colouring window: its 1000x1250 line drawing scaled to the window, by our
// own convolution (with each kernel this processor offers) beside pixman
// doing the same in the same run. Two window sizes: 480x600, the one the
// program opens with, and 1100x700, where the width is enlarged and the
// height reduced only 1.8 times (the weights then need more than 16 bits).
// The program ends with each kernel's time over pixman's; the goal for the
// best kernel is a fifth of pixman's time or less.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "imaging/Reduce.h"
#include "imaging/Scale.h"
#include "support/BenchTimes.h"

namespace {

constexpr SInt32 kSourceWidth = 1000, kSourceHeight = 1250;
constexpr double kGoalRatio = 0.2;
const std::pair<SInt32, SInt32> kWindows[] = {{480, 600}, {1100, 700}};

// Line art on a soft background, like the pictures the program ships.
const imaging::Image& Drawing() {
  static const imaging::Image drawing = [] {
    imaging::Image image;
    image.width = kSourceWidth;
    image.height = kSourceHeight;
    image.pixels.resize(size_t(kSourceWidth) * kSourceHeight);
    for (SInt32 y = 0; y < kSourceHeight; ++y)
      for (SInt32 x = 0; x < kSourceWidth; ++x) {
        const bool line = (x % 97 < 3) || (y % 131 < 3) || ((x + y) % 211 < 2);
        image.Row(y)[x] = line ? 0x101010 : (0xF0F0F0 - UInt32((x * 7 + y * 3) % 32) * 0x010101);
      }
    return image;
  }();
  return drawing;
}

imaging::Image Window(const benchmark::State& state) {
  imaging::Image image;
  image.width = SInt32(state.range(0));
  image.height = SInt32(state.range(1));
  image.pixels.resize(size_t(image.width) * size_t(image.height));
  return image;
}

void BM_Pixman(benchmark::State& state) {
  imaging::Image scaled = Window(state);
  for (auto _ : state) {
    imaging::ScaleImageWithPixman(imaging::ViewOf(Drawing()), scaled.width, scaled.height,
                                  imaging::ViewOf(scaled));
    benchmark::ClobberMemory();
  }
}

// Ours with one kernel; the result is checked against pixman's once.
void Reduce(benchmark::State& state, imaging::ReduceKernel kernel) {
  if (!imaging::ReduceKernelAvailable(kernel)) {
    state.SkipWithError("not on this processor");
    return;
  }
  imaging::Image scaled = Window(state), expected = Window(state);
  imaging::ScaleImageWithPixman(imaging::ViewOf(Drawing()), scaled.width, scaled.height,
                                imaging::ViewOf(expected));
  bool reduced = true;
  for (auto _ : state) {
    reduced = imaging::ReduceImage(imaging::ViewOf(Drawing()), scaled.width, scaled.height,
                                   imaging::ViewOf(scaled), 0, 0, kernel);
    benchmark::ClobberMemory();
  }
  if (!reduced || scaled.pixels != expected.pixels) state.SkipWithError("not pixman's pixels");
}

const struct {
  const char* name;
  imaging::ReduceKernel kernel;
} kKernels[] = {{"Plain", imaging::ReduceKernel::kPlain},
                {"SSSE3", imaging::ReduceKernel::kSSSE3},
                {"AVX2", imaging::ReduceKernel::kAVX2},
                {"Best", imaging::ReduceKernel::kBest}};

std::string SizeSuffix(const std::pair<SInt32, SInt32>& window) {
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "/%d/%d", int(window.first), int(window.second));
  return suffix;
}

void Register() {
  for (const auto& window : kWindows) {
    benchmark::RegisterBenchmark("Pixman", BM_Pixman)
        ->Args({window.first, window.second})
        ->Unit(benchmark::kMillisecond);
    for (const auto& kernel : kKernels)
      benchmark::RegisterBenchmark((std::string("Reduce") + kernel.name).c_str(), Reduce,
                                   kernel.kernel)
          ->Args({window.first, window.second})
          ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  bench::TimeKeeper times;
  if (!bench::RunBenchmarks(argc, argv, times)) return 1;
  for (const auto& window : kWindows) {
    const std::string size = SizeSuffix(window);
    const double pixman = times.Seconds("Pixman" + size, /*cpu=*/true);
    for (const auto& kernel : kKernels) {
      const std::string name = std::string("Reduce") + kernel.name + size;
      const double ratio = times.Ratio(name, "Pixman" + size, /*cpu=*/true);
      if (ratio <= 0) continue;
      const bool best = kernel.kernel == imaging::ReduceKernel::kBest;
      std::printf("%dx%d to %dx%d, %-5s %6.2f ms, pixman %6.2f ms, ratio %.3f%s\n", kSourceWidth,
                  kSourceHeight, window.first, window.second, kernel.name,
                  times.Seconds(name, /*cpu=*/true) * 1e3, pixman * 1e3, ratio,
                  !best                 ? ""
                  : ratio <= kGoalRatio ? " (goal <= 0.2): ok"
                                        : " (goal <= 0.2): too slow");
    }
  }
  return 0;
}
