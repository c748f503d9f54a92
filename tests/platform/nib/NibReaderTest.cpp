/*
 * Tests reading nib files, which are JSON documents of named menu bars and windows, into a NibFile
 * model. ReadNibFile finds "<name>.nib" in a folder, and ParseNibText checks the text and fills
 * the model. Any fault yields a status and exactly one line on standard error, starting with the
 * file name and giving the dotted path to the bad member. On any failure the model is left
 * unchanged. CreateNibReference reads the same model from the main bundle's Resources folder, and
 * the Find and size functions then look up entries by exact name.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "nib/NibReader.h"
#include "support/TempFolder.h"
#include "toolbox/CoreFoundationTesting.h"

namespace {

namespace fs = std::filesystem;

// The sample leaves out members so that the defaults get checked: enabled, closeBox, resizable,
// commandKey and signature. Each rect lists top, left, bottom, right, and a negative left is
// allowed.
const char* const kGoodNib = R"({
  "menubars": {
    "MenuBar": { "menus": [
      { "title": "Quillby", "items": [
        { "text": "About Quillby", "command": "abou" },
        { "separator": true },
        { "text": "Quit", "command": "quit", "key": "q" } ] },
      { "title": "File", "items": [
        { "text": "New", "command": "new ", "key": "N" },
        { "text": "Print", "enabled": false } ] } ] }
  },
  "windows": {
    "MainWindow": { "title": "Quillby", "width": 640, "height": 480, "resizable": true },
    "About": {
      "title": "About Quillby", "width": 320, "height": 160, "closeBox": false,
      "controls": [
        { "kind": "staticText", "text": "Quillby\n1.0", "rect": [20, 20, 40, 300], "textSize": 12 },
        { "kind": "image", "picture": "qbmain.jpg", "rect": [50, -20, 110, 80] },
        { "kind": "checkBox", "title": "Again", "value": 2, "rect": [0, 0, 0, 0] },
        { "kind": "pushButton", "signature": "ABOU", "id": 4689, "title": "Web site",
          "rect": [120, 130, 140, 220] } ] }
  }
})";

TEST(NibReader, ReadsMenuBarsAndWindowsWithDefaults) {
  TempFolder folder;
  folder.MakeFile("Quillby.nib", kGoodNib);
  NibFile nib;
  testing::internal::CaptureStderr();
  // A successful read writes nothing to standard error.
  ASSERT_EQ(ReadNibFile(folder.Path(), "Quillby", &nib), noErr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  const NibMenuBar* bar = nib.FindMenuBar("MenuBar");
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->menus.size(), 2u);
  const NibMenu& first = bar->menus[0];
  EXPECT_EQ(first.title, "Quillby");
  ASSERT_EQ(first.items.size(), 3u);
  EXPECT_EQ(first.items[0].command, FourCC("abou"));
  EXPECT_EQ(first.items[0].commandKey, 0);
  EXPECT_TRUE(first.items[1].separator);
  // The key "q" in the file comes back as 'Q'.
  EXPECT_EQ(first.items[2].commandKey, 'Q') << "command keys are kept in upper case";
  EXPECT_EQ(bar->menus[1].items[0].command, FourCC("new ")) << "the blank is part of the code";
  EXPECT_TRUE(bar->menus[1].items[0].enabled);
  EXPECT_FALSE(bar->menus[1].items[1].enabled);
  // An item with no "command" member gets a command of 0.
  EXPECT_EQ(bar->menus[1].items[1].command, 0u);

  const NibWindow* main = nib.FindWindow("MainWindow");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->width, 640);
  EXPECT_EQ(main->height, 480);
  EXPECT_TRUE(main->resizable);
  // closeBox defaults to true when absent, while resizable defaults to false, as the About window
  // shows.
  EXPECT_TRUE(main->closeBox);
  EXPECT_TRUE(main->controls.empty());

  const NibWindow* about = nib.FindWindow("About");
  ASSERT_NE(about, nullptr);
  EXPECT_FALSE(about->resizable);
  EXPECT_FALSE(about->closeBox);
  ASSERT_EQ(about->controls.size(), 4u);
  const NibControl& text = about->controls[0];
  EXPECT_EQ(text.kind, NibControlKind::staticText);
  EXPECT_EQ(text.title, "Quillby\n1.0");
  EXPECT_EQ(text.textSize, 12);
  EXPECT_EQ(text.signature, 0u);
  const NibControl& image = about->controls[1];
  EXPECT_EQ(image.kind, NibControlKind::image);
  EXPECT_EQ(image.picture, "qbmain.jpg");
  // The image's rect [50, -20, 110, 80] keeps its negative left edge.
  EXPECT_EQ(image.bounds.left, -20);
  // 2 is the top of the range allowed for value, which runs from 0 to 2.
  EXPECT_EQ(about->controls[2].value, 2);
  const NibControl& button = about->controls[3];
  EXPECT_EQ(button.kind, NibControlKind::pushButton);
  EXPECT_EQ(button.signature, FourCC("ABOU"));
  EXPECT_EQ(button.id, 4689);
  EXPECT_EQ(button.title, "Web site");
  EXPECT_EQ(button.bounds.top, 120);
  EXPECT_EQ(button.bounds.left, 130);
  EXPECT_EQ(button.bounds.bottom, 140);
  EXPECT_EQ(button.bounds.right, 220);

  // Lookups are case-sensitive, so "about" does not find "About".
  EXPECT_EQ(nib.FindWindow("about"), nullptr) << "names are matched exactly";
}

// A missing file and a missing folder both give fnfErr. The stderr line names the file and says it
// was not found, and the window already in the model survives.
TEST(NibReader, AMissingFileIsFileNotFoundSaidInOneLineAndLeavesTheModelAlone) {
  TempFolder folder;
  NibFile nib;
  nib.windows["Kept"] = NibWindow{};
  for (const std::string& where : {folder.Path(), folder.Path() + "/no-such-folder"}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadNibFile(where, "Quillby", &nib), fnfErr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Quillby.nib"), std::string::npos) << said;
    EXPECT_NE(said.find("not found"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  EXPECT_EQ(nib.windows.size(), 1u);
  // A name that would climb out of the folder is refused with paramErr before any lookup.
  EXPECT_EQ(ReadNibFile(folder.Path(), "../Quillby", &nib), paramErr);
}

// Builds a valid single window. members is pasted after height, so it must start with a comma.
std::string Window(const std::string& members) {
  return R"({"windows": {"W": {"title": "T", "width": 10, "height": 10)" + members + "}}}";
}
std::string Control(const std::string& members) {
  // Wraps the given members into one pushButton that already has a valid rect, so only the added
  // member can be at fault.
  return Window(R"(, "controls": [{"kind": "pushButton", "rect": [0, 0, 10, 10])" + members + "}]");
}
std::string Item(const std::string& item) {
  // Builds one menu bar "M" with a single menu holding the given items text.
  return R"({"menubars": {"M": {"menus": [{"title": "File", "items": [)" + item + "]}]}}}";
}

TEST(NibReader, MalformedFilesGiveAStatusAndOneLineNamingTheFault) {
  struct Case {
    std::string text;
    // Only a substring has to match, so several cases give just the end of the message.
    std::string fault;  // part of the line on standard error
  };
  // 129 items is one past the 128-entry limit on an items array.
  const std::string manyItems = [] {
    std::string items;
    for (int i = 0; i < 129; ++i) items += std::string(i ? "," : "") + R"({"text": "x"})";
    return Item(items);
  }();
  // The faults show the path format. Object members are joined with dots and array entries take a
  // bracketed index, as in menubars.M.menus[0].items[0].command. Other checks are unknown members,
  // wrong JSON types, numbers outside a short's range, a 2147483648 id (one past the largest
  // 32-bit signed value) and 100 nested brackets against a 32-level limit. The newline inside the
  // member name "a\nb" appears as "?", which keeps the report to one line.
  const Case cases[] = {
      {R"({"windows": {)", "not valid JSON"},
      {"", "not valid JSON"},
      {"[1, 2]", "one JSON object"},
      {R"({"windows": []})", "windows: must be an object"},
      {Window(R"(, "widht": 3)"), R"(windows.W: unknown member "widht")"},
      {R"({"windows": {"W": {"title": "T", "width": "10", "height": 10}}})",
       "windows.W.width: must be a whole number"},
      {R"({"windows": {"W": {"title": "T", "width": 10}}})", R"(windows.W: missing "height")"},
      {Window(R"(, "resizable": "yes")"), "windows.W.resizable: must be true or false"},
      {R"({"windows": {"W": {"title": "T", "width": 0, "height": 10}}})",
       "windows.W.width: must lie between 1 and 32767"},
      {Window(R"(, "controls": {})"), "windows.W.controls: must be an array"},
      {Item(R"({"text": "New", "command": "new"})"),
       R"(menubars.M.menus[0].items[0].command: must be exactly four printable ASCII characters, not "new")"},
      {Item(R"({"text": "New", "command": "newer"})"), "command: must be exactly four"},
      {Item(R"({"text": "New", "key": "Ctrl"})"), "key: must be one printable ASCII character"},
      {Item(R"({"text": "", "command": "new "})"), R"("text" is empty)"},
      {Item(R"({"separator": true, "text": "New"})"), "a separator has no other members"},
      {Item(R"({"command": "new "})"), R"(items[0]: missing "text")"},
      {Item(R"("New")"), "items[0]: must be an object"},
      {manyItems, "items: more than 128 entries"},
      {Window(R"(, "controls": [{"kind": "pushButton", "rect": [0, 0, 40000, 10]}])"),
       "windows.W.controls[0].rect[2]: must lie between -32768 and 32767"},
      {Window(R"(, "controls": [{"kind": "pushButton", "rect": [0, 0, 10.5, 10]}])"),
       "rect[2]: must be a whole number"},
      {Window(R"(, "controls": [{"kind": "pushButton", "rect": [0, 0, 10]}])"),
       "rect: must be [top, left, bottom, right]"},
      {Window(R"(, "controls": [{"kind": "pushButton", "rect": [10, 0, 5, 10]}])"),
       "bottom above top"},
      {Window(R"(, "controls": [{"kind": "pushButton"}])"), R"(missing "rect")"},
      {Window(R"(, "controls": [{"kind": "slider", "rect": [0, 0, 1, 1]}])"),
       R"(controls[0].kind: unknown kind "slider")"},
      {Window(R"(, "controls": [{"kind": "image", "rect": [0, 0, 1, 1]}])"),
       R"(missing "picture")"},
      {Window(R"(, "controls": [{"kind": "image", "picture": "../x.jpg", "rect": [0, 0, 1, 1]}])"),
       "picture: must be a plain file name"},
      {Control(R"(, "text": "Hi")"), "a pushButton has no text"},
      {Control(R"(, "id": 2147483648)"), "id: must lie between"},
      {Control(R"(, "signature": "AB")"), "signature: must be exactly four"},
      {Window(R"(, "controls": [{"kind": "checkBox", "value": 3, "rect": [0, 0, 1, 1]}])"),
       "value: must lie between 0 and 2"},
      {R"({"windows": {"W": {"title": "a\u0000b", "width": 10, "height": 10}}})",
       "title: holds a control character"},
      {R"({"windows": {"W": {"title": ")" + std::string(256, 'x') +
           R"(", "width": 1, "height": 1}}})",
       "title: longer than 255 characters"},
      {std::string(100, '[') + std::string(100, ']'), "nested deeper than 32 levels"},
      {R"({"windows": {"W": {"title": "T", "width": 1, "height": 1, "a\nb": 0}}})",
       R"(unknown member "a?b")"},
  };
  for (const Case& c : cases) {
    NibFile nib;
    testing::internal::CaptureStderr();
    OSStatus status = ParseNibText(c.text, "Test.nib", &nib);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, kNibMalformedErr) << c.text;
    // rfind with position 0 checks only a prefix, so each line must begin with "Test.nib: ".
    EXPECT_EQ(err.rfind("Test.nib: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.fault), std::string::npos) << "wanted: " << c.fault << "\ngot: " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // A failed parse adds no window or menu bar to the fresh model, not even the parts read before
    // the fault.
    EXPECT_TRUE(nib.windows.empty() && nib.menuBars.empty());
  }
}

TEST(NibReader, RefusesATooLargeFileBeforeReadingIt) {
  TempFolder folder;
  // The string member alone holds kNibMaxFileBytes bytes, so with the surrounding JSON the file is
  // over the limit. It is refused by size with a "larger than" message rather than parsed.
  std::string big = R"({"windows": {}, "x": ")" + std::string(kNibMaxFileBytes, 'x') + "\"}";
  folder.MakeFile("Big.nib", big);
  NibFile nib;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadNibFile(folder.Path(), "Big", &nib), kNibMalformedErr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Big.nib: larger than"), std::string::npos) << err;
}

TEST(NibReference, OpensTheFileInTheMainBundlesResources) {
  TempFolder folder;
  folder.MakeFile("Quillby.app/Contents/Resources/Quillby.nib", kGoodNib);
  // The main executable sits in Contents/MacOS, so the nib is looked up in the sibling
  // Contents/Resources folder.
  CFBundleTestingSetMainExecutable(folder.Path() + "/Quillby.app/Contents/MacOS/Quillby");

  IBNibRef nib = nullptr;
  ASSERT_EQ(CreateNibReference(CFSTR("Quillby"), &nib), noErr);
  ASSERT_NE(nib, nullptr);
  const NibWindow* about = FindNibWindow(nib, CFSTR("About"));
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->controls.size(), 4u);
  EXPECT_NE(FindNibMenuBar(nib, CFSTR("MenuBar")), nullptr);
  EXPECT_EQ(FindNibWindow(nib, CFSTR("Missing")), nullptr);
  // GetNibFileModel exposes the parsed model, and both windows of the sample are in it.
  EXPECT_EQ(GetNibFileModel(nib)->windows.size(), 2u);

  // A window's size, read without making the window.
  Point size{7, 7};
  // The Point gets width in h and height in v: About is 320 by 160. The starting 7s show that the
  // values were written.
  ASSERT_EQ(GetWindowContentSizeFromNib(nib, CFSTR("About"), &size), noErr);
  EXPECT_EQ(size.h, 320);
  EXPECT_EQ(size.v, 160);
  EXPECT_EQ(GetWindowContentSizeFromNib(nib, CFSTR("Missing"), &size),
            kIBCarbonRuntimeCantFindObject);
  EXPECT_EQ(GetWindowContentSizeFromNib(nib, CFSTR("About"), nullptr), paramErr);
  EXPECT_EQ(GetWindowContentSizeFromNib(nullptr, CFSTR("About"), &size), paramErr);
  // Neither failed call before this one wrote to size, so it still holds 320 from the successful
  // read.
  EXPECT_EQ(size.h, 320);
  DisposeNibReference(nib);

  IBNibRef untouched = nullptr;
  // A failed create leaves the out pointer null.
  EXPECT_EQ(CreateNibReference(CFSTR("Other"), &untouched), fnfErr);
  EXPECT_EQ(untouched, nullptr);
  // Names with a path part, and a null name, are refused with paramErr.
  EXPECT_EQ(CreateNibReference(CFSTR("../Quillby"), &untouched), paramErr);
  EXPECT_EQ(CreateNibReference(nullptr, &untouched), paramErr);

  folder.MakeFile("Quillby.app/Contents/Resources/Broken.nib", "{");
  testing::internal::CaptureStderr();
  // A malformed nib in the bundle gives the same one-line JSON error as ReadNibFile, and the out
  // pointer stays null.
  EXPECT_EQ(CreateNibReference(CFSTR("Broken"), &untouched), kNibMalformedErr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Broken.nib: not valid JSON"),
            std::string::npos);
  EXPECT_EQ(untouched, nullptr);
  // Clearing the main executable keeps this bundle from leaking into later tests.
  CFBundleTestingSetMainExecutable("");
}

}  // namespace
