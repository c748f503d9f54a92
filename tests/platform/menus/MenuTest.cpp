/*
 * Checks menus: editing item text, command IDs and command keys, the order of the menu bar,
 * sending a chosen item to an application event handler, and building a bar from an interface
 * file. MenuTest keeps every menu it makes and every handler it installs. In TearDown it empties
 * the bar before disposing of them. MenuNibTest adds a temporary folder that becomes the main
 * bundle's executable location, so a nib written there can be found by name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "toolbox/CoreFoundationTesting.h"
#include "toolbox/Menus.h"
#include "toolbox/Nib.h"
#include "toolbox/Text.h"

namespace {

std::string Text(MenuRef menu, MenuItemIndex item) {
  Str255 text;
  GetMenuItemText(menu, item, text);
  return std::string(PascalView(text));
}

std::vector<std::string> Texts(MenuRef menu) {
  std::vector<std::string> texts;
  // Item indexes start at 1.
  for (MenuItemIndex i = 1; i <= CountMenuItems(menu); ++i) texts.push_back(Text(menu, i));
  return texts;
}

// A length-prefixed copy of a C string, for the calls that take one.
struct P {
  explicit P(const char* text) { CopyCStringToPascal(text, s); }
  // A temporary P lives until the end of the full expression, so the pointer it hands over stays
  // valid for the whole call it is passed to.
  operator ConstStr255Param() const { return s; }
  Str255 s;
};

class MenuTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The bar is cleared first, so no disposed menu is left on it.
    ClearMenuBar();
    for (MenuRef menu : made) DisposeMenu(menu);
    for (EventHandlerRef handler : handlers) RemoveEventHandler(handler);
  }

  MenuRef Make(MenuID id, const char* title) {
    made.push_back(NewMenu(id, P(title)));
    return made.back();
  }

  std::vector<MenuRef> made;
  std::vector<EventHandlerRef> handlers;
};

TEST_F(MenuTest, ItemsAreInsertedChangedAndDeletedInPlace) {
  MenuRef menu = Make(130, "Windows");
  EXPECT_EQ(noErr, AppendMenuItemText(menu, P("one")));
  EXPECT_EQ(noErr, AppendMenuItemText(menu, P("three")));
  // The index names the item to insert after: 1 puts two after one, and 0 puts zero at the top.
  EXPECT_EQ(noErr, InsertMenuItemText(menu, P("two"), 1));
  EXPECT_EQ(noErr, InsertMenuItemText(menu, P("zero"), 0));
  InsertMenuItem(menu, P("last (x); y"), 99);  // past the end; taken literally
  EXPECT_EQ((std::vector<std::string>{"zero", "one", "two", "three", "last (x); y"}), Texts(menu));

  // Item 3 is two, after zero and one; deleting item 1 then removes zero.
  SetMenuItemText(menu, 3, P("TWO"));
  DeleteMenuItem(menu, 1);
  EXPECT_EQ((std::vector<std::string>{"one", "TWO", "three", "last (x); y"}), Texts(menu));

  // Items that are not there read empty and change nothing.
  EXPECT_EQ("", Text(menu, 0));
  EXPECT_EQ("", Text(menu, 5));
  SetMenuItemText(menu, 9, P("x"));
  DeleteMenuItem(menu, 0);
  DeleteMenuItem(menu, 5);
  EXPECT_EQ(4, CountMenuItems(menu));
  // A null menu counts as having no items, and appending to it is refused with paramErr.
  EXPECT_EQ(0, CountMenuItems(nullptr));
  EXPECT_EQ(paramErr, AppendMenuItemText(nullptr, P("x")));

  Str255 title;
  EXPECT_EQ("Windows", std::string(PascalView(GetMenuTitle(menu, title))));
  EXPECT_EQ(130, GetMenuID(menu));
}

TEST_F(MenuTest, CommandIDsAndKeysFindTheirItems) {
  MenuRef file = Make(128, "File");
  MenuRef edit = Make(129, "Edit");
  for (const char* text : {"New", "-", "Quit"}) AppendMenuItemText(file, P(text));
  AppendMenuItemText(edit, P("Copy"));
  SetMenuItemCommandID(file, 1, 'new ');
  SetMenuItemCommandID(file, 3, 'quit');
  SetMenuItemCommandID(edit, 1, 'copy');
  SetItemCmd(file, 1, 'N');
  SetItemCmd(file, 3, 'q');
  SetItemCmd(edit, 1, 'C');
  // InsertMenu with 0 appends; with a menu ID the menu goes before that menu, so the bar reads
  // File, then Edit.
  InsertMenu(edit, 0);
  InsertMenu(file, 129);  // before Edit

  MenuCommand command = 0;
  EXPECT_EQ(noErr, GetMenuItemCommandID(file, 3, &command));
  EXPECT_EQ(UInt32('quit'), command);
  EXPECT_EQ(menuItemNotFoundErr, GetMenuItemCommandID(file, 4, &command));
  CharParameter key = 0;
  GetItemCmd(file, 3, &key);
  EXPECT_EQ('q', key);

  struct Case {
    char key;
    SInt32 expected;
  };
  // MenuKey puts the menu ID in the high word and the item in the low word, so 'c' gives 129 << 16
  // | 1, which is 0x00810001. Keys match in either case; no match, or a null key, gives 0.
  const Case cases[] = {
      {'n', (128 << 16) | 1},
      {'N', (128 << 16) | 1},
      {'Q', (128 << 16) | 3},
      {'c', (129 << 16) | 1},
      {'x', 0},
      {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, MenuKey(c.key)) << "key " << c.key;

  // A disabled item no longer answers its key.
  DisableMenuItem(file, 3);
  EXPECT_EQ(0, MenuKey('q'));
  EXPECT_FALSE(IsMenuItemEnabled(file, 3));
  DisableMenuItem(edit, 0);  // the whole menu
  EXPECT_EQ(0, MenuKey('c'));
  EnableMenuItem(edit, 0);
  EXPECT_EQ((129 << 16) | 1, MenuKey('c'));
  // The separator is never enabled.
  EXPECT_FALSE(IsMenuItemEnabled(file, 2));

  MenuRef found = nullptr;
  MenuItemIndex index = 0;
  // Even with no menu given, the item is found in Edit; the 1 asks for the first item with that
  // command.
  EXPECT_EQ(noErr, GetIndMenuItemWithCommandID(nullptr, 'copy', 1, &found, &index));
  EXPECT_EQ(edit, found);
  EXPECT_EQ(1, index);
  EXPECT_EQ(menuItemNotFoundErr, GetIndMenuItemWithCommandID(nullptr, 'zzzz', 1, &found, &index));
}

TEST_F(MenuTest, TheBarHoldsMenusInOrder) {
  MenuRef a = Make(128, "A");
  MenuRef b = Make(129, "B");
  MenuRef c = Make(130, "C");
  // The bar ends up as A, B, C: B goes before menu 130, and inserting it a second time keeps its
  // place.
  InsertMenu(a, 0);
  InsertMenu(c, 0);
  InsertMenu(b, 130);
  InsertMenu(b, 0);  // already there: stays
  EXPECT_EQ(a, GetMenuHandle(128));
  EXPECT_EQ(b, GetMenuHandle(129));
  EXPECT_EQ(nullptr, GetMenuHandle(131));
  SInt32 found = 0;
  AppendMenuItemText(c, P("x"));
  SetItemCmd(c, 1, 'X');
  found = MenuKey('x');
  EXPECT_EQ((130 << 16) | 1, found);

  // Deleting a menu takes it off the bar and its keys stop matching, but the menu still exists and
  // TearDown disposes of it.
  DeleteMenu(130);
  EXPECT_EQ(nullptr, GetMenuHandle(130));
  EXPECT_EQ(0, MenuKey('x'));
  // Removed from made so that TearDown does not dispose of it twice. Disposing of a menu that is
  // on the bar also takes it off the bar.
  made.erase(made.begin());  // `a` goes now
  DisposeMenu(a);
  EXPECT_EQ(nullptr, GetMenuHandle(128));
}

TEST_F(MenuTest, AChosenItemIsACommandToTheApplication) {
  MenuRef file = Make(128, "File");
  AppendMenuItemText(file, P("About"));
  AppendMenuItemText(file, P("Other"));
  SetMenuItemCommandID(file, 1, 'abou');
  SetMenuItemCommandID(file, 2, 'othr');
  InsertMenu(file, 0);

  static const EventTypeSpec kCommand[] = {{kEventClassCommand, kEventCommandProcess}};
  // The handler records every command ID it receives and handles only 'abou'. SendMenuItemCommand
  // passes on the handler's status, so the second item gives eventNotHandledErr.
  auto handler = [](EventHandlerCallRef, EventRef event, void* seen) -> OSStatus {
    HICommand command;
    GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command,
                      nullptr, &command);
    static_cast<std::vector<UInt32>*>(seen)->push_back(command.commandID);
    return command.commandID == 'abou' ? OSStatus(noErr) : eventNotHandledErr;
  };
  std::vector<UInt32> seen;
  EventHandlerRef ref = nullptr;
  InstallApplicationEventHandler(handler, 1, kCommand, &seen, &ref);
  handlers.push_back(ref);

  EXPECT_EQ(noErr, SendMenuItemCommand(file, 1));
  EXPECT_EQ(eventNotHandledErr, SendMenuItemCommand(file, 2));
  EXPECT_EQ((std::vector<UInt32>{'abou', 'othr'}), seen);
}

// An interface file written into a bundle of its own for each test.
class MenuNibTest : public MenuTest {
 protected:
  // The main executable is placed in this test's folder, where Open writes Test.nib for
  // CreateNibReference to find.
  void SetUp() override { CFBundleTestingSetMainExecutable((folder / "test").string()); }
  void TearDown() override {
    if (nib) DisposeNibReference(nib);
    CFBundleTestingSetMainExecutable("");
    MenuTest::TearDown();
  }

  void Open(const std::string& json) {
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before the nib is read.
    std::ofstream(folder / "Test.nib") << json;
    ASSERT_EQ(noErr, CreateNibReference(CFSTR("Test"), &nib));
  }

  TempFolder temp;
  // This is initialised from temp, which must stay declared before it, because members are built
  // in declaration order.
  const std::filesystem::path folder = temp.Path();
  IBNibRef nib = nullptr;
};

TEST_F(MenuNibTest, BuildsTheBarWithCommandsAndKeys) {
  Open(R"({"menubars": {"MenuBar": {"menus": [
      {"title": "Quillby", "items": [{"text": "About Quillby", "command": "abou"}]},
      {"title": "File", "items": [
        {"text": "New", "command": "new ", "key": "N"},
        {"text": "Open\u2026", "command": "open", "key": "O", "enabled": false},
        {"separator": true},
        {"text": "Quit", "command": "quit", "key": "Q"}]}]}}})");
  // Menus get IDs counting up from 128, in the order they are listed.
  ASSERT_EQ(noErr, SetMenuBarFromNib(nib, CFSTR("MenuBar")));

  MenuRef apple = GetMenuHandle(128);
  MenuRef file = GetMenuHandle(129);
  ASSERT_NE(nullptr, apple);
  ASSERT_NE(nullptr, file);
  Str255 title;
  EXPECT_EQ("File", std::string(PascalView(GetMenuTitle(file, title))));
  // The ellipsis has a Mac OS Roman form, 0xC9.
  EXPECT_EQ((std::vector<std::string>{"New", "Open\xC9", "-", "Quit"}), Texts(file));

  struct Case {
    MenuItemIndex item;
    MenuCommand command;
    CharParameter key;
    bool enabled;
  };
  const Case cases[] = {
      {1, 'new ', 'N', true}, {2, 'open', 'O', false}, {3, 0, 0, false}, {4, 'quit', 'Q', true}};
  for (const Case& c : cases) {
    // Starting at 1 shows that the getters really write 0 for the separator rather than leaving
    // the value as it was.
    MenuCommand command = 1;
    CharParameter key = 1;
    EXPECT_EQ(noErr, GetMenuItemCommandID(file, c.item, &command));
    GetItemCmd(file, c.item, &key);
    EXPECT_EQ(c.command, command) << "item " << c.item;
    EXPECT_EQ(c.key, key) << "item " << c.item;
    EXPECT_EQ(c.enabled, bool(IsMenuItemEnabled(file, c.item))) << "item " << c.item;
  }
  // Keys match regardless of case, so 'q' finds Quit, item 4 of menu 129.
  EXPECT_EQ((129 << 16) | 4, MenuKey('q'));
  EXPECT_EQ(0, MenuKey('o'));  // disabled
}

TEST_F(MenuNibTest, AMissingBarIsAStatusAndAMessage) {
  Open(R"({"menubars": {"MenuBar": {"menus": []}}})");
  ::testing::internal::CaptureStderr();
  // A bar name that is not in the file gives kIBCarbonRuntimeCantFindObject and writes a message
  // naming it to stderr.
  EXPECT_EQ(kIBCarbonRuntimeCantFindObject, SetMenuBarFromNib(nib, CFSTR("Other")));
  std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, message.find("Other")) << message;
  // A null nib reference is refused with paramErr.
  EXPECT_EQ(paramErr, SetMenuBarFromNib(nullptr, CFSTR("MenuBar")));
}

}  // namespace
