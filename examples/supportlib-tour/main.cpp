// A tour of SupportLib's three sides: files (notes kept under keys in a
// mapped record file), text (a sentence packed into word numbers by the word
// library and unpacked again) and windows (a window with a framed box drawn
// by the library's drawing helpers, checked by reading its pixels back).
//
//   supportlib-tour          does its work in a window that is never shown
//                            (no display needed), reports what it did, and
//                            exits with 0 when all went as expected
//   supportlib-tour --show   then shows the window on the display until closed

#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "SupportLib.h"
#include "toolbox/CarbonEvents.h"
#include "toolbox/Files.h"
#include "toolbox/Folders.h"
#include "toolbox/Host.h"
#include "toolbox/Memory.h"
#include "toolbox/Text.h"
#include "toolbox/Windows.h"

namespace {

constexpr std::string_view kNote = "Pick a colour and make up Quillby.";

// The bytes of a handle as a string.
std::string HandleText(Handle h) {
  return h ? std::string(*h, size_t(GetHandleSize(h))) : "";
}

// --- Files: a mapped record file --------------------------------------------

// Each entry of a mapped record file is named by a 16-byte key: a type and
// three numbers. The tour keeps its notes under 'note' and the note's number.
constexpr std::string_view kNotes[] = {kNote, "Drag on the picture to paint.",
                                       "To clear, resize the window."};
GRACompare NoteKey(UInt32 number) {
  return {'note', number, 0, 0};
}

// The tour's file in the user's temporary items folder; one left there by an
// earlier tour is removed.
OSErr PrepareNotesFile(FSSpec* file) {
  SInt16 vRefNum = 0;
  SInt32 dirID = 0;
  OSErr err = FindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &vRefNum, &dirID);
  if (err != noErr) return err;
  Str255 name;
  PStrFromView("SupportLib tour notes", name);
  err = FSMakeFSSpec(vRefNum, dirID, name, file);
  if (err == noErr) return FSpDelete(file);
  return err == fnfErr ? noErr : err;  // fnfErr: not there, and *file names it
}

// Makes the file and saves every note under its key.
OSErr SaveNotes(const FSSpec& file) {
  OSErr err = CreateMFile(&file, 'QBTR', 'NOTE');
  SInt16 refNum = 0;
  if (err == noErr) err = OpenMFile(&file, fsRdWrPerm, &refNum);
  if (err != noErr) return err;
  for (UInt32 i = 0; i < std::size(kNotes) && err == noErr; ++i)
    err = SaveMEntry(refNum, NoteKey(i + 1), kNotes[i].data(), SInt32(kNotes[i].size()));
  // Closing writes the map of keys and the file's header: only a closed file
  // is complete on disk.
  const OSErr closed = CloseMFile(refNum);
  return err != noErr ? err : closed;
}

// Opens the file again and reads the note saved under `number`.
std::string ReadNote(const FSSpec& file, UInt32 number) {
  SInt16 refNum = 0;
  if (OpenMFile(&file, fsRdPerm, &refNum) != noErr) return "";
  Handle entry = ReadMEntry(refNum, NoteKey(number));  // a new handle, ours
  CloseMFile(refNum);
  const std::string note = HandleText(entry);
  if (entry) DisposeHandle(entry);
  return note;
}

bool TourRecordFile() {
  FSSpec file;
  OSErr err = PrepareNotesFile(&file);
  if (err == noErr) err = SaveNotes(file);
  if (err != noErr) {
    std::printf("files: the notes could not be saved (%d)\n", err);
    return false;
  }
  const std::string second = ReadNote(file, 2);
  FSpDelete(&file);
  std::printf("files: %zu notes saved under keys 'note' 1 to %zu, note 2 read back: \"%s\"\n",
              std::size(kNotes), std::size(kNotes), second.c_str());
  return second == kNotes[1];
}

// --- Text: the word library -------------------------------------------------

// The sentence is packed into six-byte token records: its words of five or
// more letters go into the dictionary and are kept by number, shorter ones as
// they stand, each with the mark behind it. Unpacking gives each word with
// its mark, then a space.
bool TourWordLibrary() {
  // An empty dictionary to start from: two handles the library grows.
  SetTextLib(NewHandle(0), NewHandle(0));

  Handle text = nullptr;
  PtrToHand(kNote.data(), &text, long(kNote.size()));
  // The token stream: a handle of slTextToken records.
  Handle tokens = text ? reinterpret_cast<Handle>(AddHandleToTextLib(text)) : nullptr;
  Handle passage = tokens ? ExtractPassage(tokens) : nullptr;
  const long count = tokens ? long(GetHandleSize(tokens)) / long(sizeof(slTextToken)) : 0;
  std::string unpacked = HandleText(passage);
  while (!unpacked.empty() && unpacked.back() == ' ') unpacked.pop_back();

  Handle words = nullptr, offsets = nullptr;
  GetTextLib(&words, &offsets);
  const long known = offsets ? long(GetHandleSize(offsets) / 4) : 0;  // 4 bytes a word
  std::printf("text: \"%.*s\" packed into %ld tokens, %ld words in the dictionary\n",
              int(kNote.size()), kNote.data(), count, known);
  std::printf("text: unpacked again: \"%s\"\n", unpacked.c_str());

  // Everything made here is ours to dispose of, the dictionary too once the
  // library lets go of it.
  if (passage) DisposeHandle(passage);
  if (tokens) DisposeHandle(tokens);
  if (text) DisposeHandle(text);
  SetTextLib(nullptr, nullptr);
  if (words) DisposeHandle(words);
  if (offsets) DisposeHandle(offsets);
  return unpacked == kNote;
}

// --- Windows: a framed box ----------------------------------------------------

// The box the window shows, in the window's local coordinates.
constexpr Rect kBox = {40, 40, 120, 280};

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
  std::printf("window: framed box %d,%d to %d,%d, %d of 4 corners in the frame's grey\n", kBox.left,
              kBox.top, kBox.right, kBox.bottom, framed);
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

  bool ok = TourRecordFile();
  ok = TourWordLibrary() && ok;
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
