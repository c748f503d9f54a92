// The Resource Manager on real files: creating, adding and writing give the
// format's exact bytes; the chain searches the current file, the files below
// it, the application's file and the system file in that order; failures
// leave the toolbox's codes in ResError.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/resources/HandMadeFile.h"
#include "support/TempFolder.h"
#include "toolbox/CoreFoundationTesting.h"
#include "toolbox/Memory.h"
#include "toolbox/Resources.h"
#include "toolbox/Text.h"
#include "toolbox/ToolboxTesting.h"

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<UInt8> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<UInt8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies the view's bytes into a new handle of the same size; a plain literal stops at its first
// NUL, so bytes holding NULs are passed with an explicit length.
Handle HandleOf(std::string_view bytes) {
  Handle handle = NewHandle(Size(bytes.size()));
  BlockMoveData(bytes.data(), *handle, Size(bytes.size()));
  return handle;
}

// A null handle prints as "(null)", so a missing resource fails readably.
std::string BytesOf(Handle handle) {
  return handle ? std::string(*handle, size_t(GetHandleSize(handle))) : std::string("(null)");
}

class ResourceManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // A bundle of our own, so that the chain is known: Fake.app with an
    // application file holding 'CURS' 4 and 'STR#' 1.
    ASSERT_FALSE(temp.Path().empty());
    temp.MakeFolder("Fake.app/Contents/MacOS");
    temp.MakeFolder("Fake.app/Contents/Resources");
    // The bundle must be set before the reset, since the reset opens the chain; the chain test
    // relies on this when a later reset picks up Fake.rsrc.
    CFBundleTestingSetMainExecutable(temp / "Fake.app/Contents/MacOS/Fake");
    ResetToolboxForTesting();
  }
  void TearDown() override {
    ResetToolboxForTesting();
    CFBundleTestingSetMainExecutable("");
  }

  // Opens (creating) a data-fork resource file in the temporary folder.
  ResFileRefNum OpenDataFile(const std::string& relative, bool create) {
    // Splits at the last slash: "Made" has none, so npos + 1 wraps to 0, the folder is the
    // temporary folder and the name is all of "Made"; "a/b" gives folder a and name b.
    const size_t slash = relative.rfind('/');
    const std::string folderPath =
        slash == std::string::npos ? temp.Path() : temp / relative.substr(0, slash);
    const std::string name = relative.substr(slash + 1);
    FSRef folder, file;
    EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(folderPath.c_str()), &folder, nullptr),
              noErr);
    std::u16string uniName(name.begin(), name.end());
    if (create)
      EXPECT_EQ(FSCreateResourceFile(&folder, uniName.size(),
                                     reinterpret_cast<const UniChar*>(uniName.data()), 0, nullptr,
                                     0, nullptr, &file, nullptr),
                noErr);
    else
      EXPECT_EQ(
          FSPathMakeRef(reinterpret_cast<const UInt8*>((temp / relative).c_str()), &file, nullptr),
          noErr);
    // The returned status is ignored; callers tell failure by a refNum of kResFileNotOpened.
    ResFileRefNum refNum = kResFileNotOpened;
    FSOpenResourceFile(&file, 0, nullptr, fsRdWrPerm, &refNum);
    return refNum;
  }

  TempFolder temp;
};

