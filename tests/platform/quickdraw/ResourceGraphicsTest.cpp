// Cursors, icons and patterns from resources: the system file's watch and
// alert icons, and patterns and colour icons from a file of the caller's.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "resfile/ResourceImage.h"
#include "support/TempFolder.h"
#include "toolbox/CoreFoundationTesting.h"
#include "toolbox/Memory.h"
#include "toolbox/QDCursors.h"
#include "toolbox/QDIcons.h"
#include "toolbox/Resources.h"
#include "toolbox/ToolboxTesting.h"

namespace {

// Each test starts from a reset toolbox, with the main executable path set inside its own
// temporary folder. TearDown resets both, so nothing carries into the next test.
class ResourceGraphics : public ::testing::Test {
 protected:
  void SetUp() override {
    CFBundleTestingSetMainExecutable(temp / "Nothing.app/Contents/MacOS/Nothing");
    ResetToolboxForTesting();
  }
  void TearDown() override {
    ResetToolboxForTesting();
    CFBundleTestingSetMainExecutable("");
  }

  // Writes a data-fork resource file holding `resources` and opens it.
  void OpenFileWith(const std::vector<std::pair<ResType, std::vector<UInt8>>>& resources) {
    // Every resource is stored under ID 200 within its type, which is the ID the tests look up;
    // each type is given only once.
    resfile::ResourceImage image;
    for (const auto& [type, data] : resources) {
      resfile::Resource resource;
      resource.id = 200;
      resource.data = data;
      image.FindType(type, true)->resources.push_back(resource);
    }
    std::vector<UInt8> bytes;
    ASSERT_EQ(resfile::WriteResourceImage(image, bytes), noErr);
    // The image is written as the file's plain data and opened read-only with FSOpenResourceFile,
    // so the Get calls that follow can find its resources. An ASSERT failing here returns from
    // this helper only, and the test goes on with its lookups failing.
    std::ofstream(temp / "File", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    FSRef ref;
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>((temp / "File").c_str()), &ref, nullptr),
              noErr);
    ResFileRefNum refNum;
    ASSERT_EQ(FSOpenResourceFile(&ref, 0, nullptr, fsRdPerm, &refNum), noErr);
  }

  TempFolder temp;
};

// A cursor's rows as '.' clear, '#' data and mask, 'o' mask only.
std::vector<std::string> CursorRows(const Cursor& cursor) {
  std::vector<std::string> rows;
  for (int row = 0; row < 16; ++row) {
    std::string line;
    for (int column = 0; column < 16; ++column) {
      // Columns run from the high bit, so column 0 is 0x8000; 'x' would mark a data bit with no
      // mask bit.
      const bool data = UInt16(cursor.data[row]) & (0x8000 >> column);
      const bool mask = UInt16(cursor.mask[row]) & (0x8000 >> column);
      line += data ? (mask ? '#' : 'x') : (mask ? 'o' : '.');
    }
    rows.push_back(line);
  }
  return rows;
}

TEST_F(ResourceGraphics, GetCursorGivesTheWatch) {
  CursHandle watch = GetCursor(watchCursor);
  ASSERT_NE(watch, nullptr);
  const std::vector<std::string> expected = {
      "....o######o....", "....o######o....", "...oo######oo...", "..oo########oo..",
      "..o##oo##oo##o..", ".oo#ooo##ooo#ooo", ".o##ooo##ooo###o", ".o##ooo####o###o",
      ".o##ooo####o###o", ".o##oooooooo###o", ".oo#oooooooo#ooo", "..o##oooooo##o..",
      "..oo########oo..", "...oo######oo...", "....o######o....", "....o######o....",
  };
  // In row 0, "....o######o....", the mask covers columns 4 to 11, which is 0x0FF0, and the data
  // covers columns 5 to 10, which is 0x07E0.
  EXPECT_EQ(CursorRows(**watch), expected);
  EXPECT_EQ((*watch)->hotSpot.v, 8);
  EXPECT_EQ((*watch)->hotSpot.h, 8);
  // The same handle comes back and its rows still compare equal, so the byte order is converted
  // only on the first load.
  EXPECT_EQ(GetCursor(watchCursor), watch) << "turned into host order once only";
  EXPECT_EQ(CursorRows(**watch), expected);
  for (short id : {iBeamCursor, crossCursor, plusCursor}) EXPECT_NE(GetCursor(id), nullptr) << id;
  EXPECT_EQ(GetCursor(5), nullptr);
}

TEST_F(ResourceGraphics, StandardIconsAndMissingOnes) {
  for (short id : {stopIcon, noteIcon, cautionIcon}) {
    Handle icon = GetIcon(id);
    ASSERT_NE(icon, nullptr) << id;
    // An icon here is 32 by 32 one-bit pixels: 32 rows of 4 bytes, 128 in all.
    EXPECT_EQ(GetHandleSize(icon), 128);
  }
  EXPECT_EQ(GetIcon(3), nullptr);
  EXPECT_EQ(GetCIcon(3), nullptr);
  EXPECT_EQ(GetPattern(3), nullptr);
}

