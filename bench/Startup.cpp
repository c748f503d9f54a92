// Start-up of the real program: the time from exec of the built
// Quillby.app/Contents/MacOS/Quillby until its window's first frame shows on a
// virtual X display (Xvfb), in turns with a minimal SDL program of ours that
// opens one window and presents one white frame (bench/minimal), and the exec
// of /bin/true, in the same run.
// The window is watched from outside with Xlib: its mapping comes as an
// event of the screen's root (the watcher sleeps until then, taking no
// processor time from the program it measures), and it counts as shown once
// the paper of its picture (white) is on the screen, that is once the
// program has presented its first frame. The program ends with the median start-up
// beside the minimal program's, and their ratio (goal: at most 1.2), and with
// the processor time each had used by then, all threads together: on a
// machine with few cores, work done beside the main thread still delays it.
//
// Needs Xvfb (scripts/install-deps installs it); without it, or without the
// built bundle, the benchmark says so and measures nothing.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kTargetMs = 150.0;
constexpr auto kGiveUp = std::chrono::seconds(10);
// A point of the colouring window's content (below the 20-pixel menu bar)
// where the picture is white paper.
constexpr int kPaperX = 8, kPaperY = 28;

fs::path ProgramPath() {
  // The benchmark lies in <build>/bench; the bundle in <build>.
  const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  return build / "Quillby.app" / "Contents" / "MacOS" / "Quillby";
}

fs::path MinimalPath() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "minimal" / "minimal_window";
}

// Starts `path` with no arguments, its output thrown away; 0 on failure.
pid_t Spawn(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = path;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? 0 : pid;
}

int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

// A virtual display for the whole run, stopped at the end.
class VirtualDisplay {
 public:
  bool Start() {
    int ready[2];
    if (pipe(ready) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char xvfb[] = "Xvfb", fd[] = "-displayfd", three[] = "3", screen[] = "-screen", zero[] = "0",
         size[] = "1024x768x24", nolisten[] = "-nolisten", tcp[] = "tcp";
    char* argv[] = {xvfb, fd, three, screen, zero, size, nolisten, tcp, nullptr};
    const int failed = posix_spawnp(&mPid, "Xvfb", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    if (failed) {
      mPid = 0;
      close(ready[0]);
      return false;
    }
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) return false;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    mDisplay = XOpenDisplay(nullptr);
    // Top-level windows report their mapping to the watcher.
    if (mDisplay) XSelectInput(mDisplay, DefaultRootWindow(mDisplay), SubstructureNotifyMask);
    // Windows come and go while they are looked at; a request about one that
    // is gone fails, and that is no reason to stop.
    XSetErrorHandler(IgnoreError);
    return mDisplay != nullptr;
  }

  ~VirtualDisplay() {
    if (mDisplay) XCloseDisplay(mDisplay);
    if (mPid > 0) {
      kill(mPid, SIGTERM);
      waitpid(mPid, nullptr, 0);
    }
  }

  Display* display() const { return mDisplay; }

 private:
  pid_t mPid = 0;
  Display* mDisplay = nullptr;
};

VirtualDisplay* gDisplay = nullptr;

// Whether `window` is titled "Quillby".
bool IsQuillbyWindow(Display* display, Window window) {
  char* name = nullptr;
  if (!XFetchName(display, window, &name) || !name) return false;
  const bool quillby = std::strcmp(name, "Quillby") == 0;
  XFree(name);
  return quillby;
}

// Waits up to `ms` for the display to have something to say.
void WaitForDisplay(Display* display, int ms) {
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  if (XPending(display) == 0) poll(&connection, 1, ms);
}

// The top-level window titled "Quillby" mapped since the last call, or 0,
// from the events of the screen's root (no request while nothing happens).
Window MappedQuillbyWindow(Display* display) {
  Window found = 0;
  while (!found && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && IsQuillbyWindow(display, event.xmap.window))
      found = event.xmap.window;
  }
  return found;
}

// Whether the window shows white at the paper point yet.
bool ShowsPaper(Display* display, Window window) {
  XImage* image = XGetImage(display, window, kPaperX, kPaperY, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  const unsigned long white = image->red_mask | image->green_mask | image->blue_mask;
  XDestroyImage(image);
  return (pixel & white) == white;
}

struct StartupTimes {
  double mappedMs = 0;
  double firstFrameMs = 0;
  double processorMs = 0;  // of all its threads, when the frame was seen
};

// The processor time `pid` has used so far, all its threads together, from
// the scheduler's own accounting (nanoseconds, unlike the ticks of /proc/PID/stat).
double ProcessorMs(pid_t pid) {
  double total = 0;
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    FILE* file = std::fopen((task.path() / "schedstat").c_str(), "r");
    if (!file) continue;
    unsigned long long runNs = 0;
    if (std::fscanf(file, "%llu", &runNs) == 1) total += double(runNs) / 1e6;
    std::fclose(file);
  }
  return total;
}