TEST_F(ResourceManager, AddAndUpdateWriteTheFormatByteForByte) {
  ResFileRefNum refNum = OpenDataFile("Made", /*create=*/true);
  ASSERT_NE(refNum, kResFileNotOpened);
  EXPECT_EQ(CurResFile(), refNum);
  Str255 hi;
  PStrFromView("Hi", hi);
  // Added in the order 128, 1000, 129, yet the file lays out data in map order (128, 129, 1000),
  // so the writer orders by the map.
  AddResource(HandleOf(std::string_view("\x02Hi", 3)), 'STR ', 128, hi);
  AddResource(HandleOf("abc"), 'TEXT', 1000, nullptr);
  Handle empty = HandleOf(std::string_view("\0", 1));
  AddResource(empty, 'STR ', 129, nullptr);
  EXPECT_EQ(ResError(), noErr);
  // An added resource stays marked changed until UpdateResFile writes it, which clears the mark.
  EXPECT_EQ(GetResAttrs(empty), resChanged);
  UpdateResFile(refNum);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_EQ(GetResAttrs(empty), 0);
  EXPECT_EQ(ReadBytes(temp / "Made"), HandMadeResourceFile());
  CloseResFile(refNum);
  EXPECT_EQ(ResError(), noErr);

  // Read back, changed and written again.
  refNum = OpenDataFile("Made", /*create=*/false);
  ASSERT_NE(refNum, kResFileNotOpened);
  Handle text = Get1Resource('TEXT', 1000);
  EXPECT_EQ(BytesOf(text), "abc");
  EXPECT_EQ(HomeResFile(text), refNum);
  EXPECT_EQ(BytesOf(GetNamedResource('STR ', hi)), std::string("\x02Hi", 3));
  // Shrinking the handle alone changes nothing on disk; ChangedResource marks it and WriteResource
  // writes it, as the reopened "ab" confirms.
  SetHandleSize(text, 2);
  ChangedResource(text);
  WriteResource(text);
  EXPECT_EQ(ResError(), noErr);
  CloseResFile(refNum);
  refNum = OpenDataFile("Made", /*create=*/false);
  EXPECT_EQ(BytesOf(Get1Resource('TEXT', 1000)), "ab");
  EXPECT_EQ(Count1Resources('STR '), 2);
  // Indexes count from 1 in map order, so 2 is 'STR ' 129 with its single zero byte.
  EXPECT_EQ(BytesOf(Get1IndResource('STR ', 2)), std::string("\0", 1));
}

TEST_F(ResourceManager, ResourceForkAndDataForkHoldTheSameFile) {
  FSSpec spec;
  // The file does not exist yet, so fnfErr is expected, but spec is still filled for the create
  // below.
  ASSERT_EQ(FSPathMakeFSSpec(temp / "Forked", &spec), fnfErr);
  FSpCreateResFile(&spec, 'QBLY', 'TEST', 0);
  ASSERT_EQ(ResError(), noErr);
  FSpCreateResFile(&spec, 'QBLY', 'TEST', 0);
  EXPECT_EQ(ResError(), dupFNErr);
  FInfo info;
  ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
  EXPECT_EQ(info.fdType, OSType('TEST'));
  EXPECT_EQ(info.fdCreator, OSType('QBLY'));

  ResFileRefNum refNum = FSpOpenResFile(&spec, fsRdWrPerm);
  ASSERT_NE(refNum, kResFileNotOpened);
  Str255 hi;
  PStrFromView("Hi", hi);
  AddResource(HandleOf(std::string_view("\x02Hi", 3)), 'STR ', 128, hi);
  AddResource(HandleOf("abc"), 'TEXT', 1000, nullptr);
  AddResource(HandleOf(std::string_view("\0", 1)), 'STR ', 129, nullptr);
  CloseResFile(refNum);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_EQ(std::filesystem::file_size(temp / "Forked"), 0u) << "the data fork is untouched";

  // The resource fork's bytes are the hand-made file, as a data fork holds it.
  SInt16 fork;
  ASSERT_EQ(FSpOpenRF(&spec, fsRdPerm, &fork), noErr);
  // The buffer is larger than the fork, so the read stops with eofErr and count is cut to the
  // bytes actually read.
  std::vector<UInt8> bytes(1000);
  SInt32 count = SInt32(bytes.size());
  EXPECT_EQ(FSRead(fork, &count, bytes.data()), eofErr);
  FSClose(fork);
  bytes.resize(size_t(count));
  EXPECT_EQ(bytes, HandMadeResourceFile());

  refNum = FSpOpenResFile(&spec, fsRdPerm);
  EXPECT_EQ(BytesOf(Get1Resource('TEXT', 1000)), "abc");
  EXPECT_EQ(BytesOf(GetNamedResource('STR ', hi)), std::string("\x02Hi", 3));

  // A file with an empty resource fork has no resources to open.
  temp.MakeFile("Plain", "data");
  FSSpec plain;
  FSPathMakeFSSpec(temp / "Plain", &plain);
  EXPECT_EQ(FSpOpenResFile(&plain, fsRdPerm), kResFileNotOpened);
  EXPECT_EQ(ResError(), resFNotFound);
}

