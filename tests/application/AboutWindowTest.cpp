// The About window: one window however often it is asked for, its dismiss
// button and close box, and its web-site button.

#include "QuillbyHarness.h"
#include "toolbox/Controls.h"
#include "toolbox/Memory.h"

namespace {

using namespace quillbytest;

class AboutWindowTest : public QuillbyTest {
 protected:
  // Every test starts the program first; if StartUp fails, ASSERT_EQ ends that test before any
  // check runs.
  void SetUp() override {
    QuillbyTest::SetUp();
    ASSERT_EQ(noErr, StartUp());
  }

  // Looks the window up by its kind on every call instead of keeping a pointer, so each call gets
  // whichever About window exists at that moment.
  WindowRef About() const { return FindWindowByKind(kAboutWindowKind); }

  // The user clicks the middle of one of the About window's buttons.
  void ClickButton(SInt32 number) {
    // The button is found by the About window's control signature and its number. The click lands
    // at the integer middle of its bounds: top 10, bottom 30, left 20, right 80 give the point v
    // 20, h 50.
    ControlRef button = SnatchCRef(About(), kAboutControlSignature, number);
    ASSERT_NE(nullptr, button);
    Rect bounds;
    GetControlBounds(button, &bounds);
    Click(About(),
          {SInt16((bounds.top + bounds.bottom) / 2), SInt16((bounds.left + bounds.right) / 2)});
  }

