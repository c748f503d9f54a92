// The word library on 10 MiB of English prose (Debian's licence texts,
// repeated, with the carriage-return line ends of the library's platform):
// AddHandleToTextLib (encode, from an empty dictionary) beside
// zstd -1 compressing the same text, and ExtractPassage (decode) beside
// gzip's inflate of the same text, in one run. The targets: encode at least
// as fast as zstd -1, decode at least as fast as gzip -d. The counters give
// the token stream's size beside zstd's and gzip's output.

#include "SupportTextLib/WordLibrary.h"

#include <benchmark/benchmark.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Prose.h"
#include "toolbox/Memory.h"

namespace {

constexpr std::size_t kTextSize = 10 << 20;

const std::string& Text() {
  static const std::string text = [] {
    std::string prose = ProseOfSize(kTextSize);
    std::replace(prose.begin(), prose.end(), '\n', '\r');
    return prose;
  }();
  return text;
}

Handle HandleOf(const std::string& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// A fresh empty dictionary; the one before is given back.
void FreshDictionary() {
  Handle words, offsets;
  GetTextLib(&words, &offsets);
  SetTextLib(NewHandle(0), NewHandle(0));
  DisposeHandle(words);
  DisposeHandle(offsets);
}

void SetThroughput(benchmark::State& state) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextSize));
}

void BM_AddHandleToTextLib(benchmark::State& state) {
  Size tokenBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreshDictionary();
    Handle text = HandleOf(Text());
    state.ResumeTiming();
    slTextTokenHand tokens = AddHandleToTextLib(text);
    state.PauseTiming();
    tokenBytes = GetHandleSize(reinterpret_cast<Handle>(tokens));
    DisposeHandle(reinterpret_cast<Handle>(tokens));
    DisposeHandle(text);
    state.ResumeTiming();
  }
  Handle words, offsets;
  GetTextLib(&words, &offsets);
  state.counters["token_bytes"] = double(tokenBytes);
  state.counters["dictionary_bytes"] = double(GetHandleSize(words) + GetHandleSize(offsets));
  SetThroughput(state);
}

void BM_zstd1_compress(benchmark::State& state) {
  const std::string& text = Text();
  std::vector<char> out(ZSTD_compressBound(text.size()));
  std::size_t size = 0;
  for (auto _ : state) {
    size = ZSTD_compress(out.data(), out.size(), text.data(), text.size(), 1);
    benchmark::DoNotOptimize(size);
  }
  state.counters["zstd_bytes"] = double(size);
  SetThroughput(state);
}

void BM_ExtractPassage(benchmark::State& state) {
  FreshDictionary();
  Handle text = HandleOf(Text());
  Handle tokens = reinterpret_cast<Handle>(AddHandleToTextLib(text));
  Size decoded = 0;
  for (auto _ : state) {
    Handle passage = ExtractPassage(tokens);
    decoded = GetHandleSize(passage);
    DisposeHandle(passage);
  }
  state.counters["decoded_bytes"] = double(decoded);
  DisposeHandle(tokens);
  DisposeHandle(text);
  SetThroughput(state);
}

// gzip's own format and level (6), inflated as gzip -d does.
void BM_gzip_decompress(benchmark::State& state) {
  const std::string& text = Text();
  std::vector<Bytef> packed(compressBound(uLong(text.size())) + 64);
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = uInt(text.size());
  z.next_out = packed.data();
  z.avail_out = uInt(packed.size());
  deflate(&z, Z_FINISH);
  const std::size_t packedSize = z.total_out;
  deflateEnd(&z);

  std::vector<Bytef> out(text.size());
  for (auto _ : state) {
    z_stream in{};
    inflateInit2(&in, 15 + 16);
    in.next_in = packed.data();
    in.avail_in = uInt(packedSize);
    in.next_out = out.data();
    in.avail_out = uInt(out.size());
    inflate(&in, Z_FINISH);
    benchmark::DoNotOptimize(in.total_out);
    inflateEnd(&in);
  }
  state.counters["gzip_bytes"] = double(packedSize);
  SetThroughput(state);
}

}  // namespace

BENCHMARK(BM_AddHandleToTextLib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_zstd1_compress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractPassage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gzip_decompress)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
