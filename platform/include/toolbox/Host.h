#pragma once
// The host: where the toolbox's windows, pixels and input meet a real
// machine. One abstract interface with two implementations: the SDL2 host
// (a window per toolbox window, X11 or Wayland as SDL chooses) and the
// headless host for tests (scripted input, pixels read back, URLs and file
// answers recorded). This is the platform's own interface, not a toolbox
// header: the window, event and system managers call it; applications never do.
//
// Units: every size and position here is in points, the toolbox's pixel
// coordinates. A host with a denser display scales up when it presents.
// Window positions are the top-left corner of the content area in global
// (screen) points; mouse positions come both window-local and global.
// Pixels are 32-bit words 0x00RRGGBB in the machine's byte order.
//
// Not covered: menus drawn by the host (the toolbox draws its own menu bar in
// each window's content), clipboards, drag and drop, mouse wheels, sound.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolbox/Types.h"

// A host window's number; 0 is no window.
using HostWindowID = UInt32;
inline constexpr HostWindowID kNoHostWindow = 0;

struct HostPoint {
  int x = 0;
  int y = 0;
};

struct HostRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// What a new host window looks like. It starts hidden.
struct HostWindowSpec {
  std::string title;  // UTF-8
  int width = 0;      // content size in points, at least 1 each
  int height = 0;
  bool resizable = false;
  bool closeBox = true;
  bool hasPosition = false;  // false lets the host place the window
  HostPoint position;        // content top-left in global points
};

enum class HostEventKind : UInt8 {
  mouseDown,       // window, local, global, button, clickCount, modifiers
  mouseUp,         // window, local, global, button, modifiers
  mouseMoved,      // window, local, global, buttonDown, modifiers
  keyDown,         // window, keyCode, character, modifiers
  windowResized,   // window, size (new content size)
  windowMoved,     // window, position (new content top-left, global)
  closeRequested,  // window: the close box or the desktop's close
  focusGained,     // window
  focusLost,       // window
  exposed,         // window: its pixels need presenting again
  quitRequested,   // the desktop or a signal asks the application to quit
};

// Modifier bits of HostEvent::modifiers.
enum : UInt32 {
  kHostModShift = 1u << 0,
  kHostModCtrl = 1u << 1,
  kHostModAlt = 1u << 2,
  kHostModCapsLock = 1u << 3,
};

// Key codes of HostEvent::keyCode: letters and digits are their lower-case
// ASCII code, other printable keys the ASCII they give unshifted; the keys
// that give no text use the classic toolbox's character codes for them, and
// function keys kHostKeyF1 + n - 1.
enum : UInt32 {
  kHostKeyNone = 0,
  kHostKeyHome = 0x01,
  kHostKeyEnter = 0x03,
  kHostKeyEnd = 0x04,
  kHostKeyBackspace = 0x08,
  kHostKeyTab = 0x09,
  kHostKeyPageUp = 0x0B,
  kHostKeyPageDown = 0x0C,
  kHostKeyReturn = 0x0D,
  kHostKeyEscape = 0x1B,
  kHostKeyLeft = 0x1C,
  kHostKeyRight = 0x1D,
  kHostKeyUp = 0x1E,
  kHostKeyDown = 0x1F,
  kHostKeyDelete = 0x7F,
  kHostKeyF1 = 0x100,
};

struct HostEvent {
  HostEventKind kind = HostEventKind::mouseMoved;
  HostWindowID window = kNoHostWindow;
  HostPoint local;          // mouse position in the window's content, points
  HostPoint global;         // the same position on the screen
  UInt8 button = 1;         // 1 primary, 2 secondary, 3 middle
  bool buttonDown = false;  // the primary button's state after this event
  UInt8 clickCount = 1;
  UInt32 modifiers = 0;  // kHostMod... bits
  UInt32 keyCode = kHostKeyNone;
  char32_t character = 0;  // the text the key gives (0 for none), Unicode
  HostPoint size;          // windowResized: x is the width, y the height
  HostPoint position;      // windowMoved
};

