// The record files and the file byte-range edits, side by side with what a
// user would compare them with, in one run:
// * 100,000 entries of 100 bytes saved under distinct keys, the file closed
//   and opened again, and every entry read back by key: the mapped record
//   file against SQLite doing the same (one table with a primary key on the
//   four key fields, one transaction for the inserts, prepared statements).
//   Beside it, 10,000 lookups in a map of 10,000 entries by the plain scan in
//   map order and through the index.
// * Inserting and removing 1 byte at offset 0 of a 1 GiB file against `cp`
//   of that file.
// * Counting the records of a keyed entry file of 100,000 records against
//   reading the file once with `cat`.
// The program ends with the ratios. Files go to a folder made under $TMPDIR
// (or /tmp) and removed at the end.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "SupportFiles/FileBytes.h"
#include "SupportFiles/KeyedEntryFile.h"
#include "SupportFiles/MappedRecordFile.h"
#include "toolbox/Files.h"
#include "toolbox/Memory.h"

#if QB_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 100000;
constexpr int kEntryLength = 100;
constexpr int kScanEntries = 10000;
// 1 << 30 is 1,073,741,824 bytes; BigFile writes it as 1024 blocks of 1 MiB and reuses the file
// only when its size is exactly this.
constexpr SInt64 kBigFile = SInt64(1) << 30;

// Set by main before any benchmark runs; every file path below is built under it.
std::string gFolder;
// Keyed by the short names main passes to Ratio; a benchmark that returns before calling Note
// leaves no entry, and that ratio is then not printed.
std::map<std::string, double> gSecondsPerIteration;

// Stores the mean time of one iteration, e.g. three iterations totalling 0.9 s store 0.3.
void Note(benchmark::State& state, const std::string& name, double seconds) {
  gSecondsPerIteration[name] = seconds / double(state.iterations());
}

// Wall-clock time on the monotonic clock, so disk writes and child processes count in the figures
// passed to Note.
double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

FSSpec SpecOf(const std::string& path) {
  // Zero-filled first, so any field the call leaves alone is zero.
  FSSpec spec{};
  FSPathMakeFSSpec(path, &spec);
  return spec;
}

void MappedSaveCloseOpenRead(benchmark::State& state) {
  const std::string data(kEntryLength, 'm');
  const std::string path = gFolder + "/bench.mrf";
  double seconds = 0;
  for (auto _ : state) {
    // Removed outside the measured span, so each iteration's saves go into a new, empty file.
    fs::remove(path);
    const double start = Now();
    const FSSpec spec = SpecOf(path);
    SInt16 refNum = 0;
    // The `||` tries the open only when the create returned zero.
    if (CreateMFile(&spec, 'RSED', 'DATA') || OpenMFile(&spec, fsRdWrPerm, &refNum)) {
      state.SkipWithError("cannot make the file");
      return;
    }
    // Keys differ only in the second field; SQLite's primary key uses the same four values.
    for (UInt32 i = 0; i < kEntries; ++i)
      SaveMEntry(refNum, {'TEXT', i, 0, 0}, data.data(), kEntryLength);
    CloseMFile(refNum);
    // Opened again read-only, so every read comes after a full close of the written file.
    OpenMFile(&spec, fsRdPerm, &refNum);
    long found = 0;
    for (UInt32 i = 0; i < kEntries; ++i) {
      Handle h = ReadMEntry(refNum, {'TEXT', i, 0, 0});
      if (h) ++found;
      DisposeHandle(h);
    }
    CloseMFile(refNum);
    seconds += Now() - start;
    // The error marks the run but the loop goes on, so the time is still noted.
    if (found != kEntries) state.SkipWithError("entries missing");
  }
  Note(state, "mapped", seconds);
}
// Fixed at three iterations, since each one writes and reads 100,000 entries.
BENCHMARK(MappedSaveCloseOpenRead)->Unit(benchmark::kMillisecond)->Iterations(3);

