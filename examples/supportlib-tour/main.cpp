// A tour of SupportLib: a note kept in a handle, and a window with a framed
// box drawn by the library's drawing helpers.
//
//   supportlib-tour          does its work in a window that is never shown
//                            (no display needed), reports what it did, and
//                            exits with 0 when all went as expected
//   supportlib-tour --show   shows the window on the display until closed
//
// FIXME: the tour is to go on through the files side of the library (the
// note kept as an entry of a mapped record file, read back and changed in
// place) and the text side (the note packed into word numbers by the word
// library and unpacked again) once the record files and the word library are
// part of SupportLib.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "SupportLib.h"
#include "toolbox/CarbonEvents.h"
#include "toolbox/Host.h"
#include "toolbox/Memory.h"
#include "toolbox/Text.h"
#include "toolbox/Windows.h"

namespace {

constexpr std::string_view kNote = "Pick a colour and make up Quillby.";

// The box the window shows, in the window's local coordinates.
constexpr Rect kBox = {40, 40, 120, 280};

// Handles: the note in a handle of its own, grown to hold a second line.
bool TourHandles() {
  Handle note = NewHandle(Size(kNote.size()));
  if (!note) {
    std::printf("handles: no memory for the note (%d)\n", MemError());
    return false;
  }
  std::memcpy(*note, kNote.data(), kNote.size());

  constexpr std::string_view kMore = "\rTo clear, resize the window.";
  const Size before = GetHandleSize(note);
  SetHandleSize(note, before + Size(kMore.size()));
  const bool grown = MemError() == noErr;
  if (grown) std::memcpy(*note + before, kMore.data(), kMore.size());
  const std::string kept(*note, size_t(GetHandleSize(note)));
  DisposeHandle(note);

  const bool ok = grown && kept.compare(0, kNote.size(), kNote) == 0;
  std::printf("handles: note of %ld bytes grown to %zu\n", long(before), kept.size());
  return ok;
}

// Draws the box with its grey bevel frame and a line of text in it into the
// current port.
void DrawBox() {
  Rect box = kBox;
  EraseRect(&box);
  DrawGrayFrame(&box, /*changeIt=*/true, /*mode=*/0);
  Str255 line;
  PStrFromView(kNote, line);
  StringInBox(line, &box);
}

OSStatus DrawContent(EventHandlerCallRef next, EventRef event, void* window) {
  GrafPtr saved = nullptr;
  GetPort(&saved);
  SetPortWindowPort(static_cast<WindowRef>(window));
  DrawBox();
  SetPort(saved);
  return CallNextEventHandler(next, event);
}

OSStatus CloseRequested(EventHandlerCallRef next, EventRef event, void*) {
  QuitApplicationEventLoop();
  return CallNextEventHandler(next, event);
}

// The window: made hidden, drawn into, and checked by reading its pixels back:
// the bevel's outermost frame is grey 6500 on every side.
WindowRef MakeWindow() {
  const Rect bounds = {100, 100, 260, 420};
  WindowRef window = nullptr;
  if (CreateNewWindow(kDocumentWindowClass,
                      kWindowStandardDocumentAttributes | kWindowStandardHandlerAttribute, &bounds,
                      &window) != noErr)
    return nullptr;
  Str255 title;
  PStrFromView("SupportLib tour", title);
  SetWTitle(window, title);
  const EventTypeSpec drawing[] = {{kEventClassWindow, kEventWindowDrawContent}};
  const EventTypeSpec closing[] = {{kEventClassWindow, kEventWindowClose}};
  InstallWindowEventHandler(window, NewEventHandlerUPP(DrawContent), GetEventTypeCount(drawing),
                            drawing, window, nullptr);
  InstallWindowEventHandler(window, NewEventHandlerUPP(CloseRequested), GetEventTypeCount(closing),
                            closing, window, nullptr);
  return window;
}

bool TourWindow(WindowRef window) {
  GrafPtr saved = nullptr;
  GetPort(&saved);
  SetPortWindowPort(window);
  DrawBox();
  const Point corners[] = {{kBox.top, kBox.left},
                           {kBox.top, SInt16(kBox.right - 1)},
                           {SInt16(kBox.bottom - 1), kBox.left},
                           {SInt16(kBox.bottom - 1), SInt16(kBox.right - 1)}};
  int framed = 0;
  for (const Point& corner : corners) {
    RGBColor color;
    GetCPixel(corner.h, corner.v, &color);
    // 6500 on the 16-bit scale, as near as 8 bits per channel come to it.
    if (color.red == color.green && color.green == color.blue && color.red / 257 == 6500 / 257)
      ++framed;
  }
  SetPort(saved);
  std::printf("window: framed box %d,%d to %d,%d, %d of 4 corners in the frame's grey\n",
              kBox.left, kBox.top, kBox.right, kBox.bottom, framed);
  return framed == 4;
}

}  // namespace

int main(int argc, char** argv) {
  const bool show = argc > 1 && std::string_view(argv[1]) == "--show";
  if (show) {
    std::string failure;
    if (!InstallDisplayHost(&failure)) {
      std::fprintf(stderr, "supportlib-tour: %s\n", failure.c_str());
      return 1;
    }
  }

  bool ok = TourHandles();
  WindowRef window = MakeWindow();
  if (!window) {
    std::printf("window: could not be made\n");
    return 1;
  }
  ok = TourWindow(window) && ok;

  if (show) {
    ShowWindow(window);
    RunApplicationEventLoop();
    InstallHost(nullptr);
  } else {
    DisposeWindow(window);
  }
  std::printf("%s\n", ok ? "tour done" : "tour FAILED");
  return ok ? 0 : 1;
}
