// The colouring window as the user sees it: the picture stretched over the
// content, the palette with its bevels and the four lines of text, what a
// resize, a move and closing do, and further windows from the menus.

#include <algorithm>
#include <cstring>

#include "QuillbyHarness.h"
#include "QuillbyPainting.h"
#include "SupportLib/DrawHelpers.h"
#include "toolbox/Memory.h"
#include "toolbox/QDOffscreen.h"

namespace {

using namespace quillbytest;

// The bevel's greys, outermost ring first: ring 0 is the box's edge, and ring 3 is the fourth
// outline in from it.
const RGBColor kBevelGreys[4] = {Grey(6500), Grey(26000), Grey(39000), Grey(13000)};

class ColouringWindowTest : public QuillbyTest {
 protected:
  // The rows and columns where ink shows, left of column `right`.
  Rect InkExtent(WindowRef window, const Rect& content, short right) const {
    // The extent starts inverted: top is the content's bottom, left is `right`, and bottom and
    // right are 0, so the first ink pixel sets all four. If there is no ink, top stays greater
    // than bottom.
    Rect extent = {SInt16(content.bottom), right, 0, 0};
    for (short v = content.top; v < content.bottom; ++v)
      for (short h = content.left; h < right; ++h)
        if (IsInk(Seen(window, h, v))) {
          extent.top = std::min(extent.top, v);
          // Bottom and right are one past the last row and column of ink, as in any Rect.
          extent.bottom = std::max(extent.bottom, SInt16(v + 1));
          extent.left = std::min(extent.left, h);
          extent.right = std::max(extent.right, SInt16(h + 1));
        }
    return extent;
  }

  // Whether every pixel of the rectangle's one-pixel outline shows the colour.
  bool OutlineShows(WindowRef window, const Rect& r, const RGBColor& color) const {
    // First the top and bottom rows, then the left and right columns. Bottom and right are
    // exclusive, so the lines checked are r.bottom - 1 and r.right - 1.
    for (short h = r.left; h < r.right; ++h)
      if (!Shows(Seen(window, h, r.top), color) || !Shows(Seen(window, h, r.bottom - 1), color))
        return false;
    for (short v = r.top; v < r.bottom; ++v)
      if (!Shows(Seen(window, r.left, v), color) || !Shows(Seen(window, r.right - 1, v), color))
        return false;
    return true;
  }

