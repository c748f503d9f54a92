/*
 * Drives controls through a simulated host. The fixture builds on WindowTest, queues mouse and key
 * input with the host's Push calls and handles it in RunLoop, so every effect is checked only
 * after RunLoop. Covered are push-button and check-box tracking and hit events, inactive controls,
 * lookup by ID, control data tags with their size rules, keyboard focus and typing, drawing order
 * over the window's own content, value ranges and geometry. Button hits reach the fixture through
 * CountHit; a hit on a control with no handler goes on to the window.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/windows/WindowTestSupport.h"
#include "toolbox/Controls.h"

namespace {

class ControlTest : public WindowTest {
 protected:
  // A shown, settled window at (10, 40), 200 by 150, with a push button at
  // (20, 20, 40, 100) whose control-hit events are counted.
  void SetUp() override {
    WindowTest::SetUp();
    window = MakeWindow(10, 40, 200, 150);
    Rect bounds = {20, 20, 40, 100};
    ASSERT_EQ(noErr, CreatePushButtonControl(window, &bounds, CFSTR("OK"), &button));
    // Only control-hit events reach CountHit, and this fixture is passed as its user data.
    static const EventTypeSpec kHit[] = {{kEventClassControl, kEventControlHit}};
    InstallControlEventHandler(button, CountHit, 1, kHit, this, nullptr);
    Settle();
  }

  // Reads the hit control and part from the event and records them. Returning noErr marks the
  // event handled, so a button hit goes no further.
  static OSStatus CountHit(EventHandlerCallRef, EventRef event, void* test) {
    auto* self = static_cast<ControlTest*>(test);
    ControlRef control = nullptr;
    GetEventParameter(event, kEventParamControlRef, typeControlRef, nullptr, sizeof control,
                      nullptr, &control);
    GetEventParameter(event, kEventParamControlPart, typeControlPartCode, nullptr,
                      sizeof self->hitPart, nullptr, &self->hitPart);
    // hits keeps every control hit, but hitPart keeps only the part of the latest hit.
    self->hits.push_back(control);
    return noErr;
  }

  // Host points of the content's local (h, v): below the 20-point bar.
  static HostPoint At(short h, short v) { return {h, v + 20}; }

  WindowRef window = nullptr;
  ControlRef button = nullptr;
  std::vector<ControlRef> hits;
  ControlPartCode hitPart = 0;
};

TEST_F(ControlTest, PushButtonHitsOnlyWhenReleasedInside) {
  // Press, leave, come back, release: one hit.
  host->PushMouseDown(HostOf(window), At(30, 25));
  // At(30, 25) lies in the button, whose rectangle is top 20, left 20, bottom 40, right 100;
  // At(150, 100) lies to its right, outside it.
  host->PushMouseMove(HostOf(window), At(150, 100));
  host->PushMouseMove(HostOf(window), At(40, 30));
  host->PushMouseUp(HostOf(window), At(40, 30));
  // All four queued events are handled in this one RunLoop. Tracking follows the mouse, so leaving
  // and coming back before the release still counts as a hit.
  RunLoop();
  ASSERT_EQ(1u, hits.size());
  EXPECT_EQ(button, hits[0]);
  EXPECT_EQ(kControlButtonPart, hitPart);

  // Press and release outside: none, and the button is not left pressed.
  hits.clear();
  host->PushMouseDown(HostOf(window), At(30, 25));
  host->PushMouseMove(HostOf(window), At(150, 100));
  host->PushMouseUp(HostOf(window), At(150, 100));
  RunLoop();
  EXPECT_TRUE(hits.empty());
  // Releasing outside must clear the highlight set while the mouse was inside, or the button would
  // stay drawn pressed.
  EXPECT_EQ(kControlNoPart, GetControlHilite(button));
  // None of these presses was a content click.
  EXPECT_TRUE(Seen(kEventClassWindow, kEventWindowHandleContentClick).empty());

  // A press beside the button is the window's.
  host->PushMouseDown(HostOf(window), At(150, 100));
  host->PushMouseUp(HostOf(window), At(150, 100));
  RunLoop();
  EXPECT_TRUE(hits.empty());
  // At (150, 100), outside the button, the click goes to the window's content-click handler.
  EXPECT_EQ(1u, Seen(kEventClassWindow, kEventWindowHandleContentClick).size());
}

TEST_F(ControlTest, HitsGoOnToTheWindowAndInactiveControlsTakeNone) {
  Rect bounds = {60, 20, 80, 150};
  ControlRef check = nullptr;
  // The check box starts at value 0 with auto-toggle on, so a click flips it to checked with no
  // handler's help.
  ASSERT_EQ(noErr, CreateCheckBoxControl(window, &bounds, CFSTR("Loud"), 0, true, &check));
  // No handler on the check box: its hit reaches the window's target.
  std::vector<UInt32> windowHits;
  static const EventTypeSpec kHit[] = {{kEventClassControl, kEventControlHit}};
  auto record = [](EventHandlerCallRef, EventRef, void* seen) -> OSStatus {
    static_cast<std::vector<UInt32>*>(seen)->push_back(kEventControlHit);
    return noErr;
  };
  InstallWindowEventHandler(window, record, 1, kHit, &windowHits, nullptr);

  // At(25, 70) is inside the check box: v 70 is within 60 to 80 and h 25 within 20 to 150.
  host->PushMouseDown(HostOf(window), At(25, 70));
  host->PushMouseUp(HostOf(window), At(25, 70));
  RunLoop();
  // The hit passed the check box, which has no handler of its own, and the window's handler
  // recorded it.
  EXPECT_EQ(1u, windowHits.size());
  EXPECT_EQ(kControlCheckBoxCheckedValue, GetControlValue(check));

  // An inactive control neither toggles nor sends a hit, so the counts and the value stay as
  // before.
  HiliteControl(button, kControlInactivePart);
  HiliteControl(check, kControlInactivePart);
  host->PushMouseDown(HostOf(window), At(30, 25));
  host->PushMouseUp(HostOf(window), At(30, 25));
  host->PushMouseDown(HostOf(window), At(25, 70));
  host->PushMouseUp(HostOf(window), At(25, 70));
  RunLoop();
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(1u, windowHits.size());
  EXPECT_EQ(kControlCheckBoxCheckedValue, GetControlValue(check));
}

TEST_F(ControlTest, ControlsAreFoundByTheirID) {
  // The two IDs differ only in their number.
  ControlID okID = {'ABOU', 1000};
  ControlID webID = {'ABOU', 4689};
  SetControlID(button, &okID);
  ControlRef found = nullptr;
  EXPECT_EQ(noErr, GetControlByID(window, &okID, &found));
  EXPECT_EQ(button, found);
  EXPECT_EQ(errUnknownControl, GetControlByID(window, &webID, &found));
  // A failed lookup also sets the output to null.
  EXPECT_EQ(nullptr, found);
  EXPECT_EQ(window, GetControlOwner(button));
  // The control's target is inside its window's.
  EXPECT_NE(nullptr, GetControlEventTarget(button));

  // Disposing takes the control out of its window, so its ID no longer finds it.
  DisposeControl(button);
  EXPECT_EQ(errUnknownControl, GetControlByID(window, &okID, &found));
}

TEST_F(ControlTest, TextDataGoesInAndOutWithinTheBuffer) {
  Rect bounds = {60, 20, 80, 180};
  ControlRef text = nullptr;
  ControlRef edit = nullptr;
  ASSERT_EQ(noErr, CreateStaticTextControl(window, &bounds, CFSTR("Pick a color"), nullptr, &text));
  ASSERT_EQ(noErr,
            CreateEditTextControl(window, &bounds, CFSTR("abc"), false, false, nullptr, &edit));

  Size size = 0;
  EXPECT_EQ(noErr,
            GetControlDataSize(text, kControlEntireControl, kControlStaticTextTextTag, &size));
  // "Pick a color" is 12 bytes; no terminator is counted.
  EXPECT_EQ(12, size);
  char buffer[8] = {};
  Size actual = 0;
  // A short buffer gets what fits and the whole size.
  EXPECT_EQ(noErr, GetControlData(text, kControlEntireControl, kControlStaticTextTextTag, 4, buffer,
                                  &actual));
  EXPECT_EQ(std::string("Pick"), std::string(buffer, 4));
  EXPECT_EQ(12, actual);
  // Nothing is written past the 4 bytes asked for, as the zeroed buffer shows.
  EXPECT_EQ(0, buffer[4]);

  EXPECT_EQ(noErr, SetControlData(edit, kControlEditTextPart, kControlEditTextTextTag, 5, "hello"));
  ControlEditTextSelectionRec selection = {-1, -1};
  EXPECT_EQ(noErr, GetControlData(edit, kControlEditTextPart, kControlEditTextSelectionTag,
                                  sizeof selection, &selection, nullptr));
  // Setting the text puts the caret at its end, 5.
  EXPECT_EQ(5, selection.selStart);
  EXPECT_EQ(5, selection.selEnd);
  selection = {1, 99};
  EXPECT_EQ(noErr, SetControlData(edit, kControlEditTextPart, kControlEditTextSelectionTag,
                                  sizeof selection, &selection));
  GetControlData(edit, kControlEditTextPart, kControlEditTextSelectionTag, sizeof selection,
                 &selection, nullptr);
  EXPECT_EQ(1, selection.selStart);
  // The end, 99, is clamped to the text length 5; the start, 1, stays.
  EXPECT_EQ(5, selection.selEnd);

  CFStringRef string = nullptr;
  EXPECT_EQ(noErr, GetControlData(edit, kControlEditTextPart, kControlEditTextCFStringTag,
                                  sizeof string, &string, nullptr));
  std::string utf8;
  CFStringGetUTF8String(string, utf8);
  // The returned CFString carries a reference the caller releases.
  CFRelease(string);
  EXPECT_EQ("hello", utf8);

  struct Case {
    ControlRef control;
    ResType tag;
    Size size;
    OSStatus expected;
  };
  // Each kind of refusal has its own code: a tag this kind of control lacks, an unknown tag, a
  // size other than the selection record's, and a negative size.
  const Case refused[] = {
      {button, kControlEditTextTextTag, 4, errDataNotSupported},
      {text, kControlEditTextSelectionTag, 4, errDataNotSupported},
      {edit, 'zzzz', 4, errDataNotSupported},
      {edit, kControlEditTextSelectionTag, 2, errDataSizeMismatch},
      {edit, kControlEditTextSelectionTag, -1, paramErr},
  };
  for (const Case& c : refused) {
    char data[8] = {};
    EXPECT_EQ(c.expected, SetControlData(c.control, 0, c.tag, c.size, data))
        << std::string(reinterpret_cast<const char*>(&c.tag), 4);
  }
  // Reads check the size too: 2 bytes cannot hold the selection record.
  EXPECT_EQ(errDataSizeMismatch,
            GetControlData(edit, 0, kControlEditTextSelectionTag, 2, buffer, &actual));
}

TEST_F(ControlTest, TypingGoesIntoTheFocusedEditText) {
  Rect bounds = {60, 20, 80, 180};
  ControlRef edit = nullptr;
  ASSERT_EQ(noErr, CreateEditTextControl(window, &bounds, nullptr, false, false, nullptr, &edit));
  host->PushKey(HostOf(window), 'x', U'x');  // nothing has the focus yet
  // A click at v 70, inside the edit text, gives it the focus; the key pushed before it had no
  // target and is dropped.
  host->PushMouseDown(HostOf(window), At(30, 70));
  host->PushMouseUp(HostOf(window), At(30, 70));
  for (char32_t c : {U'C', U'a', U'f', U'\u00E9', U'z'}) host->PushKey(HostOf(window), 0, c);
  // The typed text is "Caf", U+00E9, "z". Backspace removes z, left moves before U+00E9, delete
  // removes it, and ctrl-s is not typed, which leaves "Caf".
  host->PushKey(HostOf(window), kHostKeyBackspace, 0);
  host->PushKey(HostOf(window), kHostKeyLeft, 0);
  host->PushKey(HostOf(window), kHostKeyDelete, 0);
  host->PushKey(HostOf(window), 's', U's', kHostModCtrl);  // a command key, not text
  RunLoop();
  char text[16] = {};
  Size size = 0;
  GetControlData(edit, 0, kControlEditTextTextTag, sizeof text, text, &size);
  EXPECT_EQ(std::string("Caf"), std::string(text, size_t(size)));
  ControlRef focus = nullptr;
  GetKeyboardFocus(window, &focus);
  EXPECT_EQ(edit, focus);
}

TEST_F(ControlTest, ControlsAreDrawnOverTheWindowsOwnDrawing) {
  // onEvent sees every event. Painting the whole port red on draw-content gives a background that
  // a drawn control must cover.
  onEvent = [](EventRef, const SeenEvent& event) {
    if (event.kind != kEventWindowDrawContent) return;
    Rect all;
    GetWindowPortBounds(event.window, &all);
    RGBColor red = {0xFFFF, 0, 0};
    RGBForeColor(&red);
    PaintRect(&all);
  };
  Rect bounds;
  GetWindowPortBounds(window, &bounds);
  InvalWindowRect(window, &bounds);
  RunLoop();
  // Host (150, 120) is content (150, 100), outside the button, so it is red. Host (30, 50) is
  // content (30, 30), inside the button, so its face was drawn after the red.
  EXPECT_EQ(0xFF0000u, host->PixelAt(HostOf(window), 150, 20 + 100));
  const UInt32 face = host->PixelAt(HostOf(window), 30, 20 + 30);
  EXPECT_NE(0xFF0000u, face);

  // Hiding the button shows the window's drawing there at the next update.
  HideControl(button);
  // After the button is hidden, this update shows the window's red where it was.
  RunLoop();
  EXPECT_EQ(0xFF0000u, host->PixelAt(HostOf(window), 30, 20 + 30));
  ShowControl(button);
  RunLoop();
  // Showing the button again brings back the same face pixel.
  EXPECT_EQ(face, host->PixelAt(HostOf(window), 30, 20 + 30));
}

TEST_F(ControlTest, ValuesStayWithinTheirRange) {
  Rect bounds = {60, 20, 80, 150};
  ControlRef check = nullptr;
  // An initial value of 7 is out of range and comes back clamped to the mixed value.
  ASSERT_EQ(noErr, CreateCheckBoxControl(window, &bounds, CFSTR("x"), 7, false, &check));
  EXPECT_EQ(kControlCheckBoxMixedValue, GetControlValue(check));
  SetControlValue(check, -3);
  // A value below the minimum, 0, is raised to it.
  EXPECT_EQ(0, GetControlValue(check));
  SetControlMaximum(check, 1);
  SetControlValue(check, 2);
  EXPECT_EQ(1, GetControlValue(check));
  SetControlMinimum(check, 5);
  // Raising the minimum above the maximum of 1 lifts the maximum to 5 as well, and the value with
  // it.
  EXPECT_EQ(5, GetControlMaximum(check));
  EXPECT_EQ(5, GetControlValue(check));

  // MoveControl takes h then v, so the top-left becomes top 10, left 100. SizeControl gives width
  // 30 and height 12, so bottom is 22 and right 130.
  MoveControl(check, 100, 10);
  SizeControl(check, 30, 12);
  GetControlBounds(check, &bounds);
  EXPECT_EQ((Rect{10, 100, 22, 130}), bounds);
}

}  // namespace
