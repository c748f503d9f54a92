// The library routines that read or write resources: numbered rectangles,
// pixel-pattern lists, icons with regions, replacing a resource and the
// partial path into the data folder.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ResourceFile.h"
#include "SupportLib/Geometry.h"
#include "SupportLib/LibraryStart.h"
#include "SupportLib/MyIcon.h"
#include "SupportLib/ResourceShortcuts.h"
#include "platform/quickdraw/PixelPicture.h"
#include "toolbox/Memory.h"
#include "toolbox/Text.h"

namespace {

// Fields come in Rect order, so "1,2,3,4" means top 1, left 2, bottom 3, right 4.
std::string Show(const Rect& r) {
  return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) +
         "," + std::to_string(r.right);
}

TEST(ResourceRoutinesTest, GetIndRectReadsOnlyWhatTheListHolds) {
  // List 501 is the count 3 followed by only one rectangle's worth of data.
  ResourceFile file(R"(
resource 'RCT#' 500 { rect 1 2 3 4 rect 10 20 30 40 rect -5 -6 7 8 }
resource 'RCT#' 501 { hex "0003 0001 0002 0003 0004" }
)");
  struct Case {
    SInt16 id, number;
    const char* expected;
  } cases[] = {
      {500, 1, "1,2,3,4"}, {500, 3, "-5,-6,7,8"}, {500, 4, "0,0,0,0"}, {500, 0, "0,0,0,0"},
      {501, 1, "1,2,3,4"}, {501, 2, "0,0,0,0"},  // the count promises more than is there
      {502, 1, "0,0,0,0"},                       // no such list
  };
  for (const Case& c : cases) {
    // Presetting to 9s lets the all-zero cases show that GetIndRect clears r for number 0, a
    // number past the count or past the data, and a missing list.
    Rect r{9, 9, 9, 9};
    GetIndRect(&r, c.id, c.number);
    EXPECT_EQ(Show(r), c.expected) << c.id << " #" << c.number;
  }
}

TEST(ResourceRoutinesTest, GetIndPPatChecksTheCountAgainstTheResource) {
  // With a count of 3, indexes 1 to 3 succeed and 4 fails; list 601's single byte cannot hold a
  // count.
  ResourceFile file(R"(
resource 'ppat' 600 { hex "0003 0000" }
resource 'ppat' 601 { hex "00" }
)");
  struct Case {
    SInt16 id, index;
    bool found;
  } cases[] = {{600, 1, true}, {600, 3, true}, {600, 4, false}, {601, 1, false}, {602, 1, false}};
  for (const Case& c : cases) {
    PixPatHandle pattern = GetIndPPat(c.id, c.index);
    EXPECT_EQ(pattern != nullptr, c.found) << c.id << " #" << c.index;
    // This is also called on the null results, so DisposePixPat must accept null.
    DisposePixPat(pattern);
  }
}

// An icon with a 3 by 2 block at its top-left corner and one pixel at its
// bottom-right corner.
std::string IconText(SInt16 id) {
  std::string text = "resource 'ICON' " + std::to_string(id) + " {\n";
  for (int row = 0; row < 32; ++row) {
    std::string line(32, '.');
    if (row < 2) line.replace(0, 3, "###");
    if (row == 31) line[31] = '#';
    text += "  \"" + line + "\"\n";
  }
  return text + "}\n";
}

// The offset is printed h first, unlike Show, so "at 5,-3" means h 5, v -3.
std::string Bounds(MyIconHandle icon) {
  Rect r;
  GetRegionBounds((*icon)->theRgn, &r);
  return Show(r) + " at " + std::to_string((*icon)->currentOffset.h) + "," +
         std::to_string((*icon)->currentOffset.v);
}

