#include <gtest/gtest.h>

#include <string>

#include "toolbox/Debug.h"

namespace {

TEST(DebugStr, WritesOneLineToStandardError) {
  struct Case {
    std::string message;  // the characters, without the length byte
    bool null;
    std::string expected;
  } cases[] = {
      {" suspect routine in use ", false, " suspect routine in use \n"},
      {"", false, "\n"},
      {"", true, "\n"},
      {std::string(255, 'x'), false, std::string(255, 'x') + "\n"},
      {"two\nlines\r", false, "two lines \n"},
      {std::string("nul\0inside", 10), false, std::string("nul\0inside", 10) + "\n"},
  };
  for (const Case& c : cases) {
    // The length byte leads; a byte after the message shows it is not read.
    std::string buffer = char(c.message.size()) + c.message + "TRAILING";
    ::testing::internal::CaptureStderr();
    DebugStr(c.null ? nullptr : reinterpret_cast<const unsigned char*>(buffer.data()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
  }
}

}  // namespace