#if QB_HAVE_SQLITE
void SQLiteInsertCloseOpenSelect(benchmark::State& state) {
  const std::string data(kEntryLength, 's');
  const std::string path = gFolder + "/bench.sqlite";
  double seconds = 0;
  for (auto _ : state) {
    fs::remove(path);
    // The rollback journal is removed too, so a leftover one cannot be applied to the new
    // database.
    fs::remove(path + "-journal");
    const double start = Now();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE entries (type INTEGER, c1 INTEGER, c2 INTEGER, c3 INTEGER, "
                 "data BLOB, PRIMARY KEY (type, c1, c2, c3))",
                 nullptr, nullptr, nullptr);
    // One transaction around all inserts, so SQLite commits once rather than once per row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO entries VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < kEntries; ++i) {
      // 'TEXT' is an int, bound as the same value the mapped key holds.
      sqlite3_bind_int64(insert, 1, 'TEXT');
      sqlite3_bind_int64(insert, 2, i);
      sqlite3_bind_int64(insert, 3, 0);
      sqlite3_bind_int64(insert, 4, 0);
      // SQLITE_STATIC fits because `data` outlives the statement.
      sqlite3_bind_blob(insert, 5, data.data(), kEntryLength, SQLITE_STATIC);
      sqlite3_step(insert);
      // Reset so the same prepared statement can be stepped for the next row.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT data FROM entries WHERE type = ? AND c1 = ? AND c2 = ? AND c3 = ?",
                       -1, &select, nullptr);
    long found = 0;
    for (int i = 0; i < kEntries; ++i) {
      sqlite3_bind_int64(select, 1, 'TEXT');
      sqlite3_bind_int64(select, 2, i);
      sqlite3_bind_int64(select, 3, 0);
      sqlite3_bind_int64(select, 4, 0);
      if (sqlite3_step(select) == SQLITE_ROW) {
        // A copy the caller owns, as ReadMEntry gives.
        Handle h = NewHandle(sqlite3_column_bytes(select, 0));
        BlockMoveData(sqlite3_column_blob(select, 0), *h, GetHandleSize(h));
        DisposeHandle(h);
        ++found;
      }
      // Reset after each lookup, whether or not a row came back, so the next bind and step start
      // fresh.
      sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    seconds += Now() - start;
    if (found != kEntries) state.SkipWithError("rows missing");
  }
  Note(state, "sqlite", seconds);
}
BENCHMARK(SQLiteInsertCloseOpenSelect)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

// 10,000 lookups in a map of 10,000 entries: the plain scan, and the index.
void LookupsInTenThousand(benchmark::State& state, bool scan) {
  // The file is built outside the timed loop; both captures use this path and rebuild it.
  const std::string path = gFolder + "/scan.mrf";
  fs::remove(path);
  const FSSpec spec = SpecOf(path);
  SInt16 refNum = 0;
  CreateMFile(&spec, 'RSED', 'DATA');
  OpenMFile(&spec, fsRdWrPerm, &refNum);
  // Zero-length entries, so the timed loop measures only finding the key.
  for (UInt32 i = 0; i < kScanEntries; ++i) SaveMEntry(refNum, {'TEXT', i, 0, 0}, "", 0);
  FileMapHandle map = abcdefGetFileMap(refNum);
  double seconds = 0;
  long found = 0;
  for (auto _ : state) {
    const double start = Now();
    for (UInt32 i = 0; i < kScanEntries; ++i) {
      if (scan) {
        UInt32 at = 0;
        // A zero return from FindMEntry counts as a hit; it walks the map's entry array over all
        // 10,000 entries.
        found += FindMEntry((**map).entries, kScanEntries, {'TEXT', i, 0, 0}, nullptr, &at) == 0;
      } else {
        // A non-negative result counts as a hit.
        found += slibFindMapRecord(map, {'TEXT', i, 0, 0}) >= 0;
      }
    }
    seconds += Now() - start;
  }
  // Keeps the lookups from being dropped as unused.
  benchmark::DoNotOptimize(found);
  CloseMFile(refNum);
  Note(state, scan ? "scan" : "index", seconds);
}
BENCHMARK_CAPTURE(LookupsInTenThousand, PlainScan, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LookupsInTenThousand, Index, false)->Unit(benchmark::kMillisecond);

std::string BigFile() {
  const std::string path = gFolder + "/big";
  // Any file of exactly 1 GiB is reused, so it is written once per run across the edit and cp
  // benchmarks.
  if (fs::exists(path) && SInt64(fs::file_size(path)) == kBigFile) return path;
  FILE* out = std::fopen(path.c_str(), "wb");
  std::vector<char> block(1 << 20);
  // Each byte is i * 131 + 7 cut to a char, e.g. i = 1 gives 138.
  for (size_t i = 0; i < block.size(); ++i) block[i] = char(i * 131 + 7);
  for (SInt64 written = 0; written < kBigFile; written += SInt64(block.size()))
    std::fwrite(block.data(), 1, block.size(), out);
  std::fclose(out);
  return path;
}