  // Sends the window a bounds-changed event with these attribute bits (none
  // at all when `withAttributes` is false).
  static void SendBoundsChanged(WindowRef window, bool withAttributes, UInt32 attributes) {
    EventRef event = nullptr;
    // The event is built here and sent straight to the window's target, so the window's handler
    // sees exactly these attributes.
    ASSERT_EQ(noErr, CreateEvent(nullptr, kEventClassWindow, kEventWindowBoundsChanged,
                                 GetCurrentEventTime(), 0, &event));
    SetEventParameter(event, kEventParamDirectObject, typeWindowRef, sizeof window, &window);
    // Without this parameter the handler gets no size bit at all; the "no attributes" case below
    // expects that to count as a redraw.
    if (withAttributes)
      SetEventParameter(event, kEventParamAttributes, typeUInt32, sizeof attributes, &attributes);
    // SendEventToEventTarget dispatches the event before it returns, so the event can be released
    // right after.
    SendEventToEventTarget(event, GetWindowEventTarget(window));
    ReleaseEvent(event);
  }
};

TEST_F(ColouringWindowTest, ItsRecordHoldsItsRoutinesDataAndTheLibrarysDefaults) {
  ASSERT_EQ(noErr, StartUp());
  const windowControl* record = QuillbyRecord(MainWindow());
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(0u, record->windowID) << "never given to AddWindowID: the record is no handle";
  EXPECT_EQ(&SaveQuillbyWIND, record->saveMe);
  EXPECT_EQ(&CloseQuillbyWIND, record->closeMe);
  EXPECT_EQ(&KeyQuillbyWIND, record->keyMe);
  EXPECT_EQ(&EditQuillbyWINDWindow, record->editMe);
  EXPECT_EQ(&IdleQuillbyWIND, record->idleMe);
  EXPECT_EQ(&AEQuillbyWIND, record->appleEventMe);
  EXPECT_EQ(&GenQuillbyWIND, record->generalMe);
  EXPECT_EQ(&CommandQuillbyWIND, record->commandMe);
  EXPECT_NE(nullptr, record->drawMe);
  EXPECT_NE(nullptr, record->clickMe);
  EXPECT_EQ(nullptr, record->activateMe);
  EXPECT_EQ(nullptr, record->deactMe);
  EXPECT_NE(nullptr, record->undoAction);
  EXPECT_EQ(nullptr, record->dataStore2);
  // Each of the four fields of windowSizeBounds and contentInset holds -1.
  EXPECT_EQ((Rect{-1, -1, -1, -1}), record->windowSizeBounds);
  EXPECT_EQ((Rect{-1, -1, -1, -1}), record->contentInset);
  EXPECT_FALSE(record->windowDirty);
  EXPECT_EQ(0, record->windowName[0]);

  const QuillbyWindData* data = QuillbyData(MainWindow());
  ASSERT_NE(nullptr, data);
  EXPECT_EQ(Size(sizeof(QuillbyWindData)), GetHandleSize(record->dataStore));
  EXPECT_NE(nullptr, data->main);
  EXPECT_NE(nullptr, data->pal);
  EXPECT_FALSE(data->fileDirty);
  EXPECT_EQ(kQuillbyBlack, data->colorNow);
  Rect content;
  GetWindowPortBounds(MainWindow(), &content);
  // The palette is 99 by 99 and sits 20 pixels in from the content's right and bottom edges. For
  // example, content 400 wide and 300 tall gives {181, 281, 280, 380}, as the next test checks.
  EXPECT_EQ((Rect{SInt16(content.bottom - 119), SInt16(content.right - 119),
                  SInt16(content.bottom - 20), SInt16(content.right - 20)}),
            data->colorBox);
}

TEST_F(ColouringWindowTest, At400By300ThePaletteBevelsAndTextSitInTheLowerRightCorner) {
  ASSERT_EQ(noErr, StartUp());
  WindowRef window = MainWindow();
  ResizeContent(window, 400, 300);

  EXPECT_EQ((Rect{181, 281, 280, 380}), QuillbyData(window)->colorBox);
  for (int index = 0; index < kQuillbyColorCount; ++index) {
    SCOPED_TRACE(testing::Message() << "box " << index);
    // The boxes are 33 pixels square in a 3 by 3 grid, with the row from index / 3 and the column
    // from index % 3. Box 4 is therefore {214, 314, 247, 347}.
    const Rect box = {SInt16(181 + 33 * (index / 3)), SInt16(281 + 33 * (index % 3)),
                      SInt16(214 + 33 * (index / 3)), SInt16(314 + 33 * (index % 3))};
    for (int ring = 0; ring < 4; ++ring) {
      // Ring n is the one-pixel outline n pixels in from the box's edge.
      const Rect outline = {SInt16(box.top + ring), SInt16(box.left + ring),
                            SInt16(box.bottom - ring), SInt16(box.right - ring)};
      EXPECT_TRUE(OutlineShows(window, outline, kBevelGreys[ring])) << "bevel ring " << ring;
    }
    // Inside the four rings is a 25 by 25 square (33 - 8) that must all show the box's colour.
    const Rect interior = {SInt16(box.top + 4), SInt16(box.left + 4), SInt16(box.bottom - 4),
                           SInt16(box.right - 4)};
    EXPECT_EQ(25 * 25, CountShowing(window, interior, theColors[index]));
  }

  // From the bottom up: "resize the window", "To clear", "and make up
  // Quillby", "Pick a color", each centred in its 14-pixel band over the
  // palette: the same lines drawn with the window's font into a scratch port
  // put their ink on exactly the same pixels.
  const char* const lines[] = {"resize the window", "To clear", "and make up Quillby",
                               "Pick a color"};
  const CGrafPtr windowPort = GetWindowPort(window);
  // The window's rows 121 to 177 end 4 pixels above the palette's top at 181.
  const Rect area = {0, 0, 56, 99};  // the four bands, 121 to 177 in the window
  GWorldPtr scratch = nullptr;
  ASSERT_EQ(noErr, NewGWorld(&scratch, 32, &area, nullptr, nullptr, 0));
  CGrafPtr savedPort = nullptr;
  GDHandle savedDevice = nullptr;
  // The current port and device are saved here and restored after drawing, so that nothing drawn
  // later goes into the scratch world.
  GetGWorld(&savedPort, &savedDevice);
  SetGWorld(scratch, nullptr);
  EraseRect(&area);
  TextFont(windowPort->txFont);
  TextSize(windowPort->txSize);
  TextFace(windowPort->txFace);
  TextMode(windowPort->txMode);
  // The CG text flags are in force only while the reference lines are drawn; the old flags are put
  // back right afterwards.
  const UInt32 savedFlags = SwapQDTextFlags(kQDUseCGTextRendering | kQDUseCGTextMetrics);
  // The first band is the bottom one, rows 42 to 56. Each line moves the band 14 rows up, so the
  // last line ends in rows 0 to 14.
  Rect band = {42, 0, 56, 99};
  for (const char* line : lines) {
    Str255 text;
    text[0] = UInt8(std::strlen(line));
    std::memcpy(text + 1, line, text[0]);
    StringInBox(text, &band);
    OffsetRect(&band, 0, -14);
  }
  SwapQDTextFlags(savedFlags);
  SetGWorld(savedPort, savedDevice);
  PixMapHandle pixMap = GetGWorldPixMap(scratch);
  std::string expected, seen;
  // Both pictures become maps of '#' for ink and '.' otherwise, one line per row, so a mismatch
  // prints as two readable maps. Scratch pixel (h, v) is matched with window pixel (281 + h, 121 +
  // v).
  for (int v = 0; v < 56; ++v) {
    const auto* row =
        reinterpret_cast<const UInt32*>(GetPixBaseAddr(pixMap) + v * GetPixRowBytes(pixMap));
    for (int h = 0; h < 99; ++h) {
      expected += IsInk(row[h]) ? '#' : '.';
      seen += IsInk(Seen(window, 281 + h, 121 + v)) ? '#' : '.';
    }
    expected += '\n';
    seen += '\n';
  }
  DisposeGWorld(scratch);
  // Requiring more than 80 ink pixels makes sure the text was drawn at all, so two blank maps
  // cannot pass.
  EXPECT_GT(std::count(expected.begin(), expected.end(), '#'), 80);
  EXPECT_EQ(expected, seen);
  // The gap between the text and the palette stays clear.
  EXPECT_EQ(0, CountInk(window, Rect{177, 281, 181, 380}));
}

TEST_F(ColouringWindowTest, ThePictureIsStretchedOverTheWholeContentAtEverySize) {
  ASSERT_EQ(noErr, StartUp());
  WindowRef window = MainWindow();
  const struct { short width, height; } sizes[] = {{480, 600}, {400, 300}, {700, 250}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " by " << size.height);
    ResizeContent(window, size.width, size.height);
    const Rect content = {0, 0, size.height, size.width};
    // The person runs from near the top of the content to near its bottom,
    // and sits in the left part, wherever the content's corners are.
    const Rect ink = InkExtent(window, content, SInt16(size.width * 55 / 100));
    EXPECT_LT(ink.top, size.height / 8);
    EXPECT_GT(ink.bottom, size.height * 7 / 8);
    EXPECT_LT(ink.left, size.width / 4);
    EXPECT_GT(ink.right, size.width / 2);
  }
}

