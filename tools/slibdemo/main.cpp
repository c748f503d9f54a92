// slibdemo: SupportLib's drawing routines as a library user sees them, in
// one real window. The window shows the palette picture's region filled in
// a grey pattern, a framed box, a striped rectangle that scrolls, and an
// icon that can be dragged by its shape. The Demo menu asks a question (an
// alert from the application's resources), scrolls the stripes, opens more
// windows (listed in the Windows menu) and runs a long task under the
// spinning cursor. Not installed: it is for looking at the library.
//
//   slibdemo RESOURCE-FILE PALETTE-PICTURE
//
// It reports on standard output what the Xvfb test checks: "ready", "icon at
// H,V" after a drag, "question texts: ..." and "question answered N".

#include <algorithm>
#include <cstdio>
#include <string>

#include "SupportLib/FramedBox.h"
#include "SupportLib/ImageRegions.h"
#include "SupportLib/LibraryStart.h"
#include "SupportLib/MyIcon.h"
#include "SupportLib/Scrolling.h"
#include "SupportLib/WindowMenu.h"
#include "support.h"
#include "toolbox/CarbonEvents.h"
#include "toolbox/Host.h"
#include "toolbox/ImageCompression.h"
#include "toolbox/Menus.h"
#include "toolbox/QDCursors.h"
#include "toolbox/QDText.h"
#include "toolbox/Resources.h"
#include "toolbox/Text.h"
#include "toolbox/Time.h"
#include "toolbox/Windows.h"

namespace {

constexpr MenuID kDemoMenu = 128;
constexpr MenuID kWindowsMenu = 129;
constexpr SInt16 kNoteIconID = 1;
// Rects list top, left, bottom, right, so the stripes cover rows 200 to 260 and columns 300 to
// 440.
constexpr Rect kStripes{200, 300, 260, 440};
constexpr Rect kBox{40, 300, 150, 440};
constexpr Point kRegionOrigin{40, 20};  // v, h

// This is the state the handlers share. window is the first window made and the only one that gets
// content; paletteRegion and icon stay null when loading fails.
struct Demo {
  WindowRef window = nullptr;
  RgnHandle paletteRegion = nullptr;
  MyIconHandle icon = nullptr;
  int extraWindows = 0;
} gDemo;

// Flushing after each line lets a reader on a pipe see the line at once.
void Say(const std::string& line) {
  std::puts(line.c_str());
  std::fflush(stdout);
}

void DrawStripes() {
  // Each stripe is 3 rows high, one every 6 rows, clipped at the bottom: v runs 200, 206 … 254,
  // giving 10 stripes. The red part rises from 0x2000 to 0x2000 + 54 × 0x300 = 0xC200 on the last
  // one.
  for (SInt16 v = kStripes.top; v < kStripes.bottom; v += 6) {
    const Rect stripe{v, kStripes.left, SInt16(std::min<int>(v + 3, kStripes.bottom)),
                      kStripes.right};
    const RGBColor colour{UInt16(0x2000 + (v - kStripes.top) * 0x300), 0x6000, 0xC000};
    RGBForeColor(&colour);
    PaintRect(&stripe);
  }
  // The colour goes back to black so that later drawing is not in the last stripe's colour.
  ForeColor(blackColor);
}

void DrawDemo(WindowRef window) {
  SetPortWindowPort(window);
  Rect bounds;
  GetWindowPortBounds(window, &bounds);
  EraseRect(&bounds);
  // Every window is erased, but only the main window draws the demo; extra windows stay blank.
  if (window != gDemo.window) return;
  if (gDemo.paletteRegion) {
    Pattern grey;
    FillRgn(gDemo.paletteRegion, GetQDGlobalsGray(&grey));
    FrameRgn(gDemo.paletteRegion);
  }
  // This is a Pascal string: the leading byte 10 is the length of "Framed box".
  const unsigned char title[] =
      "\x0a"
      "Framed box";
  slibFrameBoxRect(&kBox, title);
  DrawStripes();
  MyPlotIcon(nullptr, gDemo.icon);
  TextFont(systemFont);
  TextSize(12);
  Str255 line;
  PStrFromView("Drag the icon by its shape. Demo menu: question, scroll, spin.", line);
  MoveTo(20, SInt16(bounds.bottom - 12));
  DrawString(line);
}

// It is installed per window, with the window as user data. The port is saved and restored around
// DrawDemo, which changes it, and then the event passes on to the next handler.
OSStatus DrawContent(EventHandlerCallRef next, EventRef event, void* window) {
  GrafPtr saved = nullptr;
  GetPort(&saved);
  DrawDemo(static_cast<WindowRef>(window));
  SetPort(saved);
  return CallNextEventHandler(next, event);
}

OSStatus ContentClick(EventHandlerCallRef, EventRef event, void* window) {
  Point where;
  GetEventParameter(event, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof where, nullptr,
                    &where);
  // Clicks in other windows, clicks outside the icon's region, or clicks when there is no icon go
  // back unhandled, so the next handler deals with them.
  if (window != gDemo.window || !gDemo.icon || !PtInRgn(where, (*gDemo.icon)->theRgn))
    return eventNotHandledErr;
  SetPortWindowPort(gDemo.window);
  const Point at = (*gDemo.icon)->currentOffset;
  // The outline is a 32-by-32 square at the icon's offset, limited to the port. myDragRect gets it
  // by pointer, and its top-left afterwards becomes the icon's new place.
  Rect outline{at.v, at.h, SInt16(at.v + 32), SInt16(at.h + 32)};
  Rect limits;
  GetWindowPortBounds(gDemo.window, &limits);
  myDragRect(gDemo.window, &outline, &limits, kDragFree, nullptr);
  OffsetMyIcon(gDemo.icon, outline.left, outline.top, true);
  // Invalidating the whole port redraws both the icon's old place and its new one.
  InvalWindowRect(gDemo.window, &limits);
  Say("icon at " + std::to_string(outline.left) + "," + std::to_string(outline.top));
  return noErr;
}

void NewDemoWindow(const char* name, const Rect& bounds) {
  WindowRef window = nullptr;
  CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowStandardHandlerAttribute,
                  &bounds, &window);
  if (!window) return;
  Str255 title;
  PStrFromView(name, title);
  SetWTitle(window, title);
  static const EventTypeSpec kDraw[] = {{kEventClassWindow, kEventWindowDrawContent}};
  static const EventTypeSpec kClick[] = {{kEventClassWindow, kEventWindowHandleContentClick}};
  InstallWindowEventHandler(window, DrawContent, 1, kDraw, window, nullptr);
  InstallWindowEventHandler(window, ContentClick, 1, kClick, window, nullptr);
  AddToWindowMenu(window, nullptr, kWindowsMenu);
  ShowWindow(window);
  // Only the first window made becomes the main one; windows from the Demo menu count as extras.
  if (!gDemo.window) gDemo.window = window;
}