// Runs the program once: how long until its window is mapped and until its
// first frame shows. Nothing when it did not show within kGiveUp.
std::optional<StartupTimes> TimeOneStartup(Display* display, const std::string& program) {
  XSync(display, True);  // what earlier runs left is no news
  const Clock::time_point start = Clock::now();
  const pid_t pid = Spawn(program);
  if (!pid) return std::nullopt;
  std::optional<StartupTimes> times;
  Window window = 0;
  double mappedMs = 0;
  while (Clock::now() - start < kGiveUp) {
    if (!window) {
      // Until the window maps, the watcher sleeps on the display's events
      // rather than asking it, so as not to take the time it measures.
      WaitForDisplay(display, 1);
      window = MappedQuillbyWindow(display);
      if (window)
        mappedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    if (window && ShowsPaper(display, window)) {
      times = StartupTimes{mappedMs,
                           std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
                           ProcessorMs(pid)};
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return std::nullopt;  // it ended on its own
    if (window) usleep(250);
  }
  // The desktop's quit: the program leaves its loop and ends. A quit request
  // that lands just before SDL starts waiting can be missed (SDL then waits
  // on the display for good), so a program still there after a while is
  // killed.
  kill(pid, SIGTERM);
  const Clock::time_point asked = Clock::now();
  while (waitpid(pid, nullptr, WNOHANG) != pid) {
    if (Clock::now() - asked > std::chrono::seconds(2)) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
    usleep(1000);
  }
  XSync(display, False);
  return times;
}

std::vector<double> gFirstFrames;
std::vector<double> gMinimalFirstFrames;
std::vector<double> gProcessor;
std::vector<double> gMinimalProcessor;

// Quillby and the minimal program in turns, which of them goes first
// alternating too, so that both meet the machine and the display in the
// same states; the iteration time is Quillby's.
void BM_QuillbyBesideMinimal(benchmark::State& state) {
  const std::string quillby = ProgramPath().string(), minimal = MinimalPath().string();
  double mappedMs = 0;
  bool quillbyFirst = true;
  for (auto _ : state) {
    std::optional<StartupTimes> ours, reference;
    if (quillbyFirst) {
      ours = TimeOneStartup(gDisplay->display(), quillby);
      reference = TimeOneStartup(gDisplay->display(), minimal);
    } else {
      reference = TimeOneStartup(gDisplay->display(), minimal);
      ours = TimeOneStartup(gDisplay->display(), quillby);
    }
    quillbyFirst = !quillbyFirst;
    if (!ours || !reference) {
      state.SkipWithError("a window did not show");
      return;
    }
    state.SetIterationTime(ours->firstFrameMs / 1000.0);
    mappedMs += ours->mappedMs;
    gFirstFrames.push_back(ours->firstFrameMs);
    gMinimalFirstFrames.push_back(reference->firstFrameMs);
    gProcessor.push_back(ours->processorMs);
    gMinimalProcessor.push_back(reference->processorMs);
  }
  // When Quillby's window was mapped, before its first frame was drawn into it.
  state.counters["mapped_ms"] = benchmark::Counter(mappedMs, benchmark::Counter::kAvgIterations);
}

void BM_ExecBinTrue(benchmark::State& state) {
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn("/bin/true");
    if (pid) waitpid(pid, nullptr, 0);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!fs::exists(ProgramPath())) {
    std::printf("Startup: %s is not built; nothing measured\n", ProgramPath().c_str());
    return 0;
  }
  VirtualDisplay display;
  if (!display.Start()) {
    std::printf(
        "Startup: Xvfb could not be started (scripts/install-deps installs it); "
        "nothing measured\n");
    return 0;
  }
  gDisplay = &display;

  if (!fs::exists(MinimalPath())) {
    std::printf("Startup: %s is not built; nothing measured\n", MinimalPath().c_str());
    return 0;
  }
  benchmark::RegisterBenchmark("Startup/QuillbyBesideMinimalSdlWindow", BM_QuillbyBesideMinimal)
      ->UseManualTime()
      ->Iterations(30)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Startup/ExecBinTrue", BM_ExecBinTrue)
      ->UseManualTime()
      ->Iterations(50)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  auto median = [](std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
  };
  if (!gFirstFrames.empty()) {
    std::vector<double> ratios;
    for (size_t i = 0; i < gFirstFrames.size(); ++i)
      ratios.push_back(gFirstFrames[i] / gMinimalFirstFrames[i]);
    const size_t runs = gFirstFrames.size();
    const double quillby = median(gFirstFrames), minimal = median(gMinimalFirstFrames);
    std::printf("Startup: exec to first frame, median %.1f ms of %zu runs (target under %.0f ms)\n",
                quillby, runs, kTargetMs);
    std::printf(
        "Startup: the minimal SDL window, median %.1f ms in the same rounds; Quillby takes %.2f "
        "times it (median of the rounds' ratios %.2f; goal: at most 1.2)\n",
        minimal, quillby / minimal, median(ratios));
    std::printf(
        "Startup: processor time to the first frame, all threads, median %.1f ms for Quillby "
        "and %.1f ms for the minimal SDL window\n",
        median(gProcessor), median(gMinimalProcessor));
  }
  return 0;
}