TEST_F(ResourceManager, ChainSearchesCurrentFileThenApplicationThenSystem) {
  // The system file's watch, before any application file exists.
  Handle systemWatch = GetResource('CURS', 4);
  ASSERT_NE(systemWatch, nullptr);
  EXPECT_EQ(HomeResFile(systemWatch), kSystemResFileRefNum);
  EXPECT_EQ(GetHandleSize(systemWatch), 68);

  // An application file with its own 'CURS' 4, made elsewhere and moved
  // into the bundle.
  ResFileRefNum made = OpenDataFile("Made", /*create=*/true);
  AddResource(HandleOf("app cursor"), 'CURS', 4, nullptr);
  AddResource(HandleOf("app string"), 'STR#', 1, nullptr);
  CloseResFile(made);
  // The file is closed before the move, so its resources are on disk; the reset then opens it as
  // the application file.
  std::filesystem::rename(temp / "Made", temp / "Fake.app/Contents/Resources/Fake.rsrc");
  ResetToolboxForTesting();
  const ResFileRefNum app = CurResFile();
  EXPECT_NE(app, kSystemResFileRefNum);
  EXPECT_EQ(BytesOf(GetResource('CURS', 4)), "app cursor");

  // A file of the user's on top: searched first, Get1Resource looks only there.
  ResFileRefNum user = OpenDataFile("User", /*create=*/true);
  AddResource(HandleOf("user string"), 'STR#', 1, nullptr);
  EXPECT_EQ(BytesOf(GetResource('STR#', 1)), "user string");
  EXPECT_EQ(BytesOf(GetResource('CURS', 4)), "app cursor");
  // Get1Resource looks only in the current file, User, which has no 'CURS', so it returns null and
  // sets resNotFound.
  EXPECT_EQ(Get1Resource('CURS', 4), nullptr);
  EXPECT_EQ(ResError(), resNotFound);
  // Counting runs over the whole chain, so the 'STR#' 1 in User and the one in the application
  // file both count.
  EXPECT_EQ(CountResources('STR#'), 2);

  // With the system file current, only it is searched.
  UseResFile(kSystemResFile);
  EXPECT_EQ(CurResFile(), kSystemResFileRefNum);
  // The search starts at the current file and only goes down, and nothing lies below the system
  // file.
  EXPECT_EQ(GetResource('STR#', 1), nullptr);
  EXPECT_EQ(HomeResFile(GetResource('CURS', 4)), kSystemResFileRefNum);

  // Closing the current file makes the one below it current.
  UseResFile(user);
  CloseResFile(user);
  EXPECT_EQ(CurResFile(), app);
  // A closed file can no longer be used: resFNotFound, and the current file is left as it was.
  UseResFile(user);
  EXPECT_EQ(ResError(), resFNotFound);
  EXPECT_EQ(CurResFile(), app);
}

TEST_F(ResourceManager, FailuresGiveTheToolboxCodes) {
  FSSpec missing;
  FSPathMakeFSSpec(temp / "missing", &missing);
  EXPECT_EQ(FSpOpenResFile(&missing, fsRdPerm), kResFileNotOpened);
  EXPECT_EQ(ResError(), resFNotFound);

  // Long enough for a header, so the failure is a bad map rather than a missing file, and refNum
  // is set to kResFileNotOpened though it started at 0.
  temp.MakeFile("Damaged", "not a resource file, though long enough to have a header");
  FSRef damaged;
  ASSERT_EQ(
      FSPathMakeRef(reinterpret_cast<const UInt8*>((temp / "Damaged").c_str()), &damaged, nullptr),
      noErr);
  ResFileRefNum refNum = 0;
  EXPECT_EQ(FSOpenResourceFile(&damaged, 0, nullptr, fsRdPerm, &refNum), mapReadErr);
  EXPECT_EQ(refNum, kResFileNotOpened);

  EXPECT_EQ(GetResource('NONE', 1), nullptr);
  EXPECT_EQ(ResError(), resNotFound);

  refNum = OpenDataFile("Adds", /*create=*/true);
  Handle first = HandleOf("1");
  AddResource(first, 'DATA', 1, nullptr);
  EXPECT_EQ(ResError(), noErr);
  Handle second = HandleOf("2");
  // A second 'DATA' 1 is refused, and so is adding a handle that is already a resource under
  // another number.
  AddResource(second, 'DATA', 1, nullptr);
  EXPECT_EQ(ResError(), addResFailed);
  AddResource(first, 'DATA', 2, nullptr);
  EXPECT_EQ(ResError(), addResFailed);
  // Releasing a resource whose changes are not yet written is refused and the resource stays.
  ReleaseResource(first);
  EXPECT_EQ(ResError(), resAttrErr) << "changes not yet written are kept";
  // second never became a resource, so removing it fails and the test disposes of it itself.
  RemoveResource(second);
  EXPECT_EQ(ResError(), rmvResFailed);
  DisposeHandle(second);

  // A read-only file takes no additions.
  UpdateResFile(refNum);
  CloseResFile(refNum);
  FSRef adds;
  FSPathMakeRef(reinterpret_cast<const UInt8*>((temp / "Adds").c_str()), &adds, nullptr);
  FSOpenResourceFile(&adds, 0, nullptr, fsRdPerm, &refNum);
  Handle third = HandleOf("3");
  AddResource(third, 'DATA', 3, nullptr);
  EXPECT_EQ(ResError(), addResFailed);
  DisposeHandle(third);
  RemoveResource(Get1Resource('DATA', 1));
  EXPECT_EQ(ResError(), rmvResFailed);
}

