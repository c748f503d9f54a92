// A full redraw of Quillby's colouring window at 1920 by 1080: the picture of
// the person stretched over the content (its scaled copy kept from the
// redraw before, as when a window is redrawn at an unchanged size), the
// palette and the four lines of instructions, next to one plain copy of a
// 1920 by 1080 frame in the same run. The program ends with the ratio beside
// the 1.5 it should stay under. Uses the bundle built beside the benchmark.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "QuillbyStartup.h"
#include "QuillbyWindow.h"
#include "host/HeadlessHost.h"
#include "support/BenchTimes.h"
#include "toolbox/CoreFoundationTesting.h"
#include "toolbox/QDText.h"
#include "toolbox/Toolbox.h"

namespace {

constexpr short kWidth = 1920, kHeight = 1080;
constexpr double kGoalRatio = 1.5;

void BM_ColouringWindowRedraw(benchmark::State& state) {
  const std::filesystem::path build =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
  CFBundleTestingSetMainExecutable(
      (build / "Quillby.app" / "Contents" / "MacOS" / "Quillby").string());
  HeadlessHost::Install();
  if (QuillbyMain() != noErr) {  // the scripted host has no input: it returns at once
    state.SkipWithError("Quillby did not start (is the bundle built?)");
    return;
  }
  WindowRef window = FindWindowByKind(kQuillbyWindowKind);
  SizeWindow(window, kWidth, kHeight, /*fUpdate=*/true);
  const UInt32 saved = SwapQDTextFlags(kQDUseCGTextRendering | kQDUseCGTextMetrics);
  DrawQuillbyWindow(window, nullptr);  // scales the picture once
  for (auto _ : state) DrawQuillbyWindow(window, nullptr);
  SwapQDTextFlags(saved);
  QuillbyEnd();
  EndToolbox();
}
BENCHMARK(BM_ColouringWindowRedraw)->Unit(benchmark::kMicrosecond);

void BM_FrameCopyReference(benchmark::State& state) {
  bench::CopyFrames(state, kWidth, kHeight);
}
BENCHMARK(BM_FrameCopyReference)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::TimeKeeper times;
  if (!bench::RunBenchmarks(argc, argv, times)) return 1;
  // Processor time: the redraw and the copy swing alike with the machine's load.
  const double redraw = times.Seconds("BM_ColouringWindowRedraw", /*cpu=*/true);
  const double ratio =
      times.Ratio("BM_ColouringWindowRedraw", "BM_FrameCopyReference", /*cpu=*/true);
  if (ratio > 0)
    std::printf("a full redraw at %dx%d: %.2f ms, %.2f frame copies (goal: at most %.1f)\n", kWidth,
                kHeight, redraw * 1e3, ratio, kGoalRatio);
  return 0;
}