// Strings 1 to 4 of list 23411 are reported before Question runs with the same ID, and then its
// result is reported.
void AskQuestion() {
  Str255 texts[4];
  std::string said = "question texts:";
  for (SInt16 i = 0; i < 4; ++i) {
    GetIndString(texts[i], 23411, SInt16(i + 1));
    said += " " + std::string(PascalView(texts[i]));
  }
  Say(said);
  const SInt16 answer = Question(23411, 1, 2, 3, 4);
  Say("question answered " + std::to_string(answer));
}

void LongTask() {
  // 40 steps of 3 ticks each spin the cursor for about 120 ticks; InitCursor then puts back the
  // arrow.
  for (int step = 0; step < 40; ++step) {
    MySpinCursor();
    Delay(3, nullptr);
  }
  InitCursor();
  Say("long task done");
}

// Commands are dispatched by ID. Quit is not among the cases, so it falls to default and goes back
// unhandled.
OSStatus Command(EventHandlerCallRef, EventRef event, void*) {
  HICommand command;
  GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr,
                    &command);
  switch (command.commandID) {
    case 'ques':
      AskQuestion();
      return noErr;
    case 'scrl':
      // MyScrollRect gets no window, so the main window's port is made current first.
      SetPortWindowPort(gDemo.window);
      MyScrollRect(&kStripes, 0, 3);
      return noErr;
    case 'spin':
      LongTask();
      return noErr;
    case 'wind': {
      ++gDemo.extraWindows;
      // Each extra window sits 30 pixels further down and right. The first one gets Rect{170, 170,
      // 330, 430} and the title "Window 2".
      const SInt16 offset = SInt16(30 * gDemo.extraWindows);
      NewDemoWindow(("Window " + std::to_string(gDemo.extraWindows + 1)).c_str(),
                    Rect{SInt16(140 + offset), SInt16(140 + offset), SInt16(300 + offset),
                         SInt16(400 + offset)});
      return noErr;
    }
    default:
      // Windows menu items are matched by their menu, not by a command ID; the item index picks
      // the window.
      if (command.menu.menuRef == GetMenuHandle(kWindowsMenu)) {
        BringWindowUp(SInt16(command.menu.menuItemIndex));
        return noErr;
      }
      return eventNotHandledErr;
  }
}