TEST_F(ResourceManager, RemoveDetachReleaseAndRenumber) {
  ResFileRefNum refNum = OpenDataFile("Edits", /*create=*/true);
  AddResource(HandleOf("one"), 'DATA', 1, nullptr);
  AddResource(HandleOf("two"), 'DATA', 2, nullptr);
  AddResource(HandleOf("other"), 'MISC', 9, nullptr);
  UpdateResFile(refNum);

  Handle one = Get1Resource('DATA', 1);
  // A loaded resource comes back as the same handle; after ReleaseResource the next call loads a
  // new one.
  EXPECT_EQ(Get1Resource('DATA', 1), one) << "the same handle until released";
  ReleaseResource(one);
  EXPECT_EQ(ResError(), noErr);
  Handle again = Get1Resource('DATA', 1);
  EXPECT_EQ(BytesOf(again), "one");

  Str255 name;
  PStrFromView("Second", name);
  // SetResInfo changes the number from 2 to 20 and sets the name; the reopened file shows only 20.
  SetResInfo(Get1Resource('DATA', 2), 20, name);
  EXPECT_EQ(ResError(), noErr);
  Handle misc = Get1Resource('MISC', 9);
  // A removed resource is cut off from its file, so its handle is the caller's to dispose.
  RemoveResource(misc);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_EQ(HomeResFile(misc), kResFileNotOpened);
  DisposeHandle(misc);
  DetachResource(again);
  EXPECT_EQ(ResError(), noErr);
  DisposeHandle(again);
  // No UpdateResFile after the edits: closing writes them, as the reopened file shows one type
  // left.
  CloseResFile(refNum);

  refNum = OpenDataFile("Edits", /*create=*/false);
  EXPECT_EQ(Count1Types(), 1);
  ResType type = 0;
  Get1IndType(&type, 1);
  EXPECT_EQ(type, ResType('DATA'));
  EXPECT_EQ(Get1Resource('DATA', 2), nullptr);
  Handle renumbered = Get1Resource('DATA', 20);
  ResID id = 0;
  Str255 gotName;
  GetResInfo(renumbered, &id, &type, gotName);
  EXPECT_EQ(id, 20);
  EXPECT_EQ(PascalView(gotName), "Second");
  EXPECT_EQ(BytesOf(Get1Resource('DATA', 1)), "one");
}

TEST_F(ResourceManager, StringLists) {
  ResFileRefNum refNum = OpenDataFile("Strings", /*create=*/true);
  // A 'STR#' begins with a two-byte count, here 2, then each string with its length byte: "one"
  // and "two" in 10 bytes.
  AddResource(HandleOf(std::string_view("\x00\x02\x03one\x03two", 10)), 'STR#', 300, nullptr);
  // Claims three strings but holds one, and that one runs past the end.
  AddResource(HandleOf(std::string_view("\x00\x03\x09short", 8)), 'STR#', 301, nullptr);
  AddResource(HandleOf(std::string_view("\x05hello", 6)), 'STR ', 300, nullptr);
  struct Case {
    SInt16 list, index;
    const char* expected;
  };
  // Index 3 is past the count, 0 and -1 are below 1, list 301's first string claims 9 bytes with 5
  // left, and 999 does not exist; each gives the empty string.
  const Case cases[] = {{300, 1, "one"}, {300, 2, "two"}, {300, 3, ""}, {300, 0, ""},
                        {300, -1, ""},   {301, 1, ""},    {301, 3, ""}, {999, 1, ""}};
  for (const Case& c : cases) {
    Str255 text;
    GetIndString(text, c.list, c.index);
    EXPECT_EQ(PascalView(text), c.expected) << c.list << " " << c.index;
  }
  StringHandle hello = GetString(300);
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(PascalView(*hello), "hello");
  // GetString looks for 'STR ', and there is no 'STR ' 301, only a 'STR#' 301.
  EXPECT_EQ(GetString(301), nullptr);
  UpdateResFile(refNum);
}

}  // namespace
