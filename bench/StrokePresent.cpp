// One step of a stroke in a 1920 by 1080 window: a mouse-move event taken by
// the tracking loop (which presents what the step before drew), then a
// 4 by 4 pen line to the new point, as the colouring window paints. The host
// is the headless one, whose image stands for the window's surface; the
// counter "bytes" is what each step copied to it. The reference in the same
// run is one plain copy of a whole 1920 by 1080 frame, what presenting cost
// at least when every step went over the whole window. The program ends with
// the time per step beside the 2 ms it should stay under.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "host/HeadlessHost.h"
#include "support/BenchTimes.h"
#include "toolbox/CarbonEvents.h"
#include "toolbox/QuickDraw.h"
#include "toolbox/Windows.h"

namespace {

constexpr short kWidth = 1920, kHeight = 1080;
constexpr int kMenuBarHeight = 20;
constexpr double kGoalMs = 2.0;

void BM_StrokeStep(benchmark::State& state) {
  HeadlessHost& host = HeadlessHost::Install();
  const Rect bounds{40, 0, SInt16(40 + kHeight), kWidth};
  WindowRef window = nullptr;
  if (CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window) != noErr) {
    state.SkipWithError("no window");
    return;
  }
  ShowWindow(window);
  UpdateWindows();  // the first, whole present
  SetPortWindowPort(window);
  PenSize(4, 4);
  HostWindowID hostWindow = 0;
  for (HostWindowID id : host.WindowOrder())
    if (host.FindWindow(id)->visible) hostWindow = id;
  host.PushMouseDown(hostWindow, {10, 500 + kMenuBarHeight});
  MoveTo(10, 500);
  const UInt64 before = host.FindWindow(hostWindow)->presentedPixels;
  int h = 10, step = 0;
  for (auto _ : state) {
    h = h >= kWidth - 20 ? 10 : h + 3;
    const int v = 500 + (step++ % 7);
    host.PushMouseMove(hostWindow, {h, v + kMenuBarHeight});
    Point where;
    MouseTrackingResult result;
    TrackMouseLocation(nullptr, &where, &result);
    LineTo(where.h, where.v);
  }
  const UInt64 presented = host.FindWindow(hostWindow)->presentedPixels - before;
  state.counters["bytes"] =
      benchmark::Counter(double(presented) * 4, benchmark::Counter::kAvgIterations);
  DisposeWindow(window);
  InstallHost(nullptr);
}
BENCHMARK(BM_StrokeStep)->Unit(benchmark::kMicrosecond);

void BM_FrameCopyReference(benchmark::State& state) {
  bench::CopyFrames(state, kWidth, kHeight);
}
BENCHMARK(BM_FrameCopyReference)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::TimeKeeper times;
  if (!bench::RunBenchmarks(argc, argv, times)) return 1;
  const double step = times.Seconds("BM_StrokeStep");
  const double ratio = times.Ratio("BM_StrokeStep", "BM_FrameCopyReference");
  if (ratio > 0)
    std::printf("a stroke step: %.3f ms (goal: under %.1f ms), %.2f whole-frame copies\n",
                step * 1e3, kGoalMs, ratio);
  return 0;
}
