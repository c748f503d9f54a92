// The SDL2 host: one SDL window per host window, drawn through the window's
// own surface; X11 or Wayland, as SDL chooses. SDL is included nowhere else.
//
// Presenting writes the areas given straight into the window's surface and
// shows only those rectangles (SDL_UpdateWindowSurfaceRects). No renderer is
// made: an accelerated renderer loads the GL driver and keeps a texture and
// back buffers per window (on a machine without a GPU, Mesa's software
// rasterizer), which cost tens of megabytes for what is only ever a copy of
// pixels drawn by QuickDraw; the window surface is one image per window, in
// shared memory on X11, and nothing else. Measured on Xvfb, where GL is
// Mesa's software rasterizer as on any machine without a GPU: through a GL
// texture Quillby held 116 MB after start-up and each further window added
// 13.5 MB; through the window surface, 21 MB and 2.4 MB.
//
// Covers: windows (hidden at birth, resizable or not), presenting at the
// display's pixel density (a surface larger than the window's size in points
// gets each point as a block of pixels), mouse input including the mouse
// events SDL makes from touch and pen, keys with their text, window moves,
// resizes, close requests, focus and exposure, quit requests, one-bit
// cursors, screens, URLs (SDL_OpenURL) and file questions (the desktop's
// chooser).
// SIGTERM, SIGINT and a lost X display each become a quit request; once the
// display is gone nothing more is asked of SDL, not even to clean up.
// Leaves out: the mouse wheel, clipboards, drag and drop, a close box that
// can be taken away (SDL windows always have one; their close requests are
// reported all the same and the toolbox may ignore them).

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "host/DesktopFileChooser.h"
#include "host/DesktopSession.h"
#include "toolbox/Host.h"

namespace {

// Upper bound for one SDL wait when the caller gives no limit, so that a
// wait never outlives a lost wake-up by much.
constexpr int kLongestWaitMs = 250;

UInt32 ModifiersFrom(SDL_Keymod state) {
  UInt32 modifiers = 0;
  if (state & KMOD_SHIFT) modifiers |= kHostModShift;
  if (state & KMOD_CTRL) modifiers |= kHostModCtrl;
  if (state & KMOD_ALT) modifiers |= kHostModAlt;
  if (state & KMOD_CAPS) modifiers |= kHostModCapsLock;
  return modifiers;
}

// The host key code of a key that gives no text of its own; 0 for others.
UInt32 SpecialKeyCode(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_RETURN:
      return kHostKeyReturn;
    case SDLK_KP_ENTER:
      return kHostKeyEnter;
    case SDLK_TAB:
      return kHostKeyTab;
    case SDLK_BACKSPACE:
      return kHostKeyBackspace;
    case SDLK_ESCAPE:
      return kHostKeyEscape;
    case SDLK_DELETE:
      return kHostKeyDelete;
    case SDLK_LEFT:
      return kHostKeyLeft;
    case SDLK_RIGHT:
      return kHostKeyRight;
    case SDLK_UP:
      return kHostKeyUp;
    case SDLK_DOWN:
      return kHostKeyDown;
    case SDLK_HOME:
      return kHostKeyHome;
    case SDLK_END:
      return kHostKeyEnd;
    case SDLK_PAGEUP:
      return kHostKeyPageUp;
    case SDLK_PAGEDOWN:
      return kHostKeyPageDown;
    default:
      break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return kHostKeyF1 + UInt32(sym - SDLK_F1);
  return 0;
}

// Decodes one UTF-8 sequence from `text` at `*at`; 0 at the end or for a
// broken sequence (which is skipped).
char32_t NextCodePoint(const char* text, size_t* at) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  unsigned char lead = bytes[*at];
  if (lead == 0) return 0;
  int extra = lead < 0x80           ? 0
              : (lead >> 5) == 0x6  ? 1
              : (lead >> 4) == 0xE  ? 2
              : (lead >> 3) == 0x1E ? 3
                                    : -1;
  ++*at;
  if (extra < 0) return 0xFFFD;
  char32_t scalar = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    unsigned char next = bytes[*at];
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    scalar = (scalar << 6) | (next & 0x3F);
    ++*at;
  }
  return scalar;
}

