/*
 * A host with no display, driven by a script. Test code pushes events with the Push methods, and
 * WaitEvent hands them back one at a time. Before returning a resize or move event, WaitEvent
 * applies it to the window's recorded bounds. Windows live in a map keyed by id, with a separate
 * list giving their front-to-back order. Present copies drawn pixels into a per-window image that
 * PixelAt and SavePNG read. Present also queues the changed rectangles, and FlushWindow moves them
 * to lastFlushed. URL opens and file questions are recorded, and each file question takes the next
 * queued answer.
 */
#include "host/HeadlessHost.h"

#include <algorithm>
#include <cstring>

#include "toolbox/Imaging.h"

namespace {

// Where windows without a position of their own appear: cascaded from the
// top-left of the screen, below where a menu bar would be.
constexpr HostPoint kFirstWindowPosition{40, 60};
// This is the offset between successive windows placed without a position; the cascade repeats
// after ten windows.
constexpr int kCascadeStep = 24;

}  // namespace

HeadlessHost* HeadlessHost::Current() {
  // Returns null when the installed host is some other kind.
  return dynamic_cast<HeadlessHost*>(GetHost());
}

HeadlessHost& HeadlessHost::Install() {
  auto host = std::make_unique<HeadlessHost>();
  // The reference is taken before the unique_ptr is moved away, since host is empty afterwards.
  HeadlessHost& ref = *host;
  InstallHost(std::move(host));
  return ref;
}

// --- the script -------------------------------------------------------------

void HeadlessHost::PushEvent(const HostEvent& event) {
  mQueue.push_back(event);
}

void HeadlessHost::PushMouseDown(HostWindowID window, HostPoint local, UInt32 modifiers,
                                 UInt8 clickCount) {
  HostEvent event;
  event.kind = HostEventKind::mouseDown;
  event.window = window;
  event.local = local;
  event.buttonDown = true;
  event.clickCount = clickCount;
  event.modifiers = modifiers;
  // The button state is set when the event is pushed, not when it is delivered. So moves pushed
  // between a down and an up report the button held.
  mScriptButtonDown = true;
  PushEvent(event);
}

void HeadlessHost::PushMouseMove(HostWindowID window, HostPoint local, UInt32 modifiers) {
  HostEvent event;
  event.kind = HostEventKind::mouseMoved;
  event.window = window;
  event.local = local;
  event.buttonDown = mScriptButtonDown;
  event.modifiers = modifiers;
  PushEvent(event);
}

void HeadlessHost::PushMouseUp(HostWindowID window, HostPoint local, UInt32 modifiers) {
  HostEvent event;
  event.kind = HostEventKind::mouseUp;
  event.window = window;
  event.local = local;
  event.buttonDown = false;
  event.modifiers = modifiers;
  mScriptButtonDown = false;
  PushEvent(event);
}

void HeadlessHost::PushKey(HostWindowID window, UInt32 keyCode, char32_t character,
                           UInt32 modifiers) {
  HostEvent event;
  event.kind = HostEventKind::keyDown;
  event.window = window;
  event.keyCode = keyCode;
  event.character = character;
  event.modifiers = modifiers;
  PushEvent(event);
}

void HeadlessHost::PushResize(HostWindowID window, int width, int height) {
  HostEvent event;
  event.kind = HostEventKind::windowResized;
  event.window = window;
  // Sizes are clamped to at least one pixel, as in NewWindow and SetWindowSize.
  event.size = {std::max(width, 1), std::max(height, 1)};
  PushEvent(event);
}

void HeadlessHost::PushMove(HostWindowID window, HostPoint position) {
  HostEvent event;
  event.kind = HostEventKind::windowMoved;
  event.window = window;
  event.position = position;
  PushEvent(event);
}

void HeadlessHost::PushClose(HostWindowID window) {
  HostEvent event;
  event.kind = HostEventKind::closeRequested;
  event.window = window;
  PushEvent(event);
}

void HeadlessHost::PushFocus(HostWindowID window, bool gained) {
  HostEvent event;
  event.kind = gained ? HostEventKind::focusGained : HostEventKind::focusLost;
  event.window = window;
  PushEvent(event);
}

void HeadlessHost::PushQuit() {
  HostEvent event;
  event.kind = HostEventKind::quitRequested;
  PushEvent(event);
}