TEST_F(ColouringWindowTest, WithoutItsPictureTheWindowShowsPaletteAndTextOnly) {
  // A bundle with the real interface file and no pictures.
  TempFolder folder;
  // The interface file is copied from the built bundle so that the window still opens; only the
  // pictures are missing.
  std::ifstream nibFile(BuiltResourcesFolder() / "Quillby.nib");
  const std::string nib((std::istreambuf_iterator<char>(nibFile)),
                        std::istreambuf_iterator<char>());
  ASSERT_FALSE(nib.empty());
  UseBundle(MakeBundle(folder.Path(), nib.c_str()));

  ASSERT_EQ(noErr, StartUp());
  WindowRef window = MainWindow();
  ResizeContent(window, 400, 300);
  EXPECT_EQ(nullptr, QuillbyData(window)->main);
  EXPECT_EQ(0, CountInk(window, Rect{0, 0, 300, 250})) << "no picture, only white";
  // {185, 285, 210, 310} is the interior of box 0, 4 pixels in from each edge of {181, 281, 214,
  // 314}.
  EXPECT_EQ(25 * 25, CountShowing(window, Rect{185, 285, 210, 310}, theColors[0]));
  EXPECT_GT(CountInk(window, Rect{121, 281, 177, 380}), 80) << "the four lines of text";
}

