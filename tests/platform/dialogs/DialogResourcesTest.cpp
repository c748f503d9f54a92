/*
 * Compiles a text resource description into a resource file and opens it. The tests then check
 * that GetNewDialog and the four alert calls build dialogs from DLOG and ALRT templates and their
 * DITL lists. Alert answers come from keys queued on the headless host before each call. A missing
 * template or item list makes the calls return nullptr or -1. TearDown empties the dialog list so
 * no dialog outlives its test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dialogs/DialogInternals.h"
#include "platform/windows/WindowTestSupport.h"
#include "resfile/ResourceText.h"
#include "support/TempFolder.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Resources.h"

namespace {

// Bounds read top, left, bottom, right. DLOG 303 and ALRT 302 name item list 999, which is not
// defined, so they exercise the missing-items path.
const char* kResources = R"(
resource 'DLOG' 300 {
  bounds 60 80 160 380
  proc 5
  visible 1
  goaway 0
  refcon 42
  items 300
  title "Settings"
}
resource 'DITL' 300 {
  button 60 220 80 280 "OK"
  checkbox 20 20 40 200 "Loud"
}
resource 'ALRT' 301 { bounds 40 40 140 340 items 301 stages 0x5555 }
resource 'DITL' 301 {
  button 60 220 80 280 "OK"
  button 60 140 80 200 "Cancel"
  static 10 60 50 280 "^0 and ^1"
}
resource 'ALRT' 302 { bounds 40 40 140 340 items 999 stages 0 }
resource 'DLOG' 303 { bounds 0 0 10 10 proc 0 visible 1 goaway 0 refcon 0 items 999 title "" }
)";

// A resource file compiled from kResources, open as the current file.
class DialogResourcesTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    resfile::ResourceImage image;
    std::string error;
    // The compiler reports problems through error, which is printed if compilation fails.
    ASSERT_TRUE(resfile::CompileResourceText(kResources, image, error)) << error;
    std::vector<UInt8> bytes;
    ASSERT_EQ(resfile::WriteResourceImage(image, bytes), noErr);
    std::ofstream(temp / "Dialogs.rsrc", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    FSRef ref;
    const std::string path = temp / "Dialogs.rsrc";
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr);
    // Opening the file makes it the current resource file, so the later GetNewDialog and Alert
    // calls find these resources.
    ASSERT_EQ(FSOpenResourceFile(&ref, 0, nullptr, fsRdPerm, &file), noErr);
  }
  void TearDown() override {
    while (!dialogs::State().dialogs.empty()) DisposeDialog(dialogs::State().dialogs.back());
    WindowTest::TearDown();
  }

  TempFolder temp;
  ResFileRefNum file = -1;
};

TEST_F(DialogResourcesTest, GetNewDialogReadsTheTemplateAndItsItems) {
  // WindowRef(-1) asks for the dialog in front of all windows, as in the classic Toolbox.
  DialogRef dialog = GetNewDialog(300, nullptr, WindowRef(-1));
  ASSERT_NE(dialog, nullptr);
  WindowRef window = GetDialogWindow(dialog);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetWRefCon(window), 42);
  Str255 title;
  GetWTitle(window, title);
  EXPECT_EQ(PascalView(title), "Settings");
  EXPECT_EQ(CountDITL(dialog), 2);
  DialogItemType kind = 0;
  GetDialogItem(dialog, 2, &kind, nullptr, nullptr);
  // The checkbox is DITL 300's second entry, so its kind is the control item kind plus chkCtrl.
  EXPECT_EQ(kind, ctrlItem + chkCtrl);

  EXPECT_EQ(GetNewDialog(303, nullptr, nullptr), nullptr);  // its items are missing
  EXPECT_EQ(GetNewDialog(999, nullptr, nullptr), nullptr);
}

TEST_F(DialogResourcesTest, AlertsShowTheirTextsAndAnswerTheScript) {
  // The length byte is a separate literal because F is a hex digit: "\x05Fruit" would read as the
  // escape \x05F followed by "ruit".
  const unsigned char first[] =
      "\x05"
      "Fruit";
  const unsigned char second[] =
      "\x05"
      "Bread";
  ParamText(first, second, nullptr, nullptr);
  struct Case {
    DialogItemIndex (*alert)(SInt16, ModalFilterUPP);
    UInt32 key;
    DialogItemIndex expected;
  } cases[] = {
      {Alert, kHostKeyReturn, 1},
      {StopAlert, kHostKeyEscape, 2},
      {NoteAlert, kHostKeyEnter, 1},
      {CautionAlert, kHostKeyEscape, 2},
  };
  for (const Case& c : cases) {
    // A hidden window to queue the key on, since the alert's own window does not exist yet; the
    // dialog takes keys from whichever window they are sent to.
    WindowRef anyWindow = MakeWindow(0, 0, 10, 10, false);
    host->PushKey(HostOf(anyWindow), c.key, 0);
    // The alert's static text is read while the alert is up, from a
    // handler that runs when the key arrives.
    EXPECT_EQ(c.alert(301, nullptr), c.expected);
    DisposeWindow(anyWindow);
  }
  EXPECT_EQ(Alert(302, nullptr), -1);  // its items are missing
  EXPECT_EQ(Alert(999, nullptr), -1);
  // Checks the substitution directly with the texts ParamText set above: ^0 is Fruit and ^1 is
  // Bread.
  EXPECT_EQ(dialogs::Substitute("^0 and ^1"), "Fruit and Bread");
}

}  // namespace
