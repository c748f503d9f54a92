// Copying a 1 GiB file through the File Manager (FSRead and FSWrite with
// 1 MiB buffers), next to cp(1) copying the same file in the same rounds.
// The copy through the toolbox should take no more than 1.2 times cp.
//
// Each copy is timed twice: until the copying call returns (the data may
// still be only in the page cache) and until its data is on the disk
// (fdatasync of the copy, the same for both). cp copies inside the kernel
// (copy_file_range) while the toolbox copy passes every byte through the
// caller's buffer, so the first figure compares one memory copy with two;
// the second is what a user waits for. A plain loop of read and write calls
// with the same buffer (as dd(1) copies) runs beside them: the least such a
// copy can cost. Rounds take turns at which copy goes first. The program ends with the medians of
// the rounds' ratios, and the processor times, which swing less than wall-clock times on a busy
// machine.
//
// The files lie in a temporary folder under $TMPDIR (or /tmp), removed at
// the end; 2 GiB must be free there.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "toolbox/Files.h"

extern char** environ;

namespace {

constexpr SInt64 kFileBytes = SInt64(1) << 30;
constexpr SInt32 kBufferBytes = 1 << 20;
constexpr double kTargetRatio = 1.2;
using Clock = std::chrono::steady_clock;

class Files {
 public:
  Files() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qbbench-XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    mFolder = pattern;
    // The source: a pattern that no file system can compress or share.
    int fd = open(Source().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<UInt32> block(kBufferBytes / 4);
    UInt32 seed = 12345;
    bool written = fd >= 0;
    for (SInt64 done = 0; written && done < kFileBytes; done += kBufferBytes) {
      for (UInt32& word : block) word = seed = seed * 1664525u + 1013904223u;
      written = write(fd, block.data(), kBufferBytes) == kBufferBytes;
    }
    if (fd >= 0) {
      fdatasync(fd);
      close(fd);
    }
    mReady = written;
  }
  ~Files() {
    std::error_code ignored;
    if (!mFolder.empty()) std::filesystem::remove_all(mFolder, ignored);
  }
  bool Ready() const { return mReady; }
  std::string Source() const { return mFolder + "/source"; }
  std::string Copy() const { return mFolder + "/copy"; }

  // Writes the copy through to the disk.
  void FlushCopy() const {
    int fd = open(Copy().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      fdatasync(fd);
      close(fd);
    }
  }

  // Removes the copy with its companion.
  void RemoveCopy() const {
    unlink(Copy().c_str());
    unlink((mFolder + "/._copy").c_str());  // its Finder information
  }

