#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "files/ForkTable.h"

namespace {

TEST(ForkTableTest, NumbersForksAndClosesTheirDescriptors) {
  files::ForkTable table;
  int dataFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int resourceFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(dataFd, 0);
  ASSERT_GE(resourceFd, 0);

  SInt16 data = table.Add(dataFd, files::ForkKind::data, 1, 0, "/dev/null");
  SInt16 resource = table.Add(resourceFd, files::ForkKind::resource, 1, 256, "/dev/null");
  EXPECT_GT(data, 0);
  EXPECT_GT(resource, 0);
  EXPECT_NE(data, resource);
  ASSERT_NE(table.Find(resource), nullptr);
  EXPECT_EQ(table.Find(resource)->kind, files::ForkKind::resource);
  EXPECT_EQ(table.Find(resource)->forkOffset, 256);
  table.Find(data)->position = 10;
  EXPECT_EQ(table.Find(resource)->position, 0);  // each fork keeps its own position

  EXPECT_EQ(table.Close(data), noErr);
  EXPECT_EQ(fcntl(dataFd, F_GETFD), -1);  // the descriptor went with it
  EXPECT_EQ(table.Find(data), nullptr);
  EXPECT_EQ(table.Close(data), rfNumErr);
  EXPECT_EQ(table.Count(), 1u);

  // A closed number is not handed out again at once.
  int nextFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  EXPECT_NE(table.Add(nextFd, files::ForkKind::data, 1, 0, "/dev/null"), data);
}

}  // namespace