// The timeout is ignored. An empty queue returns false at once, so a loop that waits for events
// ends when the script runs out.
bool HeadlessHost::WaitEvent(HostEvent* event, int /*timeoutMs*/) {
  if (mQueue.empty()) return false;
  HostEvent next = mQueue.front();
  mQueue.pop_front();
  // An event for an unknown window is still delivered, with no bounds change and global equal to
  // local.
  Window* window = Find(next.window);
  switch (next.kind) {
    case HostEventKind::windowResized:
      if (window) {
        window->bounds.width = next.size.x;
        window->bounds.height = next.size.y;
      }
      break;
    case HostEventKind::windowMoved:
      if (window) {
        window->bounds.x = next.position.x;
        window->bounds.y = next.position.y;
      }
      break;
    default:
      break;
  }
  // Global is computed after a move is applied. For a window at (40, 60), local (5, 7) becomes
  // global (45, 67).
  next.global = next.local;
  if (window) {
    next.global.x += window->bounds.x;
    next.global.y += window->bounds.y;
  }
  if (event) *event = next;
  return true;
}

// --- records ----------------------------------------------------------------

const HeadlessHost::Window* HeadlessHost::FindWindow(HostWindowID window) const {
  auto found = mWindows.find(window);
  return found == mWindows.end() ? nullptr : &found->second;
}

HeadlessHost::Window* HeadlessHost::Find(HostWindowID window) {
  auto found = mWindows.find(window);
  return found == mWindows.end() ? nullptr : &found->second;
}

UInt32 HeadlessHost::PixelAt(HostWindowID window, int x, int y) const {
  const Window* found = FindWindow(window);
  if (!found || x < 0 || y < 0 || x >= found->pixelWidth || y >= found->pixelHeight) return 0;
  // The image is stored row-major, pixelWidth pixels per row.
  return found->pixels[size_t(y) * size_t(found->pixelWidth) + size_t(x)];
}

bool HeadlessHost::SavePNG(HostWindowID window, const std::string& path) const {
  const Window* found = FindWindow(window);
  // There is no image before the first Present, so nothing is written.
  if (!found || found->pixels.empty()) return false;
  imaging::ConstImageView view{found->pixels.data(), found->pixelWidth, found->pixelHeight,
                               found->pixelWidth * 4};
  return imaging::WritePngFile(view, path);
}

// --- windows ----------------------------------------------------------------

HostWindowID HeadlessHost::NewWindow(const HostWindowSpec& spec) {
  HostWindowID id = mNextID++;
  Window window;
  window.spec = spec;
  HostPoint position = spec.position;
  if (!spec.hasPosition) {
    // With id 1 the step is 0, giving (40, 60); id 3 gives 48, so (88, 108); id 11 returns to (40,
    // 60).
    int step = int((id - 1) % 10) * kCascadeStep;
    position = {kFirstWindowPosition.x + step, kFirstWindowPosition.y + step};
  }
  window.bounds = {position.x, position.y, std::max(spec.width, 1), std::max(spec.height, 1)};
  mWindows.emplace(id, std::move(window));
  // New windows go in front of all others.
  mOrder.insert(mOrder.begin(), id);
  return id;
}

void HeadlessHost::DisposeWindow(HostWindowID window) {
  // An unknown id is ignored, and the order list is only touched for a window that existed.
  if (mWindows.erase(window) == 0) return;
  mOrder.erase(std::remove(mOrder.begin(), mOrder.end(), window), mOrder.end());
}

void HeadlessHost::ToFront(HostWindowID window) {
  auto at = std::find(mOrder.begin(), mOrder.end(), window);
  if (at == mOrder.end()) return;
  mOrder.erase(at);
  mOrder.insert(mOrder.begin(), window);
}

void HeadlessHost::ShowWindow(HostWindowID window) {
  if (Window* found = Find(window)) {
    found->visible = true;
    // Showing a window also brings it to the front; hiding leaves the order alone.
    ToFront(window);
  }
}

void HeadlessHost::HideWindow(HostWindowID window) {
  if (Window* found = Find(window)) found->visible = false;
}

void HeadlessHost::RaiseWindow(HostWindowID window) {
  ToFront(window);
}

void HeadlessHost::SetWindowTitle(HostWindowID window, std::string_view title) {
  if (Window* found = Find(window)) found->spec.title = std::string(title);
}

