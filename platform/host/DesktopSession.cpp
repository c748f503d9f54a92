#include "host/DesktopSession.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>

#include "toolbox/Debug.h"

namespace {

// Set from the signal handler: a lock-free atomic is safe to touch there.
std::atomic<int> gQuitSignals{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

std::atomic<bool> gDisplayLost{false};

bool gCatching = false;
struct sigaction gPreviousTerm;
struct sigaction gPreviousInt;

void OnQuitSignal(int) {
  gQuitSignals.store(1);
}

void Say(std::string_view text) {
  Str255 message;
  message[0] = UInt8(std::min<size_t>(text.size(), 255));
  std::copy_n(text.begin(), message[0], message + 1);
  DebugStr(message);
}

void NoteLost() {
  if (gDisplayLost.exchange(true)) return;
  Say("the display connection went away; quitting");
}

// Protocol errors arrive after the request that caused them. Xlib's own
// handler prints and ends the process, which a request about a window that
// was just destroyed (a race the server may win) must not do; such errors are
// dropped and any other is said in one line.
int OnProtocolError(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  Say("X protocol error " + std::to_string(int(error->error_code)) + " in request " +
      std::to_string(int(error->request_code)) + "; going on");
  return 0;
}

// Xlib calls this first when a connection breaks; its own version prints and
// exits, which would run our destructors against a dead connection.
int OnIOError(Display*) {
  NoteLost();
  return 0;
}

// Called after the I/O error handler; returning keeps the process alive, and
// Xlib then refuses further work on the display instead of blocking on it.
void OnIOErrorExit(Display*, void*) {
  NoteLost();
}

}  // namespace

namespace host {

void CatchQuitSignals() {
  if (gCatching) return;
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a poll or sleep under way returns early
  sigaction(SIGTERM, &action, &gPreviousTerm);
  sigaction(SIGINT, &action, &gPreviousInt);
  gCatching = true;
}

void RestoreQuitSignals() {
  if (!gCatching) return;
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
  sigaction(SIGINT, &gPreviousInt, nullptr);
  gCatching = false;
}

bool TakeQuitSignal() {
  return gQuitSignals.exchange(0) != 0;
}

void WatchDisplayOf(SDL_Window* window) {
  if (!window) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  if (!info.info.x11.display) return;
  XSetIOErrorHandler(OnIOError);
  XSetIOErrorExitHandler(info.info.x11.display, OnIOErrorExit, nullptr);
}

void TolerateXProtocolErrors() {
  XSetErrorHandler(OnProtocolError);
}

bool DisplayLost() {
  return gDisplayLost.load();
}

}  // namespace host
