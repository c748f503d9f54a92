/*
 * Checks, case by case, how files::OSErrFromErrno turns an errno value and an access direction
 * into an OSErr, printing the errno of any failing case.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "files/PosixErrors.h"

namespace {

TEST(PosixErrorsTest, MapsFullDisksAndRefusedPermissions) {
  using files::Access;
  struct Case {
    int posixError;
    Access access;
    OSErr expected;
  };
  // The direction changes the answer for the same errno: EFBIG is dskFulErr on write but posErr on
  // read, and EACCES is permErr on read but wrPermErr on write.
  const Case cases[] = {
      {0, Access::read, noErr},           {ENOENT, Access::read, fnfErr},
      {EEXIST, Access::write, dupFNErr},  {ENOSPC, Access::write, dskFulErr},
      {EDQUOT, Access::write, dskFulErr}, {EFBIG, Access::write, dskFulErr},
      {EFBIG, Access::read, posErr},      {EACCES, Access::read, permErr},
      {EPERM, Access::read, permErr},     {EACCES, Access::write, wrPermErr},
      {EROFS, Access::write, wPrErr},     {ENOTEMPTY, Access::write, fBsyErr},
      {EMFILE, Access::read, tmfoErr},    {EIO, Access::read, ioErr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(files::OSErrFromErrno(c.posixError, c.access), c.expected) << c.posixError;
}

}  // namespace