// A 16 by 16 one-bit cursor in the toolbox's layout: each row a 16-bit word,
// most significant bit leftmost. data 1 mask 1 black, data 0 mask 1 white,
// data 0 mask 0 transparent, data 1 mask 0 inverts where the host can.
struct HostCursor {
  UInt16 data[16] = {};
  UInt16 mask[16] = {};
  HostPoint hotSpot;  // x is the column, y the row
};

// The answer to a file question.
struct HostFileAnswer {
  bool cancelled = true;
  std::string path;  // UTF-8 POSIX path when not cancelled
};

class Host {
 public:
  virtual ~Host() = default;

  // Makes a hidden window; kNoHostWindow when the machine refuses.
  virtual HostWindowID NewWindow(const HostWindowSpec& spec) = 0;
  // Destroys the window; an unknown id is ignored.
  virtual void DisposeWindow(HostWindowID window) = 0;
  // Shows, hides or brings the window to the front (giving it the keyboard
  // focus); unknown ids are ignored.
  virtual void ShowWindow(HostWindowID window) = 0;
  virtual void HideWindow(HostWindowID window) = 0;
  virtual void RaiseWindow(HostWindowID window) = 0;
  // Changes the title (UTF-8).
  virtual void SetWindowTitle(HostWindowID window, std::string_view title) = 0;
  // Changes the content size (at least 1 by 1) or moves the content's top-left
  // corner to a global position. Neither queues a resized or moved event.
  virtual void SetWindowSize(HostWindowID window, int width, int height) = 0;
  virtual void SetWindowPosition(HostWindowID window, HostPoint position) = 0;
  // The content's global position and size; false for an unknown id.
  virtual bool GetWindowBounds(HostWindowID window, HostRect* bounds) = 0;
  // Copies a block of pixels into the window's image: the block covers
  // `area` (window-local points), its top-left pixel is `pixels` and its rows
  // lie `rowBytes` apart. What lies outside the window's current size is left
  // out. The screen shows it at the next FlushWindow.
  virtual void Present(HostWindowID window, HostRect area, const UInt32* pixels, int rowBytes) = 0;
  // Puts the areas presented since the last flush on the screen, and only
  // those.
  virtual void FlushWindow(HostWindowID window) = 0;

  // Waits up to `timeoutMs` (negative: without limit) for the next input
  // event; false when none came. The headless host never waits.
  virtual bool WaitEvent(HostEvent* event, int timeoutMs) = 0;
  // True for a host that a person uses; false for a scripted one, whose event
  // loops end when the script runs out instead of waiting.
  virtual bool IsInteractive() const = 0;

  // Shows the cursor; null shows the arrow.
  virtual void SetCursor(const HostCursor* cursor) = 0;
  // The bounds of each screen in global points, the main screen first.
  virtual std::vector<HostRect> GetScreens() = 0;
  // Opens `url` in the user's default browser; false when it could not.
  virtual bool OpenURL(std::string_view url) = 0;
  // Asks the user for a file to open, or a name to save under (starting with
  // `defaultName`). Cancelled when the user cancels or no chooser exists.
  virtual HostFileAnswer AskFileToOpen(std::string_view prompt) = 0;
  // Asks for a name to save under, starting with `defaultName`; cancelled as
  // above.
  virtual HostFileAnswer AskFileToSave(std::string_view prompt, std::string_view defaultName) = 0;
};

// The current host, or null before one is installed.
Host* GetHost();

// Makes `host` the current host, replacing (and destroying) any other.
// Null uninstalls. Window ids of the previous host mean nothing afterwards.
void InstallHost(std::unique_ptr<Host> host);

// Counts the InstallHost calls so far. A window id is good only while this
// stays what it was when the window was made.
UInt32 GetHostGeneration();

// Makes the SDL2 host when a display can be opened (DISPLAY or
// WAYLAND_DISPLAY set and SDL starts); otherwise null, with the reason in
// `failure` when it is given.
std::unique_ptr<Host> NewSdlHost(std::string* failure);

// Installs the SDL host when a display is available and returns true;
// otherwise installs nothing, writes the reason and the advice to run under
// Xvfb into `failure`, and returns false.
bool InstallDisplayHost(std::string* failure);
