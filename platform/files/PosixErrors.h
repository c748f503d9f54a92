#pragma once
// The one place where POSIX error numbers become the toolbox's status codes.

#include "toolbox/Types.h"

namespace files {

// Whether the failed call was after reading or after writing; a refused
// permission is permErr when reading and wrPermErr when writing.
enum class Access { read, write };

// The toolbox status for a POSIX errno value (0 gives noErr); ioErr for
// anything without a closer code.
OSErr OSErrFromErrno(int posixError, Access access = Access::read);

}  // namespace files