class SdlHost final : public Host {
 public:
  SdlHost() = default;
  ~SdlHost() override {
    host::RestoreQuitSignals();
    // Every SDL call would wait on the dead connection; the process is
    // ending, so its windows are left to it.
    if (host::DisplayLost()) return;
    for (auto& entry : mWindows) DestroyParts(entry.second);
    if (mCursor) SDL_FreeCursor(mCursor);
    SDL_Quit();
  }

  HostWindowID NewWindow(const HostWindowSpec& spec) override {
    if (host::DisplayLost()) return kNoHostWindow;
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (spec.resizable) flags |= SDL_WINDOW_RESIZABLE;
    int x = spec.hasPosition ? spec.position.x : int(SDL_WINDOWPOS_UNDEFINED);
    int y = spec.hasPosition ? spec.position.y : int(SDL_WINDOWPOS_UNDEFINED);
    Window window;
    window.window = SDL_CreateWindow(spec.title.c_str(), x, y, std::max(spec.width, 1),
                                     std::max(spec.height, 1), flags);
    if (!window.window) return kNoHostWindow;
    if (!mWatchingDisplay) {
      host::WatchDisplayOf(window.window);
      mWatchingDisplay = true;
    }
    HostWindowID id = mNextID++;
    mBySdlID[SDL_GetWindowID(window.window)] = id;
    mWindows.emplace(id, window);
    return id;
  }

  void DisposeWindow(HostWindowID id) override {
    auto found = mWindows.find(id);
    if (found == mWindows.end()) return;
    mBySdlID.erase(SDL_GetWindowID(found->second.window));
    DestroyParts(found->second);
    mWindows.erase(found);
  }

  void ShowWindow(HostWindowID id) override {
    if (Window* window = Find(id)) SDL_ShowWindow(window->window);
  }
  void HideWindow(HostWindowID id) override {
    if (Window* window = Find(id)) SDL_HideWindow(window->window);
  }
  void RaiseWindow(HostWindowID id) override {
    if (Window* window = Find(id)) {
      SDL_RaiseWindow(window->window);
      // Where no window manager hands the focus on, the window takes it.
      SDL_SetWindowInputFocus(window->window);
    }
  }
  void SetWindowTitle(HostWindowID id, std::string_view title) override {
    if (Window* window = Find(id)) SDL_SetWindowTitle(window->window, std::string(title).c_str());
  }

  void SetWindowSize(HostWindowID id, int width, int height) override {
    Window* window = Find(id);
    if (!window) return;
    window->expectedSize = {std::max(width, 1), std::max(height, 1)};
    window->expectingSize = true;
    SDL_SetWindowSize(window->window, window->expectedSize.x, window->expectedSize.y);
  }

  void SetWindowPosition(HostWindowID id, HostPoint position) override {
    Window* window = Find(id);
    if (!window) return;
    window->expectedPosition = position;
    window->expectingPosition = true;
    SDL_SetWindowPosition(window->window, position.x, position.y);
  }

  bool GetWindowBounds(HostWindowID id, HostRect* bounds) override {
    Window* window = Find(id);
    if (!window) return false;
    HostRect result;
    SDL_GetWindowPosition(window->window, &result.x, &result.y);
    SDL_GetWindowSize(window->window, &result.width, &result.height);
    if (bounds) *bounds = result;
    return true;
  }