TEST(ResourceRoutinesTest, IconsMoveTheirRegionWithThem) {
  ResourceFile file(IconText(700));
  MyIconHandle icon = MyGetIcon(700);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(Bounds(icon), "0,0,32,32 at 0,0");
  // Points are {v, h}: (1,2) lies in the 3 by 2 block, and (2,0) lies in the empty third row.
  EXPECT_TRUE(PtInRgn(Point{1, 2}, (*icon)->theRgn));
  EXPECT_FALSE(PtInRgn(Point{2, 0}, (*icon)->theRgn));

  // Relative moves add to currentOffset (5,-3 twice gives 10,-6), absolute ones set it so
  // repeating one changes nothing, and plotting moves the region to the target's top-left.
  struct Step {
    const char* name;
    void (*apply)(MyIconHandle);
    const char* expected;
  } steps[] = {
      {"relative 5, -3", [](MyIconHandle i) { OffsetMyIcon(i, 5, -3, false); },
       "-3,5,29,37 at 5,-3"},
      {"again", [](MyIconHandle i) { OffsetMyIcon(i, 5, -3, false); }, "-6,10,26,42 at 10,-6"},
      {"absolute 100, 50", [](MyIconHandle i) { OffsetMyIcon(i, 100, 50, true); },
       "50,100,82,132 at 100,50"},
      {"absolute again", [](MyIconHandle i) { OffsetMyIcon(i, 100, 50, true); },
       "50,100,82,132 at 100,50"},
      {"plot at 10, 20",
       [](MyIconHandle i) {
         // Top 10, left 20: the offset becomes h 20, v 10.
         const Rect r{10, 20, 42, 52};
         MyPlotIcon(&r, i);
       },
       "10,20,42,52 at 20,10"},
      {"plot doubled at 0, 0",
       [](MyIconHandle i) {
         // A 64 by 64 target doubles the drawn icon, and the offset goes back to 0,0.
         const Rect r{0, 0, 64, 64};
         MyPlotIcon(&r, i);
       },
       "0,0,32,32 at 0,0"},  // the region is never scaled
  };
  qdtest::TestPort port(64, 64);
  for (const Step& step : steps) {
    step.apply(icon);
    EXPECT_EQ(Bounds(icon), step.expected) << step.name;
  }
  // Plotted doubled: the block is 6 by 4, the corner pixel 2 by 2.
  const std::string picture = qdtest::DumpPicture(port.world());
  // Dumped rows are 65 characters, 64 pixels and a separator, so 3*65 starts row 3 (the doubled
  // block's last row) and 63*65+60 is row 63 from column 60.
  EXPECT_EQ(picture.substr(0, 8), "######..");
  EXPECT_EQ(picture.substr(3 * 65, 8), "######..");
  EXPECT_EQ(picture.substr(4 * 65, 8), "........");
  EXPECT_EQ(picture.substr(63 * 65 + 60, 4), "..##");

  EXPECT_FALSE(TrackMyIcon(icon, nullptr, nullptr));
  EXPECT_FALSE(DragRgn((*icon)->theRgn, nullptr, 0, nullptr, 0));
  DisposeMyIcon(icon);
  EXPECT_EQ(MyGetIcon(701), nullptr);  // no such icon
  MyPlotIcon(nullptr, nullptr);
  DisposeMyIcon(nullptr);
}

TEST(ResourceRoutinesTest, PtrPlotIconPassesItsModeOn) {
  // A 32 by 32 one-bit icon takes 4 bytes per row.
  UInt8 bits[128] = {};
  bits[0] = 0xC0;  // two pixels at the top left
  struct Case {
    SInt16 mode;
    const char* row0;
  } cases[] = {{srcCopy, "##.."}, {srcOr, "####"}};
  for (const Case& c : cases) {
    qdtest::TestPort port(4, 1);
    const Rect all{0, 0, 1, 4};
    PaintRect(&all);
    const Rect target{0, 0, 32, 32};
    ptrPlotIcon(&target, bits, c.mode);
    EXPECT_TRUE(qdtest::PictureIs(port.world(), {c.row0})) << c.mode;
  }
}

TEST(ResourceRoutinesTest, MyAddResourceReplacesInTheCurrentFileOnly) {
  ResourceFile file("resource 'TEXT' 800 { \"below\" }", "Below.rsrc");
  file.Open("resource 'TEXT' 800 { \"old\" }", "Current.rsrc");
  Handle fresh = NewHandle(3);
  std::memcpy(*fresh, "new", 3);
  const unsigned char name[] =
      "\x05"
      "Fresh";
  MyAddResource(fresh, 'TEXT', 800, name);
  EXPECT_EQ(ResError(), noErr);
  // Count1Resources sees only the current file, so the old resource was replaced rather than added
  // beside.
  EXPECT_EQ(Count1Resources('TEXT'), 1);
  Handle found = Get1Resource('TEXT', 800);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::string(*found, size_t(GetHandleSize(found))), "new");
  // The file below keeps its own.
  UseResFile(CurResFile());
  // CountResources searches the whole chain, so the copy in Below.rsrc makes 2.
  EXPECT_EQ(CountResources('TEXT'), 2);

  // Adding where nothing was there before.
  Handle other = NewHandle(1);
  MyAddResource(other, 'TEXT', 801, name);
  EXPECT_NE(Get1Resource('TEXT', 801), nullptr);
}

TEST(ResourceRoutinesTest, PrePendFolderMakesAPartialPathThatFits) {
  struct Case {
    bool withList;
    std::string in;
    std::string expected;
  } cases[] = {
      {true, "report", ":Data:report"},
      {true, "", ":Data:"},
      {true, std::string(248, 'x'), ":Data:" + std::string(248, 'x')},  // 254
      {true, std::string(250, 'x'), std::string(250, 'x')},             // 256: unchanged
      {false, "report", "report"},
  };
  // The folder name is the second string of list 8989, and ":Data:" adds 6 characters: 248 become
  // 254 and fit a Str255, while 250 would need 256 and are left unchanged, as is any name when the
  // list is missing.
  for (const Case& c : cases) {
    // A new ResourceFile per case resets the Resource Manager, so each case sees only its own
    // list.
    ResourceFile file(c.withList ? "resource 'STR#' 8989 { \"Quillby\" \"Data\" }"
                                 : "resource 'STR#' 8988 { \"x\" }");
    Str255 in;
    in[0] = UInt8(c.in.size());
    std::memcpy(in + 1, c.in.data(), c.in.size());
    PrePendFolder(in);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(in + 1), in[0]), c.expected) << c.in.size();
  }
}

}  // namespace
