// The resources Quillby ships in its bundle's Quillby.rsrc, found through the
// Resource Manager's chain as the program finds them.

#include <gtest/gtest.h>

#include "BuildFolder.h"
#include "toolbox/CoreFoundationTesting.h"
#include "toolbox/Memory.h"
#include "toolbox/Resources.h"
#include "toolbox/Text.h"
#include "toolbox/ToolboxTesting.h"

namespace {

// Points the bundle lookup at the built Quillby.app before resetting the toolbox, so the reset
// starts from that bundle; teardown resets first, then clears the lookup.
class BundleResources : public ::testing::Test {
 protected:
  void SetUp() override {
    CFBundleTestingSetMainExecutable(
        (BuildFolder() / "Quillby.app" / "Contents" / "MacOS" / "Quillby").string());
    ResetToolboxForTesting();
  }
  void TearDown() override {
    ResetToolboxForTesting();
    CFBundleTestingSetMainExecutable("");
  }
};

TEST_F(BundleResources, StringListsHoldTheMonthsAndTheDataFolder) {
  const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                          "July",    "August",   "September", "October", "November", "December"};
  for (SInt16 month = 1; month <= 12; ++month) {
    Str255 name;
    // String list indices start at 1, so month 1 reads "January" from months[0].
    GetIndString(name, 23411, month);
    EXPECT_EQ(PascalView(name), months[month - 1]);
  }
  Str255 folder;
  GetIndString(folder, 8989, 2);
  EXPECT_EQ(PascalView(folder), "Tallowick");
}

TEST_F(BundleResources, AlertCursorsAndTheSystemWatch) {
  Handle alert = GetResource('ALRT', 128);
  ASSERT_NE(alert, nullptr);
  ASSERT_GE(GetHandleSize(alert), 10);
  const UInt8* bytes = reinterpret_cast<const UInt8*>(*alert);
  // An ALRT starts with its 8-byte rectangle; bytes 8 and 9 are the big-endian ID of its item
  // list.
  const SInt16 items = SInt16((bytes[8] << 8) | bytes[9]);
  Handle itemList = GetResource('DITL', items);
  ASSERT_NE(itemList, nullptr);
  // A DITL's first word holds the item count minus one, so byte 1 plus one gives 4.
  EXPECT_EQ((*itemList)[1] + 1, 4) << "OK, Cancel, the message and an icon";

  for (SInt16 id = 134; id <= 138; ++id) {
    Handle cursor = GetResource('CURS', id);
    ASSERT_NE(cursor, nullptr) << id;
    // 68 bytes: a 32-byte 16-by-16 image, a 32-byte mask and a 4-byte hot spot.
    EXPECT_EQ(GetHandleSize(cursor), 68);
    EXPECT_EQ(HomeResFile(cursor), CurResFile());
  }
  Handle watch = GetResource('CURS', 4);
  ASSERT_NE(watch, nullptr);
  // The watch cursor comes from the system file, unlike the bundle's cursors above.
  EXPECT_EQ(HomeResFile(watch), kSystemResFileRefNum);
}

}  // namespace
