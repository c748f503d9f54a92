#pragma once
// The headless host: a host with no screen, for tests. Input comes from a
// script that tests push to; waiting on an empty script times out at once, so
// nothing ever blocks. Each window keeps the last pixels presented to it,
// which tests read back or save as a PNG. The screen is one virtual 1024 by
// 768 display. URLs opened and file questions asked are recorded; the answers
// to file questions are scripted (cancelled when none is left).
//
// Scripted window changes take effect when their event is delivered, as on a
// real desktop, where a window has its new size by the time the toolbox hears
// of it. Mouse positions are pushed window-local; the global position is
// worked out on delivery from where the window is then.
//
// Not covered: focus changes of its own (tests push focus events), cursors
// beyond remembering the last one set.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "toolbox/Host.h"

class HeadlessHost final : public Host {
 public:
  struct Window {
    HostWindowSpec spec;  // as made; the title follows SetWindowTitle
    HostRect bounds;      // content position and size, global points
    bool visible = false;
    // The image presented so far (width x height words, no padding), at the
    // window's size; empty until the first present.
    std::vector<UInt32> pixels;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int presentCount = 0;        // flushes
    UInt64 presentedPixels = 0;  // pixels copied in by Present, in all
    // Areas presented since the last flush, and the last flush's.
    std::vector<HostRect> pending;
    std::vector<HostRect> lastFlushed;
  };

  struct FileQuestion {
    bool save = false;
    std::string prompt;
    std::string defaultName;
  };

  // The headless host that is installed, or null when the current host is
  // another or none.
  static HeadlessHost* Current();
  // Installs a fresh headless host (dropping any earlier one) and returns it.
  static HeadlessHost& Install();

  // --- the script ---------------------------------------------------------
  // Queues an event as given; global positions are filled in on delivery.
  void PushEvent(const HostEvent& event);
  // Mouse events at window-local points. The primary button is down from a
  // PushMouseDown to the next PushMouseUp; moves carry that state.
  void PushMouseDown(HostWindowID window, HostPoint local, UInt32 modifiers = 0,
                     UInt8 clickCount = 1);
  void PushMouseMove(HostWindowID window, HostPoint local, UInt32 modifiers = 0);
  void PushMouseUp(HostWindowID window, HostPoint local, UInt32 modifiers = 0);
  // A key: its code, the character it gives (0 for none) and modifiers.
  void PushKey(HostWindowID window, UInt32 keyCode, char32_t character, UInt32 modifiers = 0);
  // The user resizes or moves a window, or asks to close it, or to quit.
  void PushResize(HostWindowID window, int width, int height);
  void PushMove(HostWindowID window, HostPoint position);
  void PushClose(HostWindowID window);
  void PushFocus(HostWindowID window, bool gained);
  void PushQuit();
  // Events pushed and not yet delivered.
  size_t PendingEventCount() const { return mQueue.size(); }
  // Queues the answer to the next file question.
  void ScriptFileAnswer(HostFileAnswer answer) { mFileAnswers.push_back(std::move(answer)); }

  // --- records -------------------------------------------------------------
  const std::vector<std::string>& OpenedURLs() const { return mOpenedURLs; }
  const std::vector<FileQuestion>& FileQuestions() const { return mFileQuestions; }
  // The window with that id, or null.
  const Window* FindWindow(HostWindowID window) const;
  // Every window, front to back, hidden ones included.
  const std::vector<HostWindowID>& WindowOrder() const { return mOrder; }
  // The pixel last presented at window-local (x, y); 0 outside the image or
  // for an unknown window.
  UInt32 PixelAt(HostWindowID window, int x, int y) const;
  // Writes the window's presented image as a PNG file; false when there
  // is no image or the file cannot be written.
  bool SavePNG(HostWindowID window, const std::string& path) const;
  // The last cursor set; hasCursor is false while the arrow shows.
  bool HasCustomCursor() const { return mHasCursor; }
  const HostCursor& LastCursor() const { return mCursor; }
  // Makes OpenURL report failure (the URL is recorded all the same).
  void SetOpenURLFails(bool fails) { mOpenURLFails = fails; }

  // --- Host ----------------------------------------------------------------
  HostWindowID NewWindow(const HostWindowSpec& spec) override;
  void DisposeWindow(HostWindowID window) override;
  void ShowWindow(HostWindowID window) override;
  void HideWindow(HostWindowID window) override;
  void RaiseWindow(HostWindowID window) override;
  void SetWindowTitle(HostWindowID window, std::string_view title) override;
  void SetWindowSize(HostWindowID window, int width, int height) override;
  void SetWindowPosition(HostWindowID window, HostPoint position) override;
  bool GetWindowBounds(HostWindowID window, HostRect* bounds) override;
  void Present(HostWindowID window, HostRect area, const UInt32* pixels, int rowBytes) override;
  void FlushWindow(HostWindowID window) override;
  bool WaitEvent(HostEvent* event, int timeoutMs) override;
  bool IsInteractive() const override { return false; }
  void SetCursor(const HostCursor* cursor) override;
  std::vector<HostRect> GetScreens() override;
  bool OpenURL(std::string_view url) override;
  HostFileAnswer AskFileToOpen(std::string_view prompt) override;
  HostFileAnswer AskFileToSave(std::string_view prompt, std::string_view defaultName) override;

  static constexpr int kScreenWidth = 1024;
  static constexpr int kScreenHeight = 768;

 private:
  Window* Find(HostWindowID window);
  void ToFront(HostWindowID window);
  HostFileAnswer NextFileAnswer();

  std::map<HostWindowID, Window> mWindows;
  std::vector<HostWindowID> mOrder;  // front to back
  HostWindowID mNextID = 1;
  std::deque<HostEvent> mQueue;
  bool mScriptButtonDown = false;
  std::vector<std::string> mOpenedURLs;
  bool mOpenURLFails = false;
  std::vector<FileQuestion> mFileQuestions;
  std::deque<HostFileAnswer> mFileAnswers;
  bool mHasCursor = false;
  HostCursor mCursor;
};