TEST_F(ColouringWindowTest, AResizeMovesThePaletteWipesThePaintingAndKeepsTheColour) {
  ASSERT_EQ(noErr, StartUp());
  WindowRef window = MainWindow();
  ResizeContent(window, 400, 300);
  // This point is the top-left pixel of box 4, whose colour is theColors[4].
  Click(window, {214, 314});  // blue
  // The drag runs along row 40 from column 30 to column 200. Strokes cover 4 rows, and 171 columns
  // times 4 rows gives 684 pixels, more than 600.
  Drag(window, {{40, 30}, {40, 200}});
  ASSERT_GT(CountShowing(window, Rect{40, 30, 44, 204}, theColors[4]), 600);

  ResizeContent(window, 500, 400);

  // After the resize the palette is again 119 pixels up from the new bottom (400) and in from the
  // new right edge (500).
  EXPECT_EQ((Rect{281, 381, 380, 480}), QuillbyData(window)->colorBox);
  // Across the whole content only the 625 interior pixels of the blue box are blue, which shows
  // the stroke was wiped.
  EXPECT_EQ(25 * 25, CountShowing(window, Rect{0, 0, 400, 500}, theColors[4]))
      << "only the palette's blue box is blue";
  EXPECT_EQ(25 * 25, CountShowing(window, Rect{318, 418, 343, 443}, theColors[4]));
  EXPECT_EQ(4, QuillbyData(window)->colorNow);
  Click(window, {50, 60});
  // A click paints a 4 by 4 square whose top-left corner is the click point, 16 pixels in all. It
  // is blue because colorNow kept the value 4 through the resize.
  EXPECT_EQ(16, CountShowing(window, Rect{50, 60, 54, 64}, theColors[4]));
}