 private:
  std::string mFolder;
  bool mReady = false;
};

Files& TheFiles() {
  static Files files;
  return files;
}

bool RunCp(const std::string& from, const std::string& to) {
  std::string cp = "cp", a = from, b = to;
  char* argv[] = {cp.data(), a.data(), b.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool CopyThroughFileManager(const std::string& from, const std::string& to,
                            std::vector<char>& buffer) {
  FSSpec source, copy;
  if (FSPathMakeFSSpec(from, &source) != noErr || FSPathMakeFSSpec(to, &copy) != fnfErr)
    return false;
  SInt16 in = 0, out = 0;
  if (FSpOpenDF(&source, fsRdPerm, &in) != noErr) return false;
  bool ok = FSpCreate(&copy, 'ttxt', 'TEXT', smSystemScript) == noErr &&
            FSpOpenDF(&copy, fsRdWrPerm, &out) == noErr;
  OSErr readErr = noErr;
  while (ok && readErr == noErr) {
    SInt32 count = kBufferBytes;
    readErr = FSRead(in, &count, buffer.data());
    if (readErr != noErr && readErr != eofErr) ok = false;
    if (count > 0 && FSWrite(out, &count, buffer.data()) != noErr) ok = false;
  }
  FSClose(in);
  if (out) FSClose(out);
  return ok;
}

// The same copy by plain read and write calls with the same buffer, as
// dd(1) does it: what the toolbox copy costs at the least.
bool CopyByReadWrite(const std::string& from, const std::string& to, std::vector<char>& buffer) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  bool ok = in >= 0 && out >= 0;
  ssize_t got;
  while (ok && (got = read(in, buffer.data(), buffer.size())) > 0)
    ok = write(out, buffer.data(), size_t(got)) == got;
  if (in >= 0) close(in);
  if (out >= 0) close(out);
  return ok;
}

// Processor time (user and system) of this process or of its finished
// children, in seconds.
double CpuSeconds(int who) {
  rusage usage;
  getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Timing {
  double cached = 0, onDisk = 0, cpu = 0;
};

// The last run's figures (means of the rounds, and medians of their
// ratios), for the closing lines.
struct Result {
  Timing cp, toolbox, plain;
  double cachedRatio = 0, diskRatio = 0, cpuRatio = 0, plainDiskRatio = 0;
} gResult;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The benchmark's time is that of the toolbox copy until its data is on the
// disk; the rest are counters and the closing lines.
void BM_FileCopy(benchmark::State& state) {
  Files& files = TheFiles();
  if (!files.Ready()) return state.SkipWithError("no room for the 1 GiB source file");
  std::vector<char> buffer(kBufferBytes);
  std::vector<double> cachedRatios, diskRatios, cpuRatios;
  std::vector<double> plainRatios;
  Timing cpTotal, toolboxTotal, plainTotal;
  int first = 0;
  for (auto _ : state) {
    Timing timings[3];  // cp, toolbox, plain read and write
    for (int turn = 0; turn < 3; ++turn) {
      int which = (first + turn) % 3;
      int who = which == 0 ? RUSAGE_CHILDREN : RUSAGE_SELF;
      double cpuStart = CpuSeconds(who);
      auto start = Clock::now();
      bool ok = which == 0   ? RunCp(files.Source(), files.Copy())
                : which == 1 ? CopyThroughFileManager(files.Source(), files.Copy(), buffer)
                             : CopyByReadWrite(files.Source(), files.Copy(), buffer);
      Timing& timing = timings[which];
      timing.cached = SecondsSince(start);
      timing.cpu = CpuSeconds(who) - cpuStart;
      files.FlushCopy();
      timing.onDisk = SecondsSince(start);
      files.RemoveCopy();
      if (!ok) return state.SkipWithError("a copy failed");
    }
    first = (first + 1) % 3;
    const Timing &cp = timings[0], &toolbox = timings[1], &plain = timings[2];
    state.SetIterationTime(toolbox.onDisk);
    std::printf(
        "round: cp %.0f ms (on disk %.0f, cpu %.0f), FSRead/FSWrite %.0f ms (on disk %.0f, "
        "cpu %.0f), read/write %.0f ms (on disk %.0f, cpu %.0f)\n",
        cp.cached * 1e3, cp.onDisk * 1e3, cp.cpu * 1e3, toolbox.cached * 1e3, toolbox.onDisk * 1e3,
        toolbox.cpu * 1e3, plain.cached * 1e3, plain.onDisk * 1e3, plain.cpu * 1e3);
    cachedRatios.push_back(toolbox.cached / cp.cached);
    diskRatios.push_back(toolbox.onDisk / cp.onDisk);
    plainRatios.push_back(toolbox.onDisk / plain.onDisk);
    if (cp.cpu > 0) cpuRatios.push_back(toolbox.cpu / cp.cpu);
    for (auto [total, one] : {std::pair{&cpTotal, &cp}, std::pair{&toolboxTotal, &toolbox},
                              std::pair{&plainTotal, &plain}}) {
      total->cached += one->cached;
      total->onDisk += one->onDisk;
      total->cpu += one->cpu;
    }
  }
  const double rounds = double(state.iterations());
  Result& r = gResult;
  r.cp = {cpTotal.cached / rounds, cpTotal.onDisk / rounds, cpTotal.cpu / rounds};
  r.toolbox = {toolboxTotal.cached / rounds, toolboxTotal.onDisk / rounds,
               toolboxTotal.cpu / rounds};
  r.cachedRatio = Median(cachedRatios);
  r.diskRatio = Median(diskRatios);
  r.cpuRatio = Median(cpuRatios);
  r.plain = {plainTotal.cached / rounds, plainTotal.onDisk / rounds, plainTotal.cpu / rounds};
  r.plainDiskRatio = Median(plainRatios);
  state.counters["cp_on_disk_ms"] = r.cp.onDisk * 1e3;
  state.counters["ratio_on_disk"] = r.diskRatio;
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_FileCopy)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  const Result& r = gResult;
  if (r.diskRatio > 0) {
    std::printf("1 GiB copy, means of the rounds:\n");
    for (auto [what, cp, toolbox, plain] :
         {std::tuple{"until the call returns", r.cp.cached, r.toolbox.cached, r.plain.cached},
          std::tuple{"until on the disk", r.cp.onDisk, r.toolbox.onDisk, r.plain.onDisk},
          std::tuple{"processor time", r.cp.cpu, r.toolbox.cpu, r.plain.cpu}})
      std::printf("  %-22s cp %.0f ms, FSRead/FSWrite %.0f ms, read/write %.0f ms\n", what,
                  cp * 1e3, toolbox * 1e3, plain * 1e3);
    std::printf(
        "median ratios: on disk %.2f (target <= %.1f: %s), call returned %.2f, processor "
        "%.2f\n",
        r.diskRatio, kTargetRatio, r.diskRatio <= kTargetRatio ? "ok" : "too slow", r.cachedRatio,
        r.cpuRatio);
  }
  benchmark::Shutdown();
  return 0;
}
