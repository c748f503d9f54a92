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
#include "toolbox/CarbonEvents.h"
#include "toolbox/QuickDraw.h"
#include "toolbox/Windows.h"

namespace {

constexpr short kWidth = 1920, kHeight = 1080;
constexpr int kMenuBarHeight = 20;
constexpr double kGoalMs = 2.0;

double gStepNs = 0;
double gFrameNs = 0;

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
  std::vector<UInt32> from(size_t(kWidth) * kHeight, 0x00F0F0F0), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameCopyReference)->Unit(benchmark::kMicrosecond);

class Collect : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const double ns = run.GetAdjustedRealTime() * 1000.0;  // reported in microseconds
      if (run.benchmark_name().find("StrokeStep") != std::string::npos) gStepNs = ns;
      if (run.benchmark_name().find("FrameCopy") != std::string::npos) gFrameNs = ns;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collect reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (gStepNs > 0 && gFrameNs > 0)
    std::printf("a stroke step: %.3f ms (goal: under %.1f ms), %.2f whole-frame copies\n",
                gStepNs / 1e6, kGoalMs, gStepNs / gFrameNs);
  return 0;
}