  void Present(HostWindowID id, HostRect area, const UInt32* pixels, int rowBytes) override {
    Window* window = Find(id);
    if (!window || !pixels || area.width <= 0 || area.height <= 0 || rowBytes < area.width * 4)
      return;
    SDL_Surface* surface = SDL_GetWindowSurface(window->window);
    if (!surface) return;
    if (surface != window->surface) {
      // A new surface (the window's size or density changed) starts blank:
      // the toolbox is told, so that it presents everything again.
      if (window->surface) PushExposed(id);
      window->surface = surface;
      window->pending.clear();
    }
    int pointsWide = 1, pointsHigh = 1;
    SDL_GetWindowSize(window->window, &pointsWide, &pointsHigh);
    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    const int right = std::min(area.x + area.width, pointsWide);
    const int bottom = std::min(area.y + area.height, pointsHigh);
    if (right <= left || bottom <= top) return;
    const auto* first = reinterpret_cast<const unsigned char*>(pixels) +
                        size_t(top - area.y) * size_t(rowBytes) + size_t(left - area.x) * 4;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    SDL_Rect target;
    if (surface->w == pointsWide && surface->h == pointsHigh) {
      // 0x00RRGGBB words are SDL's RGB888; the usual X11 surface has that
      // very layout and the conversion is a plain copy of rows.
      target = {left, top, right - left, bottom - top};
      auto* destination = static_cast<unsigned char*>(surface->pixels) +
                          size_t(top) * size_t(surface->pitch) +
                          size_t(left) * surface->format->BytesPerPixel;
      SDL_ConvertPixels(target.w, target.h, SDL_PIXELFORMAT_RGB888, first, rowBytes,
                        surface->format->format, destination, surface->pitch);
    } else {
      target = ScaledCopy(*surface, pointsWide, pointsHigh, {left, top, right - left, bottom - top},
                          first, rowBytes);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (target.w > 0 && target.h > 0) window->pending.push_back(target);
  }

  void FlushWindow(HostWindowID id) override {
    Window* window = Find(id);
    if (!window || window->pending.empty()) return;
    SDL_UpdateWindowSurfaceRects(window->window, window->pending.data(),
                                 int(window->pending.size()));
    window->pending.clear();
  }

  bool WaitEvent(HostEvent* event, int timeoutMs) override {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto elapsedMs = [start] {
      return int(
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    };
    bool polled = false;
    for (;;) {
      if (host::TakeQuitSignal()) PushQuitRequest();
      if (host::DisplayLost() && !mToldDisplayLost) {
        mToldDisplayLost = true;
        PushQuitRequest();
      }
      if (!mReady.empty()) return TakeReady(event);
      const int left =
          timeoutMs < 0 ? kLongestWaitMs : std::min(timeoutMs - elapsedMs(), kLongestWaitMs);
      if (left <= 0) {
        // Even a wait of no time takes what SDL has ready.
        if (timeoutMs == 0 && !polled) {
          polled = true;
          PollOnce();
          continue;
        }
        return false;
      }
      if (host::DisplayLost()) {
        // Nothing more can come. A wait without limit ends in a fresh quit
        // request, for an application that stayed on after the first.
        SleepMs(left);
        if (timeoutMs < 0) PushQuitRequest();
        continue;
      }
      const int sliceStart = elapsedMs();
      SDL_Event sdlEvent;
      if (SDL_WaitEventTimeout(&sdlEvent, left) != 0) {
        Translate(sdlEvent);
        continue;
      }
      // SDL may give up early with nothing (a signal, a broken connection):
      // sleep out the rest of the slice rather than spin.
      SleepMs(left - (elapsedMs() - sliceStart));
    }
  }

  bool IsInteractive() const override { return true; }

  void SetCursor(const HostCursor* cursor) override {
    if (host::DisplayLost()) return;
    if (!cursor) {
      if (mCursor) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(mCursor);
        mCursor = nullptr;
      }
      return;
    }
    if (mCursor && std::memcmp(&mCursorBits, cursor, sizeof mCursorBits) == 0) return;
    // SDL reads a cursor's rows as bytes, most significant bit leftmost, and
    // gives the data and mask bits the same meaning as the toolbox does.
    Uint8 data[32];
    Uint8 mask[32];
    for (int row = 0; row < 16; ++row) {
      data[row * 2] = Uint8(cursor->data[row] >> 8);
      data[row * 2 + 1] = Uint8(cursor->data[row]);
      mask[row * 2] = Uint8(cursor->mask[row] >> 8);
      mask[row * 2 + 1] = Uint8(cursor->mask[row]);
    }
    int hotX = std::clamp(cursor->hotSpot.x, 0, 15);
    int hotY = std::clamp(cursor->hotSpot.y, 0, 15);
    SDL_Cursor* made = SDL_CreateCursor(data, mask, 16, 16, hotX, hotY);
    if (!made) return;
    SDL_SetCursor(made);
    if (mCursor) SDL_FreeCursor(mCursor);
    mCursor = made;
    mCursorBits = *cursor;
  }

  std::vector<HostRect> GetScreens() override {
    std::vector<HostRect> screens;
    int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(i, &bounds) == 0) {
        screens.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
      }
    }
    return screens;
  }

  bool OpenURL(std::string_view url) override { return SDL_OpenURL(std::string(url).c_str()) == 0; }

  HostFileAnswer AskFileToOpen(std::string_view prompt) override {
    return AskDesktopFileChooser(/*save=*/false, prompt, {});
  }
  HostFileAnswer AskFileToSave(std::string_view prompt, std::string_view defaultName) override {
    return AskDesktopFileChooser(/*save=*/true, prompt, defaultName);
  }

 private:
  struct Window {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // SDL's, as last seen; owned by the window
    std::vector<SDL_Rect> pending;   // presented, not yet shown (pixels)
    // The size and position last asked for through the API, whose echo from
    // the desktop is not the user's doing and is not reported.
    HostPoint expectedSize;
    HostPoint expectedPosition;
    bool expectingSize = false;
    bool expectingPosition = false;
  };

  // Null for an unknown id, and for every window once the display is gone.
  Window* Find(HostWindowID id) {
    if (host::DisplayLost()) return nullptr;
    auto found = mWindows.find(id);
    return found == mWindows.end() ? nullptr : &found->second;
  }

  HostWindowID IDFor(Uint32 sdlWindowID) const {
    auto found = mBySdlID.find(sdlWindowID);
    return found == mBySdlID.end() ? kNoHostWindow : found->second;
  }

  static void DestroyParts(Window& window) {
    if (window.window) SDL_DestroyWindow(window.window);
    window = Window{};
  }

  // Copies a block given in points onto a surface denser than the window's
  // points, each point a block of pixels; the area written, in pixels.
  static SDL_Rect ScaledCopy(SDL_Surface& surface, int pointsWide, int pointsHigh, SDL_Rect area,
                             const unsigned char* first, int rowBytes) {
    const int x1 = int(long(area.x) * surface.w / pointsWide);
    const int y1 = int(long(area.y) * surface.h / pointsHigh);
    const int x2 = std::min(surface.w, int(long(area.x + area.w) * surface.w / pointsWide));
    const int y2 = std::min(surface.h, int(long(area.y + area.h) * surface.h / pointsHigh));
    if (x2 <= x1 || y2 <= y1) return {0, 0, 0, 0};
    std::vector<UInt32> row(size_t(x2 - x1));
    for (int y = y1; y < y2; ++y) {
      const int sourceY = std::min(int(long(y) * pointsHigh / surface.h) - area.y, area.h - 1);
      const auto* source = reinterpret_cast<const UInt32*>(first + size_t(sourceY) * rowBytes);
      for (int x = x1; x < x2; ++x) {
        const int sourceX = std::min(int(long(x) * pointsWide / surface.w) - area.x, area.w - 1);
        row[size_t(x - x1)] = source[sourceX];
      }
      auto* destination = static_cast<unsigned char*>(surface.pixels) +
                          size_t(y) * size_t(surface.pitch) +
                          size_t(x1) * surface.format->BytesPerPixel;
      SDL_ConvertPixels(x2 - x1, 1, SDL_PIXELFORMAT_RGB888, row.data(), (x2 - x1) * 4,
                        surface.format->format, destination, surface.pitch);
    }
    return {x1, y1, x2 - x1, y2 - y1};
  }

  void PushExposed(HostWindowID id) {
    HostEvent event;
    event.kind = HostEventKind::exposed;
    event.window = id;
    mReady.push_back(event);
  }

  void PushQuitRequest() {
    HostEvent event;
    event.kind = HostEventKind::quitRequested;
    mReady.push_back(event);
  }

  // Translates what SDL has ready without waiting.
  void PollOnce() {
    SDL_Event sdlEvent;
    while (mReady.empty() && !host::DisplayLost() && SDL_PollEvent(&sdlEvent) != 0)
      Translate(sdlEvent);
  }

  // Sleeps up to `ms`; a caught signal cuts it short.
  static void SleepMs(int ms) {
    if (ms <= 0) return;
    timespec span = {ms / 1000, long(ms % 1000) * 1000000L};
    nanosleep(&span, nullptr);
  }

  bool TakeReady(HostEvent* event) {
    if (event) *event = mReady.front();
    mReady.pop_front();
    return true;
  }

  // Fills in the global position from the window's place on the screen.
  void Locate(HostEvent& event, Uint32 sdlWindowID, int x, int y) {
    event.window = IDFor(sdlWindowID);
    event.local = {x, y};
    event.global = event.local;
    if (Window* window = Find(event.window)) {
      int left = 0, top = 0;
      SDL_GetWindowPosition(window->window, &left, &top);
      event.global.x += left;
      event.global.y += top;
    }
  }

  void TranslateWindowEvent(const SDL_WindowEvent& sdl) {
    HostEvent event;
    event.window = IDFor(sdl.windowID);
    Window* window = Find(event.window);
    if (!window) return;
    switch (sdl.event) {
      case SDL_WINDOWEVENT_RESIZED:
        if (window->expectingSize && sdl.data1 == window->expectedSize.x &&
            sdl.data2 == window->expectedSize.y) {
          window->expectingSize = false;
          return;
        }
        event.kind = HostEventKind::windowResized;
        event.size = {sdl.data1, sdl.data2};
        break;
      case SDL_WINDOWEVENT_MOVED:
        if (window->expectingPosition && sdl.data1 == window->expectedPosition.x &&
            sdl.data2 == window->expectedPosition.y) {
          window->expectingPosition = false;
          return;
        }
        event.kind = HostEventKind::windowMoved;
        event.position = {sdl.data1, sdl.data2};
        break;
      case SDL_WINDOWEVENT_CLOSE:
        event.kind = HostEventKind::closeRequested;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        event.kind = HostEventKind::focusGained;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        event.kind = HostEventKind::focusLost;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        // Put back what the surface holds at once; the toolbox hears of it
        // too, in case the image is stale.
        if (window->surface && SDL_GetWindowSurface(window->window) == window->surface)
          SDL_UpdateWindowSurface(window->window);
        event.kind = HostEventKind::exposed;
        break;
      default:
        return;
    }
    mReady.push_back(event);
  }

  void TranslateKey(const SDL_KeyboardEvent& sdl) {
    UInt32 modifiers = ModifiersFrom(SDL_Keymod(sdl.keysym.mod));
    SDL_Keycode sym = sdl.keysym.sym;
    HostEvent event;
    event.kind = HostEventKind::keyDown;
    event.window = IDFor(sdl.windowID);
    event.modifiers = modifiers;
    if (UInt32 special = SpecialKeyCode(sym)) {
      event.keyCode = special;
      // Function keys share the classic function-key character.
      event.character = special < kHostKeyF1 ? char32_t(special) : char32_t(0x10);
      mReady.push_back(event);
      return;
    }
    // Printable keys without Ctrl arrive as text input, which knows the
    // layout and dead keys; with Ctrl there is no text, so report the key.
    if (sym >= 0x20 && sym < 0x7F && (modifiers & kHostModCtrl)) {
      event.keyCode = UInt32(sym);
      char32_t character = char32_t(sym);
      if ((modifiers & kHostModShift) && character >= 'a' && character <= 'z') {
        character -= 'a' - 'A';
      }
      event.character = character;
      mReady.push_back(event);
    }
  }

  void TranslateText(const SDL_TextInputEvent& sdl) {
    UInt32 modifiers = ModifiersFrom(SDL_GetModState());
    size_t at = 0;
    while (char32_t character = NextCodePoint(sdl.text, &at)) {
      HostEvent event;
      event.kind = HostEventKind::keyDown;
      event.window = IDFor(sdl.windowID);
      event.modifiers = modifiers;
      event.character = character;
      if (character < 0x80) {
        event.keyCode =
            (character >= 'A' && character <= 'Z') ? character + ('a' - 'A') : character;
      }
      mReady.push_back(event);
    }
  }

  void Translate(const SDL_Event& sdl) {
    switch (sdl.type) {
      case SDL_QUIT: {
        HostEvent event;
        event.kind = HostEventKind::quitRequested;
        mReady.push_back(event);
        break;
      }
      case SDL_WINDOWEVENT:
        TranslateWindowEvent(sdl.window);
        break;
      case SDL_MOUSEMOTION: {
        // Mouse events that SDL makes from touch and pens (which ==
        // SDL_TOUCH_MOUSEID) are kept: they are how those devices draw.
        HostEvent event;
        event.kind = HostEventKind::mouseMoved;
        Locate(event, sdl.motion.windowID, sdl.motion.x, sdl.motion.y);
        event.buttonDown = (sdl.motion.state & SDL_BUTTON_LMASK) != 0;
        event.modifiers = ModifiersFrom(SDL_GetModState());
        mReady.push_back(event);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        HostEvent event;
        bool down = sdl.type == SDL_MOUSEBUTTONDOWN;
        event.kind = down ? HostEventKind::mouseDown : HostEventKind::mouseUp;
        Locate(event, sdl.button.windowID, sdl.button.x, sdl.button.y);
        event.button = sdl.button.button == SDL_BUTTON_LEFT    ? 1
                       : sdl.button.button == SDL_BUTTON_RIGHT ? 2
                                                               : 3;
        event.buttonDown = sdl.button.button == SDL_BUTTON_LEFT
                               ? down
                               : (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
        event.clickCount = sdl.button.clicks;
        event.modifiers = ModifiersFrom(SDL_GetModState());
        mReady.push_back(event);
        break;
      }
      case SDL_KEYDOWN:
        TranslateKey(sdl.key);
        break;
      case SDL_TEXTINPUT:
        TranslateText(sdl.text);
        break;
      default:
        break;
    }
  }

  std::map<HostWindowID, Window> mWindows;
  std::map<Uint32, HostWindowID> mBySdlID;
  HostWindowID mNextID = 1;
  std::deque<HostEvent> mReady;  // translated, not yet handed out
  SDL_Cursor* mCursor = nullptr;
  HostCursor mCursorBits;
  bool mWatchingDisplay = false;
  bool mToldDisplayLost = false;
};

}  // namespace

