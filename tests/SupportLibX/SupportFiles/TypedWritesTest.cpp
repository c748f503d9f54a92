/*
 * Tests WriteType, WriteAPString and WriteACString on a file that SetUp opens read-write. Written
 * reads back the whole file from the start and then truncates it to empty, so each call sees only
 * what was written since the previous call.
 */
#include <gtest/gtest.h>

#include <string>

#include "SupportFiles/SupportFiles.h"
#include "support/TempFolder.h"
#include "toolbox/Text.h"

namespace {

// A file opened for writing, with what has been written read back.
class TypedWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.MakeFile("out"));
    FSSpec spec;
    ASSERT_EQ(noErr, FSPathMakeFSSpec(temp / "out", &spec));
    ASSERT_EQ(noErr, FSpOpenDF(&spec, fsRdWrPerm, &refNum));
  }
  void TearDown() override { FSClose(refNum); }

  std::string Written() {
    SInt32 length = 0;
    EXPECT_EQ(noErr, GetEOF(refNum, &length));
    std::string bytes(size_t(length), '\0');
    ByteCount got = 0;
    EXPECT_EQ(noErr, FSReadFork(refNum, fsFromStart, 0, bytes.size(), bytes.data(), &got));
    // Emptying the file here keeps each case's bytes separate from the next case's.
    EXPECT_EQ(noErr, SetEOF(refNum, 0));
    return bytes;
  }

  TempFolder temp;
  SInt16 refNum = 0;
};

TEST_F(TypedWritesTest, NumbersGoOutMostSignificantByteFirst) {
  struct Case {
    SInt16 type;
    std::string expected;
  };
  const Case cases[] = {
      {kWriteTypeLong, std::string("\x89\xAB\xCD\xEF", 4)},
      {kWriteTypeShort, std::string("\x12\x34", 2)},
      {kWriteTypeByte, std::string("\xFE", 1)},
      {5, ""},
      {-1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // WriteType writes one of its three values, chosen by the type; 0x89ABCDEF goes out as 89 AB
    // CD EF. Types 5 and -1 write nothing but still return noErr.
    EXPECT_EQ(noErr, WriteType(SInt32(0x89ABCDEF), 0x1234, 0xFE, refNum, c.type));
    EXPECT_EQ(c.expected, Written());
  }
}

TEST_F(TypedWritesTest, StringsGoOutWithoutLengthOrTerminator) {
  Str255 pascal;
  PStrFromView("abc", pascal);
  EXPECT_EQ(noErr, WriteAPString(pascal, refNum));
  EXPECT_EQ(noErr, WriteACString("de", refNum));
  PStrFromView("", pascal);
  EXPECT_EQ(noErr, WriteAPString(pascal, refNum));
  // Empty strings add no bytes, so "abc" and "de" run together with no length byte or terminator
  // between them.
  EXPECT_EQ(noErr, WriteACString("", refNum));
  EXPECT_EQ("abcde", Written());

  // Null strings give paramErr; a reference number of 0 gives rfNumErr from both writers.
  EXPECT_EQ(paramErr, WriteAPString(nullptr, refNum));
  EXPECT_EQ(paramErr, WriteACString(nullptr, refNum));
  EXPECT_EQ(rfNumErr, WriteACString("x", 0));
  EXPECT_EQ(rfNumErr, WriteType(1, 1, 1, 0, kWriteTypeLong));
}

}  // namespace
