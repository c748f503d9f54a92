// FindText over 1 GiB of prose with the pattern placed near the end, beside
// glibc's memmem on the same buffer in the same run: exact and case-free,
// patterns of 8 and 32 bytes. The figure to read is bytes per second; the
// targets are at least 0.9x memmem for the exact search and 0.8x memmem
// (exact) for the case-free one.

#include "SupportLib/TextSearch.h"

#include <benchmark/benchmark.h>
#include <string.h>

#include <string>

#include "Prose.h"

namespace {

constexpr std::size_t kBufferSize = std::size_t(1) << 30;
constexpr std::size_t kPatternAt = kBufferSize - 4096;

// Patterns that the licences never contain, so the only match is the planted one.
std::string Pattern(std::size_t size) {
  std::string pattern = "Quillby paints the whole picture with nine colours";
  return pattern.substr(0, size);
}

const std::string& Buffer() {
  static const std::string buffer = [] {
    std::string text = ProseOfSize(kBufferSize);
    const std::string longest = Pattern(32);
    text.replace(kPatternAt, longest.size(), longest);
    return text;
  }();
  return buffer;
}

void Report(benchmark::State& state, std::size_t found) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * int64_t(kBufferSize));
  if (found != kPatternAt) state.SkipWithError("the planted pattern was not found where it lies");
}

void BM_memmem_exact(benchmark::State& state) {
  const std::string& text = Buffer();
  const std::string pattern = Pattern(static_cast<std::size_t>(state.range(0)));
  std::size_t found = 0;
  for (auto _ : state) {
    const void* hit = memmem(text.data(), text.size(), pattern.data(), pattern.size());
    found = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : 0;
    benchmark::DoNotOptimize(found);
  }
  Report(state, found);
}

void BM_FindText_exact(benchmark::State& state) {
  const std::string& text = Buffer();
  const std::string pattern = Pattern(static_cast<std::size_t>(state.range(0)));
  std::size_t found = 0;
  for (auto _ : state) {
    found = FindText(text.data(), UInt32(text.size()), 0, pattern.data(), UInt32(pattern.size()), 0,
                     kFindExact);
    benchmark::DoNotOptimize(found);
  }
  Report(state, found);
}

void BM_FindText_casefree(benchmark::State& state) {
  const std::string& text = Buffer();
  std::string pattern = Pattern(static_cast<std::size_t>(state.range(0)));
  for (auto& c : pattern) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  std::size_t found = 0;
  for (auto _ : state) {
    found =
        FindText(text.data(), UInt32(text.size()), 0, pattern.data(), UInt32(pattern.size()), 0, 0);
    benchmark::DoNotOptimize(found);
  }
  Report(state, found);
}

}  // namespace

BENCHMARK(BM_memmem_exact)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindText_exact)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindText_casefree)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