void AddItem(MenuRef menu, const char* text, MenuCommand command, char key) {
  Str255 pascal;
  PStrFromView(text, pascal);
  AppendMenuItemText(menu, pascal);
  // The item just appended is the last one, so CountMenuItems gives its index; a zero key sets no
  // shortcut.
  SetMenuItemCommandID(menu, CountMenuItems(menu), command);
  if (key) SetItemCmd(menu, CountMenuItems(menu), key);
}

void MakeMenus() {
  Str255 title;
  PStrFromView("Demo", title);
  MenuRef demo = NewMenu(kDemoMenu, title);
  AddItem(demo, "Question", 'ques', 'K');
  AddItem(demo, "Scroll the stripes", 'scrl', 'S');
  AddItem(demo, "Long task", 'spin', 'L');
  AddItem(demo, "New window", 'wind', 'N');
  AddItem(demo, "Quit", kHICommandQuit, 'Q');
  InsertMenu(demo, 0);
  PStrFromView("Windows", title);
  InsertMenu(NewMenu(kWindowsMenu, title), 0);
}

// The palette picture's region, placed in the window.
RgnHandle PaletteRegion(const char* path) {
  FSSpec spec;
  if (FSPathMakeFSSpec(path, &spec) != noErr) return nullptr;
  GraphicsImportComponent importer = nullptr;
  if (GetGraphicsImporterForFile(&spec, &importer) != noErr) return nullptr;
  PicHandle picture = nullptr;
  GraphicsImportGetAsPicture(importer, &picture);
  CloseComponent(importer);
  if (!picture) return nullptr;
  RgnHandle region = PictureToRgn(picture);
  KillPicture(picture);
  if (!region) return nullptr;
  // The ring PictureToRgn adds around the frame is not part of the palette.
  Rect bounds;
  GetRegionBounds(region, &bounds);
  // Trimming 5 pixels from each side turns {0, 0, 100, 100} into {5, 5, 95, 95}; intersecting with
  // that rectangle drops the ring.
  InsetRect(&bounds, 5, 5);
  RgnHandle frame = NewRgn();
  RectRgn(frame, &bounds);
  SectRgn(region, frame, region);
  DisposeRgn(frame);
  // The trimmed top-left moves onto kRegionOrigin: from top 5, left 5 it shifts 35 down and 15
  // right.
  OffsetRgn(region, SInt16(kRegionOrigin.h - bounds.left), SInt16(kRegionOrigin.v - bounds.top));
  return region;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: slibdemo RESOURCE-FILE PALETTE-PICTURE\n");
    return 2;
  }
  std::string failure;
  if (!InstallDisplayHost(&failure)) {
    std::fprintf(stderr, "slibdemo: %s\n", failure.c_str());
    return 1;
  }
  FSRef resources;
  ResFileRefNum file = -1;
  if (FSPathMakeRef(reinterpret_cast<const UInt8*>(argv[1]), &resources, nullptr) != noErr ||
      FSOpenResourceFile(&resources, 0, nullptr, fsRdPerm, &file) != noErr) {
    std::fprintf(stderr, "slibdemo: cannot open the resource file %s\n", argv[1]);
    return 1;
  }
  InitPenPatterns();
  MakeMenus();
  static const EventTypeSpec kCommand[] = {{kEventClassCommand, kEventCommandProcess}};
  InstallApplicationEventHandler(Command, 1, kCommand, nullptr, nullptr);

  // A missing picture or icon is not fatal; the demo runs without that part.
  gDemo.paletteRegion = PaletteRegion(argv[2]);
  gDemo.icon = MyGetIcon(kNoteIconID);
  if (gDemo.icon) OffsetMyIcon(gDemo.icon, 200, 60, true);
  NewDemoWindow("SupportLib Demo", Rect{100, 100, 420, 560});
  Say("ready");
  // This returns when the event loop ends; after it, the icon, region, windows, menus and resource
  // file are released.
  RunApplicationEventLoop();

  if (gDemo.icon) DisposeMyIcon(gDemo.icon);
  if (gDemo.paletteRegion) DisposeRgn(gDemo.paletteRegion);
  while (WindowRef window = GetWindowList()) DisposeWindow(window);
  // The menu handles are fetched while the menus are still in the menu bar, before ClearMenuBar
  // empties it.
  MenuRef demoMenu = GetMenuHandle(kDemoMenu), windowsMenu = GetMenuHandle(kWindowsMenu);
  ClearMenuBar();
  DisposeMenu(demoMenu);
  DisposeMenu(windowsMenu);
  CloseResFile(file);
  InstallHost(nullptr);
  return 0;
}
