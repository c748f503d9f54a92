// Quillby.nib as the program relies on it: it reads without fault, and holds
// the names, command codes and control identifiers the code looks for.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BuildFolder.h"
#include "nib/NibReader.h"

namespace {

namespace fs = std::filesystem;

const NibMenuItem* FindItem(const NibMenuBar& bar, OSType command) {
  for (const NibMenu& menu : bar.menus)
    for (const NibMenuItem& item : menu.items)
      if (item.command == command) return &item;
  return nullptr;
}

const NibControl* FindControl(const NibWindow& window, OSType signature, SInt32 id) {
  for (const NibControl& control : window.controls)
    if (control.signature == signature && control.id == id) return &control;
  return nullptr;
}

TEST(InterfaceFile, HoldsTheMenuBarAndWindowsTheProgramAsksFor) {
  NibFile nib;
  ASSERT_EQ(ReadNibFile(BuiltResourcesFolder().string(), "Quillby", &nib), noErr);

  const NibMenuBar* bar = nib.FindMenuBar("MenuBar");
  ASSERT_NE(bar, nullptr);
  struct Command {
    OSType code;
    char key;
  } const commands[] = {{'abou', 0}, {'quit', 'Q'}, {'new ', 'N'}, {'open', 'O'}, {'clos', 'W'}};
  for (const Command& c : commands) {
    SCOPED_TRACE(c.code);
    const NibMenuItem* item = FindItem(*bar, c.code);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->commandKey, c.key);
    EXPECT_TRUE(item->enabled);
  }

  const NibWindow* main = nib.FindWindow("MainWindow");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->resizable);
  EXPECT_TRUE(main->closeBox);
  // Portrait, and roomy enough for the 119-pixel palette corner.
  EXPECT_GT(main->height, main->width);
  EXPECT_GE(main->width, 240);

  const NibWindow* about = nib.FindWindow("About");
  ASSERT_NE(about, nullptr);
  EXPECT_FALSE(about->resizable);
  const NibControl* ok = FindControl(*about, 'ABOU', 1000);
  const NibControl* site = FindControl(*about, 'ABOU', 4689);
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(ok->kind, NibControlKind::pushButton);
  EXPECT_EQ(site->kind, NibControlKind::pushButton);
  // Every control lies inside the window, and every picture is in the bundle.
  for (const NibControl& control : about->controls) {
    SCOPED_TRACE(control.title + control.picture);
    EXPECT_GE(control.bounds.top, 0);
    EXPECT_GE(control.bounds.left, 0);
    EXPECT_LE(control.bounds.bottom, about->height);
    EXPECT_LE(control.bounds.right, about->width);
    if (control.kind == NibControlKind::image) {
      EXPECT_TRUE(fs::exists(BuiltResourcesFolder() / control.picture));
    }
  }
}

}  // namespace