std::unique_ptr<Host> NewSdlHost(std::string* failure) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    if (failure) *failure = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  // Touch and pens reach the toolbox as the mouse; a real mouse must not
  // come back a second time as touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Closing a window hides it in the toolbox; the application decides when
  // to quit, not SDL.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SIGTERM and SIGINT are ours to catch (SDL would only queue a quit event
  // that a modal loop might never read).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Before SDL starts, so that SDL keeps our handler as the one to put back
  // when it stops: errors still arriving then must not end the process.
  host::TolerateXProtocolErrors();
  // Only a real display will do: without this SDL would fall back to its
  // off-screen driver and the program would run on with no window at all.
  // (SDL_VIDEODRIVER in the environment still wins.)
  // Each only when its display is named, so a missing one says nothing.
  std::string drivers = x11 && *x11 ? "x11" : "";
  if (wayland && *wayland) drivers += drivers.empty() ? "wayland" : ",wayland";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    if (failure) {
      const bool onX11 = x11 && *x11;
      *failure = std::string("cannot open the display \"") + (onX11 ? x11 : wayland) + "\" (" +
                 (onX11 ? "DISPLAY" : "WAYLAND_DISPLAY") + "): " + SDL_GetError();
    }
    return nullptr;
  }
  // X11 gives each window a surface of its own in shared memory; SDL would
  // otherwise put a GL texture behind it (see the top of this file). Wayland
  // has no such surface and keeps SDL's choice.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_StartTextInput();
  host::CatchQuitSignals();
  return std::make_unique<SdlHost>();
}
