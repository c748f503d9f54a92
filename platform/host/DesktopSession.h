#pragma once
// What ends a desktop session from outside the application: SIGTERM and
// SIGINT, and the display connection going away. The SDL host asks these
// between its waits and turns each into a quit request, so that the
// application leaves its event loop the ordinary way.
//
// Covers X11 displays (through Xlib's I/O error handlers). Leaves out
// Wayland, whose lost connection SDL reports on its own terms.

struct SDL_Window;

namespace host {

// Catches SIGTERM and SIGINT (sigaction, no restart, so a wait is cut short);
// the handler only sets a flag. Idempotent until RestoreQuitSignals.
void CatchQuitSignals();
// Puts back the handlers that were there before CatchQuitSignals.
void RestoreQuitSignals();
// True once for each caught signal not yet taken (several at once count once).
bool TakeQuitSignal();

// Keeps Xlib from ending the process when the connection to the X display of
// `window` breaks: the break is noted instead, with one line on standard
// error. A window on another kind of display, or null, is ignored.
void WatchDisplayOf(SDL_Window* window);

// Makes X protocol errors non-fatal for the whole process (Xlib's own handler
// ends it): errors about windows already destroyed, which the server may see
// after a request that raced with the destruction, are dropped; others are
// said in one DebugStr line. Call before SDL starts.
void TolerateXProtocolErrors();
// True once a watched display's connection has broken; nothing more may be
// asked of that display afterwards.
bool DisplayLost();

}  // namespace host
