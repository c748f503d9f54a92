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

  auto fork = [](int fd, files::ForkKind kind, SInt64 forkOffset) {
    return files::OpenFork{0, fd, kind, 1, false, 0, forkOffset, -1, 0, 0, "/dev/null"};
  };
  SInt16 data = table.Add(fork(dataFd, files::ForkKind::data, 0));
  SInt16 resource = table.Add(fork(resourceFd, files::ForkKind::resource, 256));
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
  EXPECT_NE(table.Add(fork(nextFd, files::ForkKind::data, 0)), data);

  // A reset closes everything and numbers from the start again.
  table.Reset();
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(fcntl(nextFd, F_GETFD), -1);
}

}  // namespace
