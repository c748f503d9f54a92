// SLibFindInFile on a 1 GiB file of prose in the page cache, the pattern
// placed near the end, beside grep on the same file in the same run:
// `grep -F -b -o -m1` for the exact search (the target: no slower) and
// `grep -F -i -b -o -m1` beside the case-free one. Wall-clock time, since
// grep runs as its own process. The file is made in $TMPDIR (or /tmp) and
// removed at the end.

#include "SupportFiles/SearchInFile.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Prose.h"
#include "toolbox/Files.h"

namespace {

constexpr std::size_t kFileSize = std::size_t(1) << 30;
constexpr std::size_t kPatternAt = kFileSize - 5000;
const std::string kPattern = "Quillby paints the whole picture";

struct BigFile {
  std::string path;
  BigFile() {
    const char* base = std::getenv("TMPDIR");
    path =
        std::string(base && *base ? base : "/tmp") + "/qb-search-bench-" + std::to_string(getpid());
    std::string text = ProseOfSize(kFileSize);
    text.replace(kPatternAt, kPattern.size(), kPattern);
    std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
  }
  ~BigFile() { std::remove(path.c_str()); }
};

const BigFile& File() {
  static const BigFile file;
  return file;
}

void Report(benchmark::State& state, UInt64 found) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
  if (found != kPatternAt) state.SkipWithError("the pattern was not found where it lies");
}

void SearchWithLibrary(benchmark::State& state, UInt32 flags, const std::string& pattern) {
  FSRef ref;
  FSPathMakeRef(reinterpret_cast<const UInt8*>(File().path.c_str()), &ref, nullptr);
  FileTrackerPtr tracker = NewFileTrackerWith(nullptr, &ref);
  UInt64 found = 0;
  for (auto _ : state) {
    SLibSearchParamBlock search{};
    search.searchFlags = flags;
    search.searchString = pattern.data();
    search.searchLength = UInt32(pattern.size());
    search.theFile = tracker;
    SLibFindInFile(&search);
    found = search.result ? search.result->foundLocation : 0;
    std::free(search.result);
  }
  DisposeFileTracker(tracker);
  Report(state, found);
}

void SearchWithGrep(benchmark::State& state, const char* options, const std::string& pattern) {
  const std::string command =
      std::string("grep ") + options + " -b -o -m1 '" + pattern + "' '" + File().path + "'";
  UInt64 found = 0;
  for (auto _ : state) {
    FILE* out = popen(command.c_str(), "r");
    unsigned long long offset = 0;
    found = out && std::fscanf(out, "%llu:", &offset) == 1 ? offset : 0;
    if (out) pclose(out);
  }
  Report(state, found);
}

void BM_SLibFindInFile_exact(benchmark::State& state) {
  SearchWithLibrary(state, 1, kPattern);
}
void BM_grep_F(benchmark::State& state) {
  SearchWithGrep(state, "-F", kPattern);
}
void BM_SLibFindInFile_casefree(benchmark::State& state) {
  SearchWithLibrary(state, 0, "quillby PAINTS the whole picture");
}
void BM_grep_Fi(benchmark::State& state) {
  SearchWithGrep(state, "-F -i", "quillby PAINTS the whole picture");
}

}  // namespace

BENCHMARK(BM_SLibFindInFile_exact)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_grep_F)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SLibFindInFile_casefree)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_grep_Fi)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK_MAIN();