TEST_F(ColouringWindowTest, OnlyAChangeOfSizeLaysTheWindowOutAgain) {
  ASSERT_EQ(noErr, StartUp());
  WindowRef window = MainWindow();
  ResizeContent(window, 400, 300);
  // Because the picture holds no red, a redraw of the picture clears every red pixel from the test
  // square.
  Click(window, {190, 290});  // red, which the picture does not hold
  const Rect square = {50, 60, 54, 64};

  struct Case {
    const char* what;
    bool withAttributes;
    UInt32 attributes;
    bool redrawn;
  };
  const Case cases[] = {
      {"moved", true, kWindowBoundsChangeOriginChanged | kWindowBoundsChangeUserDrag, false},
      {"resized", true, kWindowBoundsChangeSizeChanged, true},
      {"zoomed", true, kWindowBoundsChangeOriginChanged | kWindowBoundsChangeZoom, true},
      {"moved and resized at once", true,
       kWindowBoundsChangeOriginChanged | kWindowBoundsChangeSizeChanged, true},
      {"no attributes", false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The square is painted again before each case, so every case starts from 16 red pixels.
    Click(window, {50, 60});
    ASSERT_EQ(16, CountShowing(window, square, theColors[0]));
    SendBoundsChanged(window, c.withAttributes, c.attributes);
    Run();
    // A redraw leaves 0 red pixels and a plain move keeps all 16. A zoom counts as a redraw even
    // though its origin bit is also set.
    EXPECT_EQ(c.redrawn ? 0 : 16, CountShowing(window, square, theColors[0]));
  }

  // The user moving the window on the desktop redraws nothing either.
  Click(window, {50, 60});
  // The move goes through the host, not SendBoundsChanged. The content's top-left ends at h 200, v
  // 120, and its size stays 400 by 300.
  host->PushMove(HostOf(window), {200, 100});
  Run();
  Rect content;
  GetWindowBounds(window, kWindowContentRgn, &content);
  EXPECT_EQ((Rect{120, 200, 420, 600}), content);
  EXPECT_EQ(16, CountShowing(window, square, theColors[0]));
}

TEST_F(ColouringWindowTest, ClosingHidesTheWindowAndTheProgramGoesOn) {
  struct Case {
    const char* what;
    bool closeBox;  // else the File menu's Close, Ctrl+W
  };
  // Each case starts the program afresh and ends with EndRun, so the second case does not see the
  // first case's windows.
  for (const Case& c : {Case{"the close box", true}, Case{"Ctrl+W", false}}) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(noErr, StartUp());
    WindowRef window = MainWindow();
    if (c.closeBox)
      host->PushClose(HostOf(window));
    else
      PushCtrlKey(window, 'w');
    // Ctrl+N is queued behind the close, and Run handles both in order; the new window shows that
    // the program went on running.
    PushCtrlKey(window, 'n');  // the program still answers its menus
    Run();

    ASSERT_TRUE(IsValidWindowPtr(window)) << "the window is kept";
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(kNoHostWindow, HostOf(window)) << "a hidden window gives back its host window";
    // There are two windows of the kind: the hidden one and the new one.
    ASSERT_EQ(2u, WindowsOfKind(kQuillbyWindowKind).size());
    EXPECT_TRUE(IsWindowVisible(MainWindow())) << "the new window is at the front";
    EndRun();
  }
}

TEST_F(ColouringWindowTest, NewAndOpenEachAddAWindowDrawnOnItsOwn) {
  ASSERT_EQ(noErr, StartUp());
  WindowRef first = MainWindow();
  // Both keys are queued before a single Run, which leaves three windows of the kind.
  PushCtrlKey(first, 'n');
  PushCtrlKey(first, 'o');
  Run();

  const std::vector<WindowRef> windows = WindowsOfKind(kQuillbyWindowKind);
  ASSERT_EQ(3u, windows.size());
  EXPECT_TRUE(host->FileQuestions().empty()) << "Open asks for no file";
  for (WindowRef window : windows) {
    EXPECT_TRUE(host->FindWindow(HostOf(window))->visible);
    const Rect palette = QuillbyData(window)->colorBox;
    // Each window draws its own palette; the middle of its first box shows red.
    EXPECT_TRUE(Shows(Seen(window, palette.left + 16, palette.top + 16), theColors[0]));
  }
  // Each has its own colour and painting.
  const Rect square = {50, 60, 54, 64};
  const Rect red = QuillbyData(windows[0])->colorBox;
  // Clicking 5 pixels inside the red box's corner picks red in the first window only, while
  // windows[1] keeps kQuillbyBlack.
  Click(windows[0], {SInt16(red.top + 5), SInt16(red.left + 5)});
  Click(windows[0], {50, 60});
  EXPECT_EQ(16, CountShowing(windows[0], square, theColors[0]));
  EXPECT_EQ(0, CountShowing(windows[1], square, theColors[0]));
  EXPECT_EQ(0, CountShowing(windows[2], square, theColors[0]));
  EXPECT_EQ(kQuillbyBlack, QuillbyData(windows[1])->colorNow);
}

}  // namespace
