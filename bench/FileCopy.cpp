// Copying a 1 GiB file through the File Manager (FSRead and FSWrite with
// 1 MiB buffers), next to cp(1) copying the same file in the same rounds.
// The copy through the toolbox should take no more than 1.2 times cp; the
// program ends with both times and their ratio. Each copy's data is written through to the
// disk outside the timed part, so one copy's write-back does not fall on the
// next.
//
// The files lie in a temporary folder under $TMPDIR (or /tmp), removed at
// the end; 2 GiB must be free there.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "toolbox/Files.h"

extern char** environ;

namespace {

constexpr SInt64 kFileBytes = SInt64(1) << 30;
constexpr SInt32 kBufferBytes = 1 << 20;
constexpr double kTargetRatio = 1.2;
using Clock = std::chrono::steady_clock;

// The last run's figures, for the closing line.
double gRatio = 0, gCpMs = 0, gToolboxMs = 0;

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

  // Writes the copy through to the disk and removes it with its companion.
  void SettleCopy() const {
    int fd = open(Copy().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      fdatasync(fd);
      close(fd);
    }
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

// One round copies the file both ways, taking turns at going first so that
// neither always finds the caches as the other left them. The benchmark's
// time is that of the copy through the toolbox; cp's time is its counter.
void BM_FileCopy(benchmark::State& state) {
  Files& files = TheFiles();
  if (!files.Ready()) return state.SkipWithError("no room for the 1 GiB source file");
  std::vector<char> buffer(kBufferBytes);
  double cpSeconds = 0, toolboxSeconds = 0;
  bool cpFirst = true;
  for (auto _ : state) {
    double cp = 0, toolbox = 0;
    for (int turn = 0; turn < 2; ++turn) {
      bool doCp = (turn == 0) == cpFirst;
      auto start = Clock::now();
      bool ok = doCp ? RunCp(files.Source(), files.Copy())
                     : CopyThroughFileManager(files.Source(), files.Copy(), buffer);
      double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      if (!ok) return state.SkipWithError(doCp ? "cp failed" : "File Manager copy failed");
      files.SettleCopy();
      (doCp ? cp : toolbox) = seconds;
    }
    cpFirst = !cpFirst;
    state.SetIterationTime(toolbox);
    cpSeconds += cp;
    toolboxSeconds += toolbox;
  }
  const double rounds = double(state.iterations());
  state.counters["cp_ms"] = cpSeconds / rounds * 1e3;
  state.counters["toolbox_ms"] = toolboxSeconds / rounds * 1e3;
  state.counters["ratio"] = toolboxSeconds / cpSeconds;
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileBytes);
  gRatio = toolboxSeconds / cpSeconds;
  gCpMs = cpSeconds / rounds * 1e3;
  gToolboxMs = toolboxSeconds / rounds * 1e3;
}
BENCHMARK(BM_FileCopy)->Iterations(4)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (gRatio > 0)
    std::printf("1 GiB copy: cp %.0f ms, FSRead/FSWrite %.0f ms, ratio %.2f (target <= %.1f): %s\n",
                gCpMs, gToolboxMs, gRatio, kTargetRatio,
                gRatio <= kTargetRatio ? "ok" : "too slow");
  benchmark::Shutdown();
  return 0;
}
