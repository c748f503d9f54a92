/*
 * Checks the binary forms of dialog item lists, DLOG templates and ALRT templates. Building an
 * item list and parsing it back must give the same items. Every truncated input of these three
 * kinds must be refused rather than read past its end. Small hand-made byte arrays cover an empty
 * item count, a negative one and a null pointer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/DialogTemplates.h"
#include "toolbox/Dialogs.h"

namespace {

using dialogs::ItemTemplate;

// Five items: a button, a check box, padded static text, an icon with resource ID 128 and a user
// item, so every field kind is round-tripped.
std::vector<ItemTemplate> SampleItems() {
  std::vector<ItemTemplate> items(5);
  items[0] = {ctrlItem + btnCtrl, false, {60, 200, 80, 260}, "OK", 0};
  items[1] = {ctrlItem + chkCtrl, false, {60, 20, 80, 120}, "Loud", 0};
  items[2] = {statText, true, {10, 60, 50, 260}, "Save ^0?", 0};  // odd length: padded
  items[3] = {iconItem, true, {10, 20, 42, 52}, "", 128};
  items[4] = {userItem, false, {0, 0, 5, 5}, "", 0};
  return items;
}

TEST(DialogTemplatesTest, ItemListsRoundTripAndRefuseEveryCut) {
  const std::vector<ItemTemplate> sample = SampleItems();
  const std::vector<UInt8> bytes = dialogs::BuildItemList(sample);
  auto parsed = dialogs::ParseItemList(bytes.data(), bytes.size());
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->size(), 5u);
  for (size_t i = 0; i < parsed->size(); ++i) {
    const ItemTemplate& want = sample[i];
    const ItemTemplate& got = (*parsed)[i];
    EXPECT_EQ(got.type, want.type) << i;
    EXPECT_EQ(got.disabled, want.disabled) << i;
    EXPECT_EQ(got.text, want.text) << i;
    EXPECT_EQ(got.resourceID, want.resourceID) << i;
    EXPECT_TRUE(EqualRect(&got.box, &want.box)) << i;
  }
  // Each prefix of the built list, from zero bytes up to one short of the whole, must fail to
  // parse.
  for (size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_FALSE(dialogs::ParseItemList(bytes.data(), cut)) << cut;

  // The count is stored as one less than the number of items, so 0xFFFF (−1) means an empty list
  // that still parses.
  const UInt8 empty[] = {0xFF, 0xFF};
  auto none = dialogs::ParseItemList(empty, sizeof empty);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  // 0xFFFE would mean −1 items and is refused.
  const UInt8 negative[] = {0xFF, 0xFE};
  EXPECT_FALSE(dialogs::ParseItemList(negative, sizeof negative));
  // A null pointer is refused even with a nonzero length.
  EXPECT_FALSE(dialogs::ParseItemList(nullptr, 10));
}

TEST(DialogTemplatesTest, DialogAndAlertTemplates) {
  const std::vector<UInt8> dlog = {0, 40,  0,   50, 0, 140, 1, 94,  // bounds
                                   0, 1,                            // procID
                                   1, 0,   0,   0,                  // visible, close box
                                   0, 0,   0,   7,                  // refCon
                                   0, 200,                          // items
                                   3, 'F', 'o', 'o'};
  auto d = dialogs::ParseDialogTemplate(dlog.data(), dlog.size());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->bounds.bottom, 140);
  EXPECT_EQ(d->bounds.right, 350);
  EXPECT_EQ(d->procID, 1);
  EXPECT_TRUE(d->visible);
  EXPECT_FALSE(d->goAway);
  EXPECT_EQ(d->refCon, 7);
  EXPECT_EQ(d->itemsID, 200);
  EXPECT_EQ(d->title, "Foo");
  // The cuts include ones inside the title, where the length byte promises more characters than
  // are left; those must be refused too.
  for (size_t cut = 0; cut < dlog.size(); ++cut)
    EXPECT_FALSE(dialogs::ParseDialogTemplate(dlog.data(), cut)) << cut;

  const std::vector<UInt8> alrt = {0, 40, 0, 40, 0, 160, 1, 124, 0, 128, 0x55, 0x5D};
  auto a = dialogs::ParseAlertTemplate(alrt.data(), alrt.size());
  ASSERT_TRUE(a);
  EXPECT_EQ(a->itemsID, 128);
  // The stage bytes 0x55, 0x5D combine high byte first into 0x555D, so two-byte fields are read
  // big-endian.
  EXPECT_EQ(a->stages, 0x555D);
  for (size_t cut = 0; cut < alrt.size(); ++cut)
    EXPECT_FALSE(dialogs::ParseAlertTemplate(alrt.data(), cut)) << cut;
}

}  // namespace
