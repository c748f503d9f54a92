// The application's interaction helpers, run inside the program on the
// headless host with its own resources.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "QuillbyHarness.h"
#include "dialogs/DialogInternals.h"
#include "platform/quickdraw/PixelPicture.h"
#include "support.h"
#include "toolbox/QDCursors.h"
#include "toolbox/Resources.h"

namespace {

using quillbytest::QuillbyTest;

// Each test starts the application, then makes its main window the current port so the drawing
// helpers and pixel reads below work on that window; scripted input is pushed to the host before
// the helper under test runs.
class SupportHelpers : public QuillbyTest {
 protected:
  void SetUp() override {
    QuillbyTest::SetUp();
    // StartUp must succeed before MainWindow can answer a window.
    ASSERT_EQ(StartUp(), noErr);
    window = MainWindow();
    ASSERT_NE(window, nullptr);
    SetPortWindowPort(window);
  }
  // Takes the scripted press, as the event loop would before a handler runs.
  void TakePress() { ASSERT_TRUE(TakeHostEvent(nullptr, 0)); }

  WindowRef window = nullptr;
};

// Return must answer 1 and Escape 2; after each answer, Substitute shows the four texts left,
// pairing 1, 2, 0, 12 with January, February, an empty text and December.
TEST_F(SupportHelpers, QuestionFillsItsFourTextsAndAnswersTheScript) {
  struct Case {
    UInt32 key;
    SInt16 expected;
  } cases[] = {{kHostKeyReturn, 1}, {kHostKeyEscape, 2}};
  for (const Case& c : cases) {
    host->PushKey(HostOf(window), c.key, 0);
    EXPECT_EQ(Question(23411, 1, 2, 0, 12), c.expected);
    EXPECT_EQ(dialogs::Substitute("^0|^1|^2|^3"), "January|February||December");
  }
  EXPECT_EQ(FrontWindow(), window);  // the alert is gone
}

TEST_F(SupportHelpers, TheSpinnerTurnsThroughItsFiveCursors) {
  std::vector<SInt16> shown;
  for (int call = 0; call < 6; ++call) {
    const SInt16 id = NextSpinCursor();
    shown.push_back(id);
    MySpinCursor();
    CursHandle expected = GetCursor(id);
    ASSERT_NE(expected, nullptr) << id;
    EXPECT_EQ(std::memcmp(QDCurrentCursor(), *expected, sizeof(Cursor)), 0) << id;
  }
  // Five distinct cursors, then the sixth call wraps to the first; the loop after it advances to
  // kFirstSpinCursor so later tests start the spin afresh.
  EXPECT_EQ(shown, (std::vector<SInt16>{134, 135, 136, 137, 138, 134}));
  while (NextSpinCursor() != kFirstSpinCursor) MySpinCursor();
}

// The rectangle starts at 10,10,30,30 and the press at 20,20 moves to 15,30, a change of -5 down
// and +10 across: free moves both ways, horizontal and vertical only one, an unknown constraint
// such as 7 neither; across to 99 would put the right edge at 109, so it stops at 100, and a
// release outside the limits leaves it where it was.
TEST_F(SupportHelpers, DraggingFollowsTheConstraintAndStopsFlushWithTheLimits) {
  const Rect limits{0, 0, 100, 100};
  struct Case {
    const char* name;
    SInt16 constrain;
    std::vector<Point> path;  // {v, h}, the first the press
    Rect expected;
  } cases[] = {
      {"free", kDragFree, {{20, 20}, {15, 30}}, {5, 20, 25, 40}},
      {"horizontal", kDragHorizontal, {{20, 20}, {15, 30}}, {10, 20, 30, 40}},
      {"vertical", kDragVertical, {{20, 20}, {15, 30}}, {5, 10, 25, 30}},
      {"other", 7, {{20, 20}, {15, 30}}, {10, 10, 30, 30}},
      {"flush right", kDragFree, {{20, 20}, {20, 99}}, {10, 80, 30, 100}},
      {"outside the limits", kDragFree, {{20, 20}, {20, 150}, {120, 30}}, {10, 10, 30, 30}},
  };
  // Erasing to white lets the pixel check at 10,10 show whether the drag outline was left drawn.
  const Rect content{0, 0, 100, 200};
  for (const Case& c : cases) {
    EraseRect(&content);
    PushDown(window, c.path.front());
    for (size_t i = 1; i < c.path.size(); ++i) PushMove(window, c.path[i]);
    PushUp(window, c.path.back());
    // Removes the press as the event loop would, so myDragRect starts with the moves and release
    // still queued.
    TakePress();
    Rect r{10, 10, 30, 30};
    myDragRect(window, &r, &limits, c.constrain, nullptr);
    EXPECT_TRUE(EqualRect(&r, &c.expected))
        << c.name << ": " << r.top << "," << r.left << "," << r.bottom << "," << r.right;
    RGBColor pixel;
    GetCPixel(10, 10, &pixel);
    EXPECT_EQ(pixel.red, 0xFFFF) << c.name << ": the outline leaves no trace";
  }
}

// The press at 15,15 lies in start; the release at 15,85 falls in the second target, giving 1,
// while a point in neither, null targets or a zero count give -1.
TEST_F(SupportHelpers, TrackHighlightedAnswersTheTargetUnderTheMouse) {
  const Rect start{10, 10, 20, 20};
  const Rect targets[] = {{10, 50, 20, 60}, {10, 80, 20, 90}};
  struct Case {
    Point release;
    const Rect* targets;
    SInt16 count;
    SInt16 expected;
  } cases[] = {
      {{15, 85}, targets, 2, 1},  {{15, 55}, targets, 2, 0},  {{40, 40}, targets, 2, -1},
      {{15, 85}, nullptr, 2, -1}, {{15, 85}, targets, 0, -1},
  };
  for (const Case& c : cases) {
    PushDown(window, {15, 15});
    PushMove(window, c.release);
    PushUp(window, c.release);
    TakePress();
    EXPECT_EQ(TrackHighlighted(&start, c.targets, c.count), c.expected);
  }
}

// Of the kinds tried, only 500 to 502 count as EDL windows; the kind is put back afterwards.
TEST_F(SupportHelpers, SmallHelpers) {
  struct KindCase {
    short kind;
    bool edl;
  } kinds[] = {{499, false}, {500, true}, {501, true}, {502, true}, {503, false}, {900, false}};
  for (const KindCase& c : kinds) {
    SetWindowKind(window, c.kind);
    EXPECT_EQ(bool(IsEDLWindow(window)), c.edl) << c.kind;
  }
  SetWindowKind(window, kQuillbyWindowKind);
  EXPECT_FALSE(IsEDLWindow(nullptr));

  EXPECT_EQ(CountCStr(""), 0);
  EXPECT_EQ(CountCStr("Quillby"), 7);
  EXPECT_EQ(CountCStr(nullptr), 0);

  for (SInt16 rows : {0, 1, 5}) {
    // Bounds of 0,0,rows,2 give rows rows of two columns, which CountRowssp must report.
    const ListBounds bounds{0, 0, rows, 2};
    ListHandle list = LNew(nullptr, &bounds, Point{16, 64}, 0, window, false, false, false, true);
    EXPECT_EQ(CountRowssp(list), rows);
    LDispose(list);
  }
  EXPECT_EQ(CountRowssp(nullptr), 0);

  EXPECT_EQ(CommonDStart(31000, 1, 2), nullptr);  // no such dialog
  WindowToFrontByNumber(0, 0);
  WindowToFrontByNumber(0, 777);         // no window of that kind: nothing
  EXPECT_EQ(BringWindowUp(1), nullptr);  // no window menu
  // The length byte sits in its own literal because B is a hex digit and would run into the
  // escape.
  const unsigned char installed[] =
      "\x05"
      "Brush";
  EXPECT_FALSE(CheckInstalled(installed));
}

// Item 1 of the window menu names the hidden window, item 2 names none; BringWindowUp shows and
// returns the first, and the menu is removed and disposed so no other test sees it.
TEST_F(SupportHelpers, WindowMenuTitlesBringWindowsUp) {
  const unsigned char menuTitle[] =
      "\x07"
      "Windows";
  MenuRef menu = NewMenu(kQuillbyWindowMenuID, menuTitle);
  InsertMenu(menu, 0);
  Str255 title;
  GetWTitle(window, title);
  InsertMenuItem(menu, title, 0);
  const unsigned char other[] =
      "\x05"
      "Other";
  InsertMenuItem(menu, other, 1);
  HideWindow(window);
  EXPECT_EQ(BringWindowUp(1), window);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(BringWindowUp(2), nullptr);
  DeleteMenu(kQuillbyWindowMenuID);
  DisposeMenu(menu);
}

// Pressed moves the face one pixel right and down, released one left and up: the dot at row 2,
// column 2 ends at row 3, column 3 or row 1, column 1.
TEST(PressedFace, FPNLnewInvertRectShiftsTheFaceOnePixel) {
  struct Case {
    bool down;
    std::vector<std::string> expected;
  } cases[] = {
      {true, {"######", "#....#", "#....#", "#..#..", "#...##", "######"}},
      {false, {"######", "##...#", "#.##.#", "#.....", "#....#", "######"}},
  };
  for (const Case& c : cases) {
    qdtest::TestPort port(6, 6);
    qdtest::DrawPicture({"######", "#....#", "#.#..#", "#..##.", "#....#", "######"});
    const Rect button{0, 0, 6, 6};
    FPNLnewInvertRect(&button, c.down);
    EXPECT_TRUE(qdtest::PictureIs(port.world(), c.expected)) << c.down;
  }
}

}  // namespace