void HeadlessHost::SetWindowSize(HostWindowID window, int width, int height) {
  if (Window* found = Find(window)) {
    found->bounds.width = std::max(width, 1);
    found->bounds.height = std::max(height, 1);
  }
}

void HeadlessHost::SetWindowPosition(HostWindowID window, HostPoint position) {
  if (Window* found = Find(window)) {
    found->bounds.x = position.x;
    found->bounds.y = position.y;
  }
}

bool HeadlessHost::GetWindowBounds(HostWindowID window, HostRect* bounds) {
  Window* found = Find(window);
  if (!found) return false;
  if (bounds) *bounds = found->bounds;
  return true;
}

void HeadlessHost::Present(HostWindowID window, HostRect area, const UInt32* pixels, int rowBytes) {
  Window* found = Find(window);
  // The area is rejected when rowBytes is shorter than one row of the area, at 4 bytes per pixel.
  if (!found || !pixels || area.width <= 0 || area.height <= 0 || rowBytes < area.width * 4) return;
  // The image follows the window's size, as a real window's surface does.
  if (found->pixelWidth != found->bounds.width || found->pixelHeight != found->bounds.height) {
    found->pixelWidth = found->bounds.width;
    found->pixelHeight = found->bounds.height;
    // When the bounds have changed since the last Present, the image is reallocated and cleared to
    // 0. Earlier contents are lost.
    found->pixels.assign(size_t(found->pixelWidth) * size_t(found->pixelHeight), 0);
  }
  // The area is clipped to the image. With x = -5, width 20 and pixelWidth 10, the copy covers
  // columns 0 to 9, starting 5 pixels into each source row.
  const int left = std::max(area.x, 0);
  const int top = std::max(area.y, 0);
  const int right = std::min(area.x + area.width, found->pixelWidth);
  const int bottom = std::min(area.y + area.height, found->pixelHeight);
  if (right <= left || bottom <= top) return;
  const auto* source = reinterpret_cast<const unsigned char*>(pixels);
  for (int y = top; y < bottom; ++y) {
    std::memcpy(&found->pixels[size_t(y) * size_t(found->pixelWidth) + size_t(left)],
                source + size_t(y - area.y) * size_t(rowBytes) + size_t(left - area.x) * 4,
                size_t(right - left) * 4);
  }
  // Only pixels actually copied are counted, after clipping.
  found->presentedPixels += UInt64(right - left) * UInt64(bottom - top);
  found->pending.push_back({left, top, right - left, bottom - top});
}

void HeadlessHost::FlushWindow(HostWindowID window) {
  Window* found = Find(window);
  if (!found) return;
  found->lastFlushed = std::move(found->pending);
  // The moved-from vector is cleared explicitly because its state after a move is not specified.
  found->pending.clear();
  ++found->presentCount;
}

// --- the rest of the machine ------------------------------------------------

void HeadlessHost::SetCursor(const HostCursor* cursor) {
  mHasCursor = cursor != nullptr;
  // A null cursor clears mHasCursor but leaves the last cursor in mCursor.
  if (cursor) mCursor = *cursor;
}

std::vector<HostRect> HeadlessHost::GetScreens() {
  return {{0, 0, kScreenWidth, kScreenHeight}};
}

bool HeadlessHost::OpenURL(std::string_view url) {
  mOpenedURLs.emplace_back(url);
  // The URL is recorded even when the scripted result is a failure.
  return !mOpenURLFails;
}

HostFileAnswer HeadlessHost::NextFileAnswer() {
  // With no queued answer, the result is a default-constructed answer.
  if (mFileAnswers.empty()) return {};
  HostFileAnswer answer = std::move(mFileAnswers.front());
  mFileAnswers.pop_front();
  return answer;
}

HostFileAnswer HeadlessHost::AskFileToOpen(std::string_view prompt) {
  // The question is recorded before its answer is taken, so test code can check the prompt even
  // when no answer was queued.
  mFileQuestions.push_back({false, std::string(prompt), {}});
  return NextFileAnswer();
}

HostFileAnswer HeadlessHost::AskFileToSave(std::string_view prompt, std::string_view defaultName) {
  mFileQuestions.push_back({true, std::string(prompt), std::string(defaultName)});
  return NextFileAnswer();
}
