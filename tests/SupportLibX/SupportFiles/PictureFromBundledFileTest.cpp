/*
 * Tests PictureFromBundledFile and PrepareBundledPicture against an app bundle built in a
 * temporary folder. SetUp writes two good JPEGs, a truncated copy and a text file into
 * Contents/Resources, then points the CoreFoundation testing hook at the bundle's executable so
 * bundle lookups resolve there; TearDown clears the hook. The tests check that a readable image
 * becomes a picture framed by its height and width, that empty, missing, non-image and truncated
 * names give null, and that preparing a file leaves later pictures unchanged while still reporting
 * a missing file.
 */
#include <gtest/gtest.h>

#include <string>

#include "SupportFiles/SupportFiles.h"
#include "support/TempFolder.h"
#include "toolbox/CoreFoundationTesting.h"
#include "toolbox/Imaging.h"
#include "toolbox/Memory.h"

namespace {

// Pascal string with a length byte followed by the characters; the length is a single byte, so
// names here stay short.
struct PStr {
  explicit PStr(const std::string& text) {
    bytes[0] = static_cast<unsigned char>(text.size());
    text.copy(reinterpret_cast<char*>(bytes + 1), text.size());
  }
  // Value-initialised, so every byte past the text is zero.
  Str255 bytes{};
};

// Encodes a solid single-colour image of the given size at quality 90; an encoding failure is
// reported through EXPECT and the bytes gathered so far are still returned.
std::string Jpeg(SInt32 width, SInt32 height) {
  imaging::Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * height, 0x336699);
  std::vector<UInt8> bytes;
  EXPECT_TRUE(imaging::EncodeJpeg(imaging::ViewOf(image), 90, bytes));
  return std::string(bytes.begin(), bytes.end());
}

// A bundle whose resources hold the two pictures, a damaged copy and a
// file that is no image.
class PictureFromBundledFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string resources = "Test.app/Contents/Resources/";
    const std::string main = Jpeg(60, 90);
    ASSERT_TRUE(temp.MakeFile("Test.app/Contents/MacOS/Test"));
    ASSERT_TRUE(temp.MakeFile(resources + "qbmain.jpg", main));
    ASSERT_TRUE(temp.MakeFile(resources + "qbpallete.jpg", Jpeg(99, 99)));
    // The first half of qbmain.jpg's bytes, so the file starts like it but ends early.
    ASSERT_TRUE(temp.MakeFile(resources + "cut.jpg", main.substr(0, main.size() / 2)));
    ASSERT_TRUE(temp.MakeFile(resources + "notes.jpg", "not a picture\n"));
    // Set only after the files exist, so the bundle the hook names is complete.
    CFBundleTestingSetMainExecutable(temp / "Test.app/Contents/MacOS/Test");
  }
  void TearDown() override { CFBundleTestingSetMainExecutable(""); }

  TempFolder temp;
};

}  // namespace

TEST_F(PictureFromBundledFileTest, ImagesBecomePicturesOfTheirSize) {
  struct Case {
    const char* name;
    Rect frame;
  } cases[] = {{"qbmain.jpg", {0, 0, 90, 60}}, {"qbpallete.jpg", {0, 0, 99, 99}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PicHandle pic = PictureFromBundledFile(PStr(c.name).bytes);
    ASSERT_NE(pic, nullptr);
    EXPECT_TRUE(EqualRect(&(*pic)->picFrame, &c.frame));
    KillPicture(pic);
  }
}

TEST_F(PictureFromBundledFileTest, MissingOrUnreadableFilesGiveNoPicture) {
  // The empty name is included, so a zero-length Pascal string must also give null.
  for (const char* name : {"", "missing.jpg", "notes.jpg", "cut.jpg"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(PictureFromBundledFile(PStr(name).bytes), nullptr);
  }
}

TEST_F(PictureFromBundledFileTest, PreparingChangesNoPictureAndFindsNoMissingFile) {
  const Point drawn{45, 30};
  ASSERT_EQ(PrepareBundledPicture(PStr("qbmain.jpg").bytes, &drawn, 1), noErr);
  ASSERT_EQ(PrepareBundledPicture(PStr("cut.jpg").bytes, nullptr, 0), noErr);
  EXPECT_EQ(PrepareBundledPicture(PStr("missing.jpg").bytes, nullptr, 0), fnfErr);
  PicHandle pic = PictureFromBundledFile(PStr("qbmain.jpg").bytes);
  ASSERT_NE(pic, nullptr);
  const Rect frame{0, 0, 90, 60};
  EXPECT_TRUE(EqualRect(&(*pic)->picFrame, &frame));
  KillPicture(pic);
  EXPECT_EQ(PictureFromBundledFile(PStr("cut.jpg").bytes), nullptr);
}
