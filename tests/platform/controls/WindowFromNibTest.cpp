/*
 * Builds windows from a JSON nib placed in a temporary folder, which the fixture makes the main
 * bundle's location. Each test writes Test.nib, and when wanted a JPEG that the nib names, then
 * opens a nib reference and creates the named window. It checks the window's title, size,
 * attributes, placement, controls and drawn pixels, or the status and stderr message when
 * something is absent. SetUp must point the bundle at the folder before Open runs, and TearDown
 * disposes the nib before clearing that path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/windows/WindowTestSupport.h"
#include "support/TempFolder.h"
#include "toolbox/Controls.h"
#include "toolbox/CoreFoundationTesting.h"
#include "toolbox/Imaging.h"
#include "toolbox/Nib.h"

namespace {

// A bundle of the test's own holding Test.nib and a picture.
class WindowFromNibTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The executable path "test" inside the folder makes the folder the bundle location, which is
    // where CreateNibReference looks for Test.nib.
    CFBundleTestingSetMainExecutable((folder / "test").string());
  }
  void TearDown() override {
    // Set only once Open succeeded, and disposed while the bundle path still names the test
    // folder.
    if (nib) DisposeNibReference(nib);
    CFBundleTestingSetMainExecutable("");
    WindowTest::TearDown();
  }

  void Open(const std::string& json) {
    std::ofstream(folder / "Test.nib") << json;
    // The temporary ofstream on the line above is destroyed, and so flushed and closed, at the end
    // of that statement, so the JSON is complete on disk before this call reads it.
    ASSERT_EQ(noErr, CreateNibReference(CFSTR("Test"), &nib));
  }

  // A 16 by 16 JPEG of one colour.
  void WritePicture(const char* name, UInt32 color) {
    imaging::Image image;
    image.width = image.height = 16;
    // 16 × 16 = 256 pixels, all of the one colour.
    image.pixels.assign(256, color);
    std::vector<UInt8> bytes;
    ASSERT_TRUE(imaging::EncodeJpeg(imaging::ViewOf(image), 95, bytes));
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // Declared before folder so it is constructed first; folder is initialised from temp.Path() and
  // would read an unconstructed member if the order were swapped.
  TempFolder temp;
  const std::filesystem::path folder = temp.Path();
  IBNibRef nib = nullptr;
};

// Rects read top, left, bottom, right, so the image covers 10..42 both ways and the OK button
// spans 230..300 horizontally.
const char kAboutNib[] = R"({"windows": {"About": {
    "title": "About Quillby", "width": 320, "height": 160, "closeBox": true,
    "controls": [
      {"kind": "image", "picture": "blue.jpg", "rect": [10, 10, 42, 42]},
      {"kind": "staticText", "signature": "ABOU", "id": 1, "text": "Quillby 1.0",
       "rect": [10, 60, 30, 300], "textSize": 9},
      {"kind": "pushButton", "signature": "ABOU", "id": 1000, "title": "OK",
       "rect": [120, 230, 140, 300]},
      {"kind": "pushButton", "signature": "ABOU", "id": 4689, "title": "Web site",
       "rect": [120, 100, 140, 220]}]}}})";

TEST_F(WindowFromNibTest, MakesAHiddenWindowWithItsControls) {
  WritePicture("blue.jpg", 0x0000FF);
  Open(kAboutNib);
  WindowRef window = nullptr;
  ASSERT_EQ(noErr, CreateWindowFromNib(nib, CFSTR("About"), &window));
  ASSERT_NE(nullptr, window);
  EXPECT_FALSE(IsWindowVisible(window));
  Str255 title;
  GetWTitle(window, title);
  EXPECT_EQ("About Quillby", std::string(PascalView(title)));
  Rect bounds;
  // Port bounds start at the origin and take the nib's height and width: height 160 and width 320
  // give {0, 0, 160, 320}.
  EXPECT_EQ((Rect{0, 0, 160, 320}), *GetWindowPortBounds(window, &bounds));
  WindowAttributes attributes = 0;
  GetWindowAttributes(window, &attributes);
  // Only closeBox was set in the nib, so no other attribute bit may appear.
  EXPECT_EQ(UInt32(kWindowCloseBoxAttribute), attributes);
  // Placed on the main screen, below its top edge.
  GetWindowBounds(window, kWindowStructureRgn, &bounds);
  EXPECT_GE(bounds.top, 0);
  EXPECT_LE(bounds.right, HeadlessHost::kScreenWidth);

  struct Case {
    ControlID id;
    Rect bounds;
  };
  const Case cases[] = {{{'ABOU', 1}, {10, 60, 30, 300}},
                        {{'ABOU', 1000}, {120, 230, 140, 300}},
                        {{'ABOU', 4689}, {120, 100, 140, 220}}};
  for (const Case& c : cases) {
    ControlRef control = nullptr;
    ASSERT_EQ(noErr, GetControlByID(window, &c.id, &control)) << c.id.id;
    EXPECT_EQ(c.bounds, *GetControlBounds(control, &bounds)) << c.id.id;
  }
  ControlID textID = {'ABOU', 1};
  ControlRef text = nullptr;
  GetControlByID(window, &textID, &text);
  char buffer[32] = {};
  Size size = 0;
  GetControlData(text, 0, kControlStaticTextTextTag, sizeof buffer, buffer, &size);
  EXPECT_EQ("Quillby 1.0", std::string(buffer, size_t(size)));

  // Shown, the picture fills its rectangle.
  ShowWindow(window);
  RunLoop();
  // 26 is the middle of the image's 10..42 square; the 20 added to the vertical coordinate moves
  // from window content to host coordinates, as DialogTest's At does.
  const UInt32 pixel = host->PixelAt(HostOf(window), 26, 20 + 26);
  // The picture was written as 0x0000FF, so blue (low byte) must be near full and red (bits
  // 16..23) near zero; the margins allow for JPEG loss.
  EXPECT_LT((pixel >> 16) & 0xFF, 0x20u);
  EXPECT_GT(pixel & 0xFF, 0xE0u);
}

TEST_F(WindowFromNibTest, MissingPartsGiveAStatusOrAMessage) {
  Open(kAboutNib);  // blue.jpg is not there
  WindowRef window = nullptr;
  ::testing::internal::CaptureStderr();
  // A missing picture is not an error: creation still succeeds, and only a message naming the file
  // goes to stderr.
  EXPECT_EQ(noErr, CreateWindowFromNib(nib, CFSTR("About"), &window));
  std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, message.find("blue.jpg")) << message;
  ASSERT_NE(nullptr, window);
  ShowWindow(window);
  RunLoop();  // the picture control draws nothing, and nothing breaks

  // A non-null start value proves that a failed lookup writes nullptr back instead of leaving the
  // output untouched.
  WindowRef other = reinterpret_cast<WindowRef>(1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(kIBCarbonRuntimeCantFindObject, CreateWindowFromNib(nib, CFSTR("Main"), &other));
  message = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, message.find("Main")) << message;
  EXPECT_EQ(nullptr, other);
  // A null nib reference is refused with paramErr before any lookup.
  EXPECT_EQ(paramErr, CreateWindowFromNib(nullptr, CFSTR("About"), &other));
}

}  // namespace