  // Returns the host window's pixels by value, so a snapshot taken before a click can be compared
  // with one taken after it.
  std::vector<UInt32> Shown(WindowRef window) const {
    return host->FindWindow(HostOf(window))->pixels;
  }
};

TEST_F(AboutWindowTest, AskedForThreeTimesThereIsOneAboutWindow) {
  // The checks run after every command, not only the last one, so a second window that appears and
  // later vanishes still fails the test.
  for (int time = 1; time <= 3; ++time) {
    SCOPED_TRACE(testing::Message() << "About command " << time);
    EXPECT_EQ(noErr, Command(kHICommandAbout));
    ASSERT_EQ(1u, WindowsOfKind(kAboutWindowKind).size());
    EXPECT_TRUE(IsWindowVisible(About()));
    EXPECT_TRUE(host->FindWindow(HostOf(About()))->visible);
  }
  // The About command must leave exactly one window of the main kind, neither adding one nor
  // closing one.
  EXPECT_EQ(1u, WindowsOfKind(kQuillbyWindowKind).size());

  // Its text is 9 points; its record is a zero-filled handle with a registry
  // number and a two-byte data block.
  EXPECT_EQ(9, GetWindowPort(About())->txSize);
  // The window's refCon holds its record handle; the handle's size must equal the struct's size,
  // and windowID must lie between 1 and 32768.
  auto record = reinterpret_cast<windowControlHandle>(GetWRefCon(About()));
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(sizeof(windowControl), size_t(GetHandleSize(reinterpret_cast<Handle>(record))));
  EXPECT_GE((*record)->windowID, 1u);
  EXPECT_LE((*record)->windowID, 32768u);
  ASSERT_NE(nullptr, (*record)->dataStore);
  EXPECT_EQ(2, GetHandleSize((*record)->dataStore));
  EXPECT_NE(nullptr, (*record)->undoAction);
  EXPECT_EQ(nullptr, (*record)->activateMe);
}

TEST_F(AboutWindowTest, ItsRecordIsAHandleWithItsSlotsAndARegistryNumber) {
  ASSERT_EQ(noErr, Command(kHICommandAbout));
  auto record = reinterpret_cast<windowControlHandle>(GetWRefCon(About()));
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(Size(sizeof(windowControl)), GetHandleSize(reinterpret_cast<Handle>(record)));
  const windowControl& slots = **record;
  EXPECT_NE(0u, slots.windowID) << "registered with AddWindowID";
  EXPECT_EQ(&DrawAboutWWIND, slots.drawMe);
  EXPECT_EQ(&SaveAboutWWIND, slots.saveMe);
  EXPECT_EQ(&CloseAboutWWIND, slots.closeMe);
  EXPECT_EQ(&KeyAboutWWIND, slots.keyMe);
  EXPECT_EQ(&EditAboutWWINDWindow, slots.editMe);
  EXPECT_EQ(&SizeAboutWWIND, slots.sizeMe);
  EXPECT_EQ(&IdleAboutWWIND, slots.idleMe);
  EXPECT_EQ(&AEAboutWWIND, slots.appleEventMe);
  EXPECT_EQ(&GenAboutWWIND, slots.generalMe);
  EXPECT_EQ(&CommandAboutWWIND, slots.commandMe);
  EXPECT_NE(nullptr, slots.clickMe);
  EXPECT_EQ(nullptr, slots.activateMe);
  EXPECT_EQ(nullptr, slots.deactMe);
  ASSERT_NE(nullptr, slots.dataStore);
  EXPECT_EQ(Size(2), GetHandleSize(slots.dataStore));
  EXPECT_NE(nullptr, slots.undoAction);
}

TEST_F(AboutWindowTest, LosingAndGainingTheFocusRedrawsItWhole) {
  ASSERT_EQ(noErr, Command(kHICommandAbout));
  Rect content;
  GetWindowPortBounds(About(), &content);
  // The content's area in pixels, worked out in 64 bits. For example, content 300 wide and 200
  // tall gives 60000, the least number of pixels that must be presented again after each focus
  // change.
  const UInt64 area = UInt64(content.right - content.left) * UInt64(content.bottom - content.top);
  for (bool gained : {false, true}) {
    SCOPED_TRACE(gained ? "activated" : "deactivated");
    const UInt64 before = host->FindWindow(HostOf(About()))->presentedPixels;
    // Deactivation comes first and activation second, so the window ends the loop active.
    host->PushFocus(HostOf(About()), gained);
    Run();
    EXPECT_EQ(gained, IsWindowActive(About()));
    // Only what was drawn is presented: the whole content, drawn again.
    EXPECT_GE(host->FindWindow(HostOf(About()))->presentedPixels - before, area);
  }
}

TEST_F(AboutWindowTest, DismissingHidesItAndTheNextAboutShowsTheSameWindow) {
  struct Case {
    const char* what;
    bool okButton;  // else the close box
  };
  for (const Case& c : {Case{"OK", true}, Case{"the close box", false}}) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(noErr, Command(kHICommandAbout));
    WindowRef about = About();
    if (c.okButton) {
      ClickButton(kAboutOKButton);
    } else {
      // The close box is a host event, so Run must process it before the checks; the OK button is
      // pressed through ClickButton instead.
      host->PushClose(HostOf(about));
      Run();
    }
    // Dismissing keeps the window and only hides it, and the window gives back its host window.
    ASSERT_TRUE(IsValidWindowPtr(about));
    EXPECT_FALSE(IsWindowVisible(about));
    EXPECT_EQ(kNoHostWindow, HostOf(about));

    EXPECT_EQ(noErr, Command(kHICommandAbout));
    EXPECT_EQ(about, About());
    EXPECT_EQ(1u, WindowsOfKind(kAboutWindowKind).size());
    EXPECT_TRUE(IsWindowVisible(about));
    EXPECT_TRUE(host->FindWindow(HostOf(about))->visible);
  }
}

TEST_F(AboutWindowTest, TheWebButtonOpensTheSiteAndLeavesTheWindowAsItWas) {
  // The site is requested whether or not the browser starts, and the window must look the same in
  // both cases.
  for (bool browserFails : {false, true}) {
    SCOPED_TRACE(browserFails ? "the browser cannot be started" : "the browser starts");
    host->SetOpenURLFails(browserFails);
    ASSERT_EQ(noErr, Command(kHICommandAbout));
    const std::vector<UInt32> before = Shown(About());
    const size_t opened = host->OpenedURLs().size();

    ClickButton(kAboutWebButton);

    ASSERT_EQ(opened + 1, host->OpenedURLs().size());
    EXPECT_EQ(QB_SITE_URL, host->OpenedURLs().back());
    EXPECT_TRUE(IsWindowVisible(About()));
    EXPECT_EQ(About(), FrontWindow());
    // EXPECT_TRUE on the comparison reports a failure without printing both pixel buffers.
    EXPECT_TRUE(before == Shown(About())) << "the window looks as it did";
  }
}

}  // namespace
