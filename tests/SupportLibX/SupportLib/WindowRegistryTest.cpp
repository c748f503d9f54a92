/*
 * Tests the window-control routines: lookup by kind or name, bringing a window forward, the
 * application kind range held in slibTheData, window IDs, the per-window record of handler procs,
 * the metal attribute, control lookup and redraw. SetUp installs a headless host and saves
 * slibTheData. TearDown disposes of every window the test made, together with any record hung on
 * its reference constant and that record's undo handle, then restores the range. MakeWindow leaves
 * each window hidden, and each new one comes first in the window list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SupportLib/WindowControl.h"
#include "host/HeadlessHost.h"
#include "toolbox/Controls.h"
#include "toolbox/Memory.h"
#include "toolbox/Text.h"
#include "toolbox/Time.h"

namespace {

// Windows on a fresh headless host; each test's windows are disposed of, and
// the library's kind range put back, when it ends.
class WindowRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessHost::Install();
    mSavedRange = slibTheData;
  }
  void TearDown() override {
    for (WindowRef w : mWindows) {
      // The record is read before the window is disposed of, since the reference constant goes
      // with it.
      auto record = reinterpret_cast<windowControlHandle>(GetWRefCon(w));
      DisposeWindow(w);
      if (record) {
        // The undo handle lives inside the record, so it is freed before the record.
        DisposeHandle(reinterpret_cast<Handle>((**record).undoAction));
        DisposeHandle(reinterpret_cast<Handle>(record));
      }
    }
    slibTheData = mSavedRange;
    // Clears the current port, which may still point at a window just disposed of.
    SetPort(nullptr);
  }

  // A new hidden window at the front of the list.
  WindowRef MakeWindow(short kind, const char* title = "Untitled") {
    Rect bounds{100, 100, 200, 300};
    WindowRef w = nullptr;
    // EXPECT rather than ASSERT because ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute, &bounds, &w), noErr);
    SetWindowKind(w, kind);
    Str255 name;
    CopyCStringToPascal(title, name);
    SetWTitle(w, name);
    mWindows.push_back(w);
    return w;
  }

  // Gives the window a zero-filled record through its reference constant,
  // as the library's own routines expect, carrying `windowID`.
  windowControlHandle GiveRecord(WindowRef w, UInt32 windowID = 0) {
    // Zero-filled, so every proc slot and the window ID start as zero or null.
    auto record = reinterpret_cast<windowControlHandle>(NewHandleClear(sizeof(windowControl)));
    (**record).undoAction =
        reinterpret_cast<UndoControlHandle>(NewHandleClear(sizeof(UndoControl)));
    (**record).windowID = windowID;
    // Hung on the reference constant so the library can reach it from the window and TearDown can
    // free it.
    SetWRefCon(w, reinterpret_cast<SRefCon>(record));
    return record;
  }

  std::vector<WindowRef> mWindows;
  SupportLibData mSavedRange{};
};

// The search goes in list order from the front, whatever the visibility. The newest hidden
// kind-900 window wins over the shown older one until SelectWindow moves the older one to the
// front.
TEST_F(WindowRegistry, FindWindowByKindTakesTheFirstInListOrderHiddenOrNot) {
  WindowRef oldest = MakeWindow(900);
  WindowRef about = MakeWindow(501);
  WindowRef newest = MakeWindow(900);  // now at the front of the list
  ShowWindow(oldest);

  EXPECT_EQ(FindWindowByKind(900), newest);
  EXPECT_FALSE(IsWindowVisible(newest));
  EXPECT_EQ(FindWindowByKind(501), about);
  EXPECT_EQ(FindWindowByKind(123), nullptr);

  SelectWindow(oldest);  // to the front of the list
  EXPECT_EQ(FindWindowByKind(900), oldest);
}

// A name must match the whole title, ignoring case and accents. "CAFE QUILLBY" finds the first
// window, not the one titled with its last word, while a prefix or an empty name finds nothing.
TEST_F(WindowRegistry, FindWindowByNameIgnoresCaseAndAccents) {
  WindowRef cafe = MakeWindow(900, "Caf\x8E Quillby");  // e-acute in Mac OS Roman
  MakeWindow(900, "Quillby");

  struct Case {
    const char* name;
    WindowRef expected;
  } const cases[] = {
      {"Caf\x8E Quillby", cafe}, {"CAFE QUILLBY", cafe}, {"caf\x83 quillby", cafe},
      {"Cafe", nullptr},         {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Str255 name;
    CopyCStringToPascal(c.name, name);
    EXPECT_EQ(FindWindowByName(name), c.expected);
  }
}

// Bringing a window forward by kind or name shows it if hidden, selects it and makes its port
// current.
TEST_F(WindowRegistry, ToFrontShowsSelectsAndLeavesItsPortCurrent) {
  WindowRef hidden = MakeWindow(501, "About Quillby");
  WindowRef front = MakeWindow(900, "Quillby");
  ShowWindow(front);
  SelectWindow(front);

  WindowToFrontByKind(501);
  EXPECT_TRUE(IsWindowVisible(hidden));
  EXPECT_EQ(FrontWindow(), hidden);
  GrafPtr port = nullptr;
  GetPort(&port);
  EXPECT_EQ(port, GetWindowPort(hidden));

  Str255 name;
  CopyCStringToPascal("QUILLBY", name);
  WindowToFrontByName(name);
  EXPECT_EQ(FrontWindow(), front);
  GetPort(&port);
  EXPECT_EQ(port, GetWindowPort(front));

  // Nothing found: nothing changes, not even the current port.
  WindowToFrontByKind(777);
  // A name that no window carries must change neither the front window nor the port.
  CopyCStringToPascal("Nowhere", name);
  WindowToFrontByName(name);
  EXPECT_EQ(FrontWindow(), front);
  GetPort(&port);
  EXPECT_EQ(port, GetWindowPort(front));
}

// IsAppWindow is true when the window's kind lies within the range in slibTheData, both ends
// included, and false for null. Under 501..502, kind 501 counts while 503 and 0 do not.
TEST_F(WindowRegistry, IsAppWindowUsesTheKindRangeBothEndsIncluded) {
  WindowRef kind0 = MakeWindow(0);
  WindowRef colouring = MakeWindow(900);
  WindowRef about = MakeWindow(501);
  WindowRef other = MakeWindow(503);

  EXPECT_FALSE(IsAppWindow(nullptr));
  // The starting range 0..0 takes in only kind 0.
  EXPECT_TRUE(IsAppWindow(kind0));
  EXPECT_FALSE(IsAppWindow(colouring));
  EXPECT_FALSE(IsAppWindow(about));

  slibTheData = {501, 502};
  EXPECT_TRUE(IsAppWindow(about));
  EXPECT_FALSE(IsAppWindow(other));
  EXPECT_FALSE(IsAppWindow(kind0));
}

// AddWindowID starts from (TickCount() & 0x7FFF) + 1 and moves past numbers idDuped reports. For
// example, a tick count of 40000 gives 7232 + 1 = 7233. idDuped only looks at windows whose kind
// is in the application range.
TEST_F(WindowRegistry, AddWindowIDStartsFromTheTickCountAndSkipsNumbersInUse) {
  // Read before and after the call to bound the starting candidate, since ticks may advance in
  // between.
  const UInt32 before = (TickCount() & 0x7FFF) + 1;
  WindowRef first = MakeWindow(900);
  GiveRecord(first, before);
  WindowRef second = MakeWindow(900);
  GiveRecord(second, before + 1);
  WindowRef fresh = MakeWindow(900);
  windowControlHandle record = GiveRecord(fresh);

  // Under the starting range no window of kind 900 counts, so the first
  // candidate is kept although other windows carry it.
  EXPECT_FALSE(idDuped(before));
  AddWindowID(fresh);
  UInt32 after = (TickCount() & 0x7FFF) + 1;
  EXPECT_GE((**record).windowID, before);
  EXPECT_LE((**record).windowID, after);

  // With kind 900 in the range, the numbers in use are passed over.
  slibTheData = {900, 900};
  EXPECT_TRUE(idDuped(before));
  EXPECT_TRUE(idDuped(before + 1));
  AddWindowID(fresh);
  after = (TickCount() & 0x7FFF) + 1;
  const UInt32 id = (**record).windowID;
  EXPECT_NE(id, before);
  EXPECT_NE(id, before + 1);
  // Only when the tick count did not move is the exact ID known: the two numbers in use are
  // skipped, leaving before + 2.
  if (after == before) {
    EXPECT_EQ(id, before + 2);
  }
  // The starting candidate never exceeds 0x8000, and no window carries this number, so it is not a
  // duplicate.
  EXPECT_FALSE(idDuped(0xFFFFFFu));
}

// FocusWindow stores the twelve procs into the record's slots in argument order and leaves
// commandMe as it was.
TEST_F(WindowRegistry, FocusWindowFillsTheTwelveSlotsAndKeepsTheCommandSlot) {
  WindowRef w = MakeWindow(501);
  windowControlHandle record = GiveRecord(w);
  auto command = [](WindowRef, EventRef, void*, HICommand*) {};
  (**record).commandMe = command;

  FocusWindow(w, supportGenericDrawProc, supportGenericHitProc, supportGenericKeyProc,
              supportGenericEditProc, supportGenericActProc, supportGenericDeActProc,
              supportGenericSizeProc, supportGenericSaveProc, supportGenericCloseProc,
              supportGenericIdleProc, supportGenericAppleEventProc, supportGenericGeneralProc);

  const windowControl& r = **record;
  EXPECT_EQ(r.drawMe, supportGenericDrawProc);
  EXPECT_EQ(r.clickMe, supportGenericHitProc);
  EXPECT_EQ(r.keyMe, supportGenericKeyProc);
  EXPECT_EQ(r.editMe, supportGenericEditProc);
  EXPECT_EQ(r.activateMe, supportGenericActProc);
  EXPECT_EQ(r.deactMe, supportGenericDeActProc);
  EXPECT_EQ(r.sizeMe, supportGenericSizeProc);
  EXPECT_EQ(r.saveMe, supportGenericSaveProc);
  EXPECT_EQ(r.closeMe, supportGenericCloseProc);
  EXPECT_EQ(r.idleMe, supportGenericIdleProc);
  EXPECT_EQ(r.appleEventMe, supportGenericAppleEventProc);
  EXPECT_EQ(r.generalMe, supportGenericGeneralProc);
  EXPECT_EQ(r.commandMe, static_cast<WindowCommandProcPtr>(command));

  // A window without a record is left alone.
  FocusWindow(MakeWindow(501), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
              nullptr, nullptr, nullptr, nullptr, nullptr);
}

// MakeAllWindowsMetal affects only windows of the given kind, and its flag has the opposite sense
// to MakeWindowMetal's: false turns metal on there, true turns it off.
TEST_F(WindowRegistry, MakeAllWindowsMetalWorksTheReverseOfMakeWindowMetal) {
  WindowRef a = MakeWindow(900);
  WindowRef b = MakeWindow(900);
  WindowRef about = MakeWindow(501);
  auto isMetal = [](WindowRef w) {
    WindowAttributes attributes = 0;
    GetWindowAttributes(w, &attributes);
    return (attributes & kWindowMetalAttribute) != 0;
  };

  MakeAllWindowsMetal(900, false);
  EXPECT_TRUE(isMetal(a));
  EXPECT_TRUE(isMetal(b));
  EXPECT_FALSE(isMetal(about));

  MakeAllWindowsMetal(900, true);
  EXPECT_FALSE(isMetal(a));
  EXPECT_FALSE(isMetal(b));

  MakeWindowMetal(about, true);
  EXPECT_TRUE(isMetal(about));
  MakeWindowMetal(about, false);
  EXPECT_FALSE(isMetal(about));
}

TEST_F(WindowRegistry, SnatchCRefFindsAControlBySignatureAndNumber) {
  WindowRef w = MakeWindow(501);
  Rect bounds{10, 10, 30, 90};
  ControlRef ok = nullptr;
  ASSERT_EQ(CreatePushButtonControl(w, &bounds, CFSTR("OK"), &ok), noErr);
  // A four-character multi-character literal as the signature, paired with the ID number.
  const ControlID okID{'ABOU', 1000};
  SetControlID(ok, &okID);

  // Both signature and number must match; a null window gives null.
  EXPECT_EQ(SnatchCRef(w, 'ABOU', 1000), ok);
  EXPECT_EQ(SnatchCRef(w, 'ABOU', 4689), nullptr);
  EXPECT_EQ(SnatchCRef(w, 'ABOV', 1000), nullptr);
  EXPECT_EQ(SnatchCRef(nullptr, 'ABOU', 1000), nullptr);
}

// ZapPort invalidates the window, so a visible window draws exactly once at the next update and a
// hidden one not at all. The second update shows the invalidation was used up.
TEST_F(WindowRegistry, ZapPortRedrawsOnlyAVisibleWindow) {
  for (bool visible : {true, false}) {
    SCOPED_TRACE(visible ? "visible" : "hidden");
    WindowRef w = MakeWindow(900);
    int draws = 0;
    const EventTypeSpec drawContent{kEventClassWindow, kEventWindowDrawContent};
    auto countDraws = [](EventHandlerCallRef, EventRef, void* count) -> OSStatus {
      ++*static_cast<int*>(count);
      return noErr;
    };
    // The handler counts draw-content events through its user data, which points at `draws`.
    InstallWindowEventHandler(w, countDraws, 1, &drawContent, &draws, nullptr);
    if (visible) ShowWindow(w);
    UpdateWindows();  // whatever showing asked for
    // Reset after the first update so only the draws caused by ZapPort are counted.
    draws = 0;

    ZapPort(w);
    UpdateWindows();
    EXPECT_EQ(draws, visible ? 1 : 0);
    UpdateWindows();
    EXPECT_EQ(draws, visible ? 1 : 0) << "a single draw per invalidation";
  }
}

}  // namespace
