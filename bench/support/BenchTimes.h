#pragma once
// What several benchmark programs share: a reporter that prints as usual and
// keeps each benchmark's wall-clock and processor time per iteration, so
// that a program can end with the ratio of its routine to the reference
// measured in the same run, and the plain copy of a whole frame that several of them compare with.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench {

class TimeKeeper : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.iterations > 0) {
        mSeconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        mCpuSeconds[run.benchmark_name()] = run.cpu_accumulated_time / double(run.iterations);
      }
  }

  // Seconds per iteration of the benchmark `name` (wall clock, or processor
  // time, which swings less on a busy machine), or 0 when it did not run.
  double Seconds(const std::string& name, bool cpu = false) const {
    const auto& times = cpu ? mCpuSeconds : mSeconds;
    const auto found = times.find(name);
    return found == times.end() ? 0 : found->second;
  }

  // Seconds of `ours` over those of `reference`; 0 when either did not run.
  double Ratio(const std::string& ours, const std::string& reference, bool cpu = false) const {
    const double mine = Seconds(ours, cpu), theirs = Seconds(reference, cpu);
    return mine > 0 && theirs > 0 ? mine / theirs : 0;
  }

 private:
  std::map<std::string, double> mSeconds, mCpuSeconds;
};

// Runs the benchmarks the command line selects, reporting through `keeper`.
// False when the command line holds arguments nobody knows.
inline bool RunBenchmarks(int argc, char** argv, TimeKeeper& keeper) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&keeper);
  benchmark::Shutdown();
  return true;
}

// Ends a run with `ours` beside `reference` (wall clock, same run), their
// ratio and whether it is within `target`; nothing when either did not run.
inline void PrintRatioAgainstTarget(const TimeKeeper& times, const std::string& ours,
                                    const std::string& reference, const char* label,
                                    double target) {
  const double ratio = times.Ratio(ours, reference);
  if (ratio <= 0) return;
  std::printf("%s: %.3f ms / %.3f ms = %.2f (target <= %.1f): %s\n", label,
              times.Seconds(ours) * 1e3, times.Seconds(reference) * 1e3, ratio, target,
              ratio <= target ? "ok" : "too slow");
}

// One copy of a whole frame of 32-bit pixels, the least any full redraw
// or present can cost.
inline void CopyFrames(benchmark::State& state, int width, int height) {
  std::vector<unsigned> from(size_t(width) * size_t(height), 0x00F0F0F0), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(unsigned));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace bench