// One byte in at offset 0 (timed when `timeExpand`), one byte out (timed
// otherwise); the file is 1 GiB before each timed edit.
void EditOneByteOfOneGigabyte(benchmark::State& state, bool timeExpand) {
  const FSSpec spec = SpecOf(BigFile());
  SInt16 refNum = 0;
  FSpOpenDF(&spec, fsRdWrPerm, &refNum);
  // For the CompressFile case a byte is put in first, so each timed removal has one at offset 0 to
  // take out.
  if (!timeExpand) ExpandFile(refNum, 0, 1);
  double seconds = 0;
  for (auto _ : state) {
    const double start = Now();
    const OSErr err = timeExpand ? ExpandFile(refNum, 0, 1) : CompressFile(refNum, 0, 1);
    seconds += Now() - start;
    state.PauseTiming();
    if (err) state.SkipWithError("the edit failed");
    // The opposite edit, outside the framework's timing, brings the length back before the next
    // iteration.
    timeExpand ? CompressFile(refNum, 0, 1) : ExpandFile(refNum, 0, 1);
    state.ResumeTiming();
  }
  // Restores 1 GiB, so BigFile's size check matches on the next call.
  if (!timeExpand) CompressFile(refNum, 0, 1);
  FSClose(refNum);
  Note(state, timeExpand ? "expand" : "compress", seconds);
}
BENCHMARK_CAPTURE(EditOneByteOfOneGigabyte, ExpandFile, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(EditOneByteOfOneGigabyte, CompressFile, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

double TimeCommand(const std::string& command) {
  const double start = Now();
  // Returns -1 when the command exits nonzero; the time includes starting the shell.
  if (std::system(command.c_str()) != 0) return -1;
  return Now() - start;
}

void CopyOneGigabyteWithCp(benchmark::State& state) {
  const std::string path = BigFile();
  double seconds = 0;
  for (auto _ : state) {
    // Removal of the copy is outside the framework's timing and outside the span TimeCommand
    // measures.
    seconds += TimeCommand("cp '" + path + "' '" + path + ".copy'");
    state.PauseTiming();
    fs::remove(path + ".copy");
    state.ResumeTiming();
  }
  Note(state, "cp", seconds);
}
BENCHMARK(CopyOneGigabyteWithCp)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reused whenever it exists, with no size check.
std::string KeyedFile() {
  const std::string path = gFolder + "/bench.kef";
  if (fs::exists(path)) return path;
  std::string bytes;
  const std::string data(kEntryLength, 'k');
  for (UInt32 i = 0; i < kEntries; ++i) {
    // Each record is five big-endian 32-bit fields, 20 bytes, the first being the record's whole
    // length 120, then 100 data bytes; 100,000 records make 12,000,000 bytes.
    const UInt32 fields[5] = {UInt32(20 + kEntryLength), 'TEXT', i, 0, 0};
    for (UInt32 f : fields)
      for (int shift = 24; shift >= 0; shift -= 8) bytes += char(f >> shift);
    bytes += data;
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
  return path;
}

void CountEntriesOfAHundredThousand(benchmark::State& state) {
  const FSSpec spec = SpecOf(KeyedFile());
  SInt16 refNum = 0;
  FSpOpenDF(&spec, fsRdPerm, &refNum);
  double seconds = 0;
  for (auto _ : state) {
    const double start = Now();
    // The count is checked on every iteration, inside the measured span.
    if (CountEntries(refNum) != kEntries) state.SkipWithError("wrong count");
    seconds += Now() - start;
  }
  FSClose(refNum);
  Note(state, "count", seconds);
}
BENCHMARK(CountEntriesOfAHundredThousand)->Unit(benchmark::kMillisecond)->Iterations(10);

void ReadTheKeyedFileWithCat(benchmark::State& state) {
  const std::string path = KeyedFile();
  double seconds = 0;
  // One full read of the file, its output discarded.
  for (auto _ : state) seconds += TimeCommand("cat '" + path + "' > /dev/null");
  Note(state, "cat", seconds);
}
BENCHMARK(ReadTheKeyedFileWithCat)->Unit(benchmark::kMillisecond)->Iterations(10);

void Ratio(const char* what, const std::string& ours, const std::string& theirs) {
  // Prints nothing when either side is absent, as for "sqlite" when SQLite is not built.
  if (!gSecondsPerIteration.count(ours) || !gSecondsPerIteration.count(theirs)) return;
  const double a = gSecondsPerIteration[ours], b = gSecondsPerIteration[theirs];
  // Milliseconds per iteration of each side and their quotient, e.g. 0.6 s against 0.2 s prints
  // 3.00x.
  std::printf("%-52s %9.1f ms vs %9.1f ms: %.2fx\n", what, a * 1e3, b * 1e3, a / b);
}

}  // namespace

int main(int argc, char** argv) {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR is treated as unset.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/qbbench-XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so `pattern` then holds the made folder; on failure no
  // benchmark runs.
  if (!mkdtemp(pattern.data())) return 1;
  gFolder = pattern;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n");
  Ratio("100,000 saves + close + open + reads: mapped / SQLite", "mapped", "sqlite");
  Ratio("10,000 lookups in 10,000: plain scan / index", "scan", "index");
  Ratio("ExpandFile 1 byte at 0 of 1 GiB / cp", "expand", "cp");
  Ratio("CompressFile 1 byte at 0 of 1 GiB / cp", "compress", "cp");
  Ratio("CountEntries of 100,000 records / cat", "count", "cat");
  std::error_code ignored;
  // The error_code form keeps a failed removal from throwing at exit.
  fs::remove_all(gFolder, ignored);
  return 0;
}