TEST_F(ResourceGraphics, PatternsAndPatternLists) {
  const std::vector<UInt8> checker = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  // The list begins with a 2-byte big-endian count, here 2, then 8 bytes per pattern: first the
  // bytes 0 to 7, then the checker.
  std::vector<UInt8> list = {0, 2};
  for (int i = 0; i < 8; ++i) list.push_back(UInt8(i));
  list.insert(list.end(), checker.begin(), checker.end());
  OpenFileWith({{'PAT ', checker}, {'PAT#', list}});

  PatHandle pattern = GetPattern(200);
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(std::vector<UInt8>((*pattern)->pat, (*pattern)->pat + 8), checker);
  // Pre-filled with 9 so that any write shows.
  Pattern got{{9, 9, 9, 9, 9, 9, 9, 9}};
  GetIndPattern(&got, 200, 2);
  EXPECT_EQ(std::vector<UInt8>(got.pat, got.pat + 8), checker);
  // The index counts from 1, so index 1 is the pattern whose bytes run 0 to 7.
  GetIndPattern(&got, 200, 1);
  EXPECT_EQ(got.pat[7], 7);
  Pattern untouched{{9, 9, 9, 9, 9, 9, 9, 9}};
  GetIndPattern(&untouched, 200, 3);
  // Index 3 is past the count of 2, and the pattern is left untouched.
  EXPECT_EQ(untouched.pat[0], 9);
}

// A 'cicn' of 2 by 2 pixels at 8 bits: red and blue on the diagonals, the
// mask covering the top row only.
std::vector<UInt8> SmallColorIcon() {
  // Big-endian fields; wider than 4 bytes only for zeros.
  auto put = [](std::vector<UInt8>& out, UInt32 value, int width) {
    // Bytes go out high first. A width over 4 writes leading zeros, so put(data, 0, 8) adds eight
    // zero bytes.
    for (int i = width - 1; i >= 0; --i) out.push_back(i < 4 ? UInt8(value >> (8 * i)) : 0);
  };
  std::vector<UInt8> data;
  put(data, 0, 4);                     // baseAddr
  // The high bit marks a pixel map; the row bytes are 2.
  put(data, 0x8002, 2);                // rowBytes
  put(data, 0, 4);                     // top, left
  put(data, 2, 2);                     // bottom
  put(data, 2, 2);                     // right
  put(data, 0, 2 + 2 + 4);             // pmVersion, packType, packSize
  put(data, 0x00480000, 4);            // hRes
  put(data, 0x00480000, 4);            // vRes
  put(data, 0, 2);                     // pixelType
  put(data, 8, 2);                     // pixelSize
  put(data, 1, 2);                     // cmpCount
  put(data, 8, 2);                     // cmpSize
  put(data, 0, 4 + 4 + 4);             // planeBytes, pmTable, pmReserved
  for (int map = 0; map < 2; ++map) {  // mask and one-bit image
    // Each one-bit map: base address, rowBytes 2 (the row's 2 pixels fit one byte, rounded up to
    // even) and bounds 0, 0, 2, 2.
    put(data, 0, 4);
    put(data, 2, 2);
    put(data, 0, 4);
    put(data, 2, 2);
    put(data, 2, 2);
  }
  put(data, 0, 4);       // iconData
  put(data, 0xC000, 2);  // mask: top row
  put(data, 0x0000, 2);  //
  // The high bit is column 0, so row 0 sets column 0 and row 1 sets column 1: the diagonal.
  put(data, 0x8000, 2);  // one-bit image
  put(data, 0x4000, 2);  //
  put(data, 0, 4 + 2);   // ctSeed, ctFlags
  // The colour count is stored as one less than the number of entries.
  put(data, 1, 2);       // two colours
  put(data, 0, 2);       // 0: red
  // Each entry is a 2-byte value followed by red, green and blue of 2 bytes each; entry 0 has red
  // 0xFFFF and zero green and blue.
  put(data, 0xFFFF, 2), put(data, 0, 4);
  put(data, 1, 2);  // 1: blue
  put(data, 0, 4), put(data, 0xFFFF, 2);
  // Index bytes 0, 1 then 1, 0: red then blue on the top row, blue then red below.
  put(data, 0x0001, 2);  // pixels, rows of 2 bytes
  put(data, 0x0100, 2);
  return data;
}

TEST_F(ResourceGraphics, ColorIconsAreReadWithEveryLengthChecked) {
  const std::vector<UInt8> cicn = SmallColorIcon();
  OpenFileWith({{'cicn', cicn}});
  CIconHandle icon = GetCIcon(200);
  ASSERT_NE(icon, nullptr);
  const UInt32 pixels[] = {0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000};
  const UInt8 mask[] = {0xC0, 0x00, 0x00, 0x00};
  // The same pixels given as ARGB words with the top-row mask, so the resource as read must match
  // byte for byte.
  CIconHandle expected = QDNewCIcon(2, 2, pixels, 8, mask, 2);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(GetHandleSize((*icon)->iconData), GetHandleSize((*expected)->iconData));
  EXPECT_EQ(std::string(*(*icon)->iconData, size_t(GetHandleSize((*icon)->iconData))),
            std::string(*(*expected)->iconData, size_t(GetHandleSize((*expected)->iconData))));
  EXPECT_EQ(GetHandleSize(reinterpret_cast<Handle>(icon)),
            GetHandleSize(reinterpret_cast<Handle>(expected)));
  EXPECT_EQ(std::memcmp((*icon)->iconMaskData, (*expected)->iconMaskData, 4), 0);
  DisposeCIcon(icon);
  DisposeCIcon(expected);

  // Each prefix of the resource, from empty to one byte short, must be refused.
  for (size_t size = 0; size < cicn.size(); ++size)
    EXPECT_EQ(QDCIconFromResourceData(cicn.data(), size), nullptr) << size;
}

}  // namespace
