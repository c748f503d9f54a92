// Drawing the colouring window's picture: a 1000x1500 image picture scaled
// over a 1920x1080 32-bit port, next to a plain copy of one such frame.
// Redrawing at an unchanged size should cost a few frame copies at most; the
// program ends with the ratio.

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/BenchTimes.h"
#include "toolbox/QDPictures.h"
#include "toolbox/QuickDraw.h"

namespace {

constexpr short kImageWidth = 1000, kImageHeight = 1500;
constexpr short kPortWidth = 1920, kPortHeight = 1080;
constexpr double kTargetRatio = 5.0;

// Line art on a soft background, like the pictures the program ships.
std::vector<UInt32> MakeImage() {
  std::vector<UInt32> pixels(size_t(kImageWidth) * kImageHeight);
  for (int y = 0; y < kImageHeight; ++y)
    for (int x = 0; x < kImageWidth; ++x) {
      const bool line = (x % 97 < 3) || (y % 131 < 3) || ((x + y) % 211 < 2);
      pixels[size_t(y) * kImageWidth + x] =
          line ? 0x101010 : (0xF0F0F0 - UInt32((x * 7 + y * 3) % 32) * 0x010101);
    }
  return pixels;
}

class Scene {
 public:
  Scene() {
    const std::vector<UInt32> pixels = MakeImage();
    mPicture = QDNewImagePicture(pixels.data(), kImageWidth, kImageHeight, kImageWidth * 4);
    const Rect bounds{0, 0, kPortHeight, kPortWidth};
    NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0);
    GetGWorld(&mSavedPort, &mSavedDevice);
  }
  ~Scene() {
    SetGWorld(mSavedPort, mSavedDevice);
    if (mWorld) DisposeGWorld(mWorld);
    KillPicture(mPicture);
  }
  bool Ready() const { return mPicture && mWorld; }
  void Draw(const Rect& dst) {
    SetGWorld(mWorld, nullptr);
    DrawPicture(mPicture, &dst);
  }

 private:
  PicHandle mPicture = nullptr;
  GWorldPtr mWorld = nullptr;
  CGrafPtr mSavedPort = nullptr;
  GDHandle mSavedDevice = nullptr;
};

void BM_FrameCopy(benchmark::State& state) {
  bench::CopyFrames(state, kPortWidth, kPortHeight);
}
BENCHMARK(BM_FrameCopy);

// A redraw at the size of the last one, as every update of the window is.
void BM_DrawPictureSameSize(benchmark::State& state) {
  Scene scene;
  if (!scene.Ready()) {
    state.SkipWithError("no picture or port");
    return;
  }
  const Rect dst{0, 0, kPortHeight, kPortWidth};
  scene.Draw(dst);
  for (auto _ : state) scene.Draw(dst);
}
BENCHMARK(BM_DrawPictureSameSize);

// The first draw after a resize: the image is scaled again.
void BM_DrawPictureNewSize(benchmark::State& state) {
  Scene scene;
  if (!scene.Ready()) {
    state.SkipWithError("no picture or port");
    return;
  }
  short width = kPortWidth;
  for (auto _ : state) {
    // Sizes the cache cannot have seen yet.
    width = short(width == kPortWidth ? kPortWidth - 100 : width + 1);
    scene.Draw(Rect{0, 0, kPortHeight, width});
  }
}
BENCHMARK(BM_DrawPictureNewSize)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::TimeKeeper times;
  if (!bench::RunBenchmarks(argc, argv, times)) return 1;
  bench::PrintRatioAgainstTarget(times, "BM_DrawPictureSameSize", "BM_FrameCopy",
                                 "DrawPicture at an unchanged size / frame copy", kTargetRatio);
  return 0;
}
