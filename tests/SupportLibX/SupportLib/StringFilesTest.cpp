/*
 * Checks reading and writing of string files, which start with the mark TWIS and hold entries made
 * of '<', a three-digit number, the text and a carriage return. slibIndexForkStrings reads an open
 * fork into a malloc'd array of CFStrings that the caller releases and frees, and
 * slibMakeStringFile writes the format. slibLoadStringTable installs the application table that
 * GetNumberedCFString answers from by number, and TearDown forgets that table so tests stay apart.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SupportLib/StringFiles.h"
#include "support/TempFolder.h"
#include "toolbox/Files.h"
#include "toolbox/Text.h"

namespace {

std::string Utf8(CFStringRef s) {
  if (!s) return "<none>";
  char buffer[1024];
  return CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer : "<long>";
}

// Indexes `bytes` written to a file, through its open data fork.
class StringFiles : public ::testing::Test {
 protected:
  OSStatus Index(const std::string& bytes, std::vector<std::string>* strings) {
    SInt16 fork = Open(bytes);
    SInt64 length = 0;
    FSGetForkSize(fork, &length);
    CFStringRef* table = nullptr;
    UInt32 count = 0;
    OSStatus status = slibIndexForkStrings(fork, length, &table, &count);
    FSCloseFork(fork);
    strings->clear();
    for (UInt32 n = 0; n < count; ++n) {
      strings->push_back(Utf8(table[n]));
      if (table[n]) CFRelease(table[n]);
    }
    // A table is returned exactly when the status is noErr.
    EXPECT_EQ(status == noErr, table != nullptr);
    std::free(table);
    return status;
  }
  SInt16 Open(const std::string& bytes) {
    // Each call gets a new name, so a test can have several files.
    const std::string name = "strings" + std::to_string(mFiles++);
    EXPECT_TRUE(mFolder.MakeFile(name, bytes));
    FSRef ref;
    EXPECT_EQ(
        FSPathMakeRef(reinterpret_cast<const UInt8*>((mFolder / name).c_str()), &ref, nullptr),
        noErr);
    SInt16 fork = 0;
    EXPECT_EQ(FSOpenFork(&ref, 0, nullptr, fsRdPerm, &fork), noErr);
    return fork;
  }
  void TearDown() override { slibForgetStringTable(); }

  TempFolder mFolder;
  int mFiles = 0;
};

TEST_F(StringFiles, ReadsEntriesAndRefusesBadMagic) {
  struct Case {
    std::string bytes;
    OSStatus status;
    std::vector<std::string> strings;
  } cases[] = {
      {"", kBadStringFileErr, {}},
      {"TWI", kBadStringFileErr, {}},
      {"TWIX<001Hi\r<TWIX", kBadStringFileErr, {}},
      {"TWIS<001Hi\r<TWIX", kBadStringFileErr, {}},
      {"TWIS", noErr, {}},
      {"TWIS<TWIS", noErr, {}},
      {"TWIS<001Hello\r<TWIS", noErr, {"Hello"}},
      {"TWIS<001Hello\r<002World\r<TWIS", noErr, {"Hello", "World"}},
      {"TWISjunk first<001Hi\r<TWIS", noErr, {"Hi"}},
      {"TWIS<001\r<TWIS", noErr, {""}},
      {"TWIS<001caf\x8E\r<TWIS", noErr, {"caf\xC3\xA9"}},
      // Entries without room for header and separator read as empty.
      {"TWIS<<001a\r<TWIS", noErr, {"", "a"}},
      {"TWIS<001<002b\r<TWIS", noErr, {"", "b"}},
  };
  // Text before the first '<' is skipped, a wrong mark at either end is refused, and the byte 0x8E
  // comes out as UTF-8 C3 A9.
  for (const Case& c : cases) {
    std::vector<std::string> strings;
    EXPECT_EQ(Index(c.bytes, &strings), c.status) << c.bytes;
    EXPECT_EQ(strings, c.strings) << c.bytes;
  }
}

TEST_F(StringFiles, LargeFilesAreScannedWhole) {
  std::vector<std::string> strings;
  for (int n = 0; n < 800; ++n)
    strings.push_back("string number " + std::to_string(n) + std::string(80, '.'));
  std::string file;
  ASSERT_TRUE(slibMakeStringFile(strings, &file));
  // The test first checks that 800 entries of about 100 bytes each pass 65536 bytes.
  ASSERT_GT(file.size(), 65536u);
  std::vector<std::string> read;
  EXPECT_EQ(Index(file, &read), noErr);
  EXPECT_EQ(read, strings);
  std::string withLess = "a<b";
  // A '<' would start a new entry, so such a string cannot be written.
  EXPECT_FALSE(slibMakeStringFile({withLess}, &file));
}

TEST_F(StringFiles, TheApplicationTableAnswersByNumber) {
  EXPECT_EQ(GetNumberedCFString(1), nullptr);  // no table yet
  DrawIndCFString(1);                          // draws nothing, no crash
  std::string file;
  slibMakeStringFile({"First", "Second"}, &file);
  SInt16 fork = Open(file);
  EXPECT_EQ(slibLoadStringTable(fork, SInt64(file.size())), noErr);
  FSCloseFork(fork);
  EXPECT_EQ(Utf8(GetNumberedCFString(1)), "First");
  EXPECT_EQ(Utf8(GetNumberedCFString(2)), "Second");
  // Numbers start at 1, so 0 and anything past the count give null.
  EXPECT_EQ(GetNumberedCFString(0), nullptr);
  EXPECT_EQ(GetNumberedCFString(3), nullptr);
  DrawIndCFString(3);

  fork = Open("TWIS<TWIS");
  // A file with no entries is refused and drops the table loaded before it.
  EXPECT_EQ(slibLoadStringTable(fork, 9), kNoStringsErr);
  FSCloseFork(fork);
  EXPECT_EQ(GetNumberedCFString(1), nullptr);
  // A length claimed beyond the fork's end cannot be read.
  fork = Open(file);
  EXPECT_EQ(slibLoadStringTable(fork, SInt64(file.size()) + 10), kBadStringFileErr);
  FSCloseFork(fork);
}

TEST_F(StringFiles, StringsFromLengthPrefixedStrings) {
  // A zero length byte gives an empty string, not null.
  const UInt8 empty[] = {0};
  const UInt8 word[] = {4, 'c', 'a', 'f', 0x8E};
  CFStringRef a = CFStringFromPString(empty), b = CFStringFromPString(word);
  EXPECT_EQ(CFStringGetLength(a), 0);
  EXPECT_EQ(Utf8(b), "caf\xC3\xA9");
  CFRelease(a);
  CFRelease(b);
}

}  // namespace
