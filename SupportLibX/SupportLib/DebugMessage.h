#pragma once
// The library's way of announcing internal trouble it does not return as a
// status: a short message through the debugger-message call, then on.

// Sends `message` (a C string, cut at 255 bytes) to DebugStr.
void slibDebugMessage(const char* message);
