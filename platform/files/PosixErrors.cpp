/*
 * Maps POSIX errno values onto toolbox status codes with a single switch. Besides errno, the only
 * input is whether the caller was reading or writing, which decides between permErr and wrPermErr
 * for a refused permission, and between posErr and dskFulErr for EFBIG.
 */
#include "files/PosixErrors.h"

#include <cerrno>

namespace files {

OSErr OSErrFromErrno(int posixError, Access access) {
  switch (posixError) {
    case 0:
      return noErr;
    case ENOENT:
      return fnfErr;
    case EEXIST:
      return dupFNErr;
    case ENOSPC:
    case EDQUOT:
      return dskFulErr;
    case EACCES:
    case EPERM:
      return access == Access::write ? wrPermErr : permErr;
    case EROFS:
      return wPrErr;
    case ENOTDIR:
      return dirNFErr;
    case EISDIR:
      return notAFileErr;
    case EBUSY:
    case ETXTBSY:
    // A folder that still holds items counts as busy, which is the fBsyErr that DeleteItem
    // promises.
    case ENOTEMPTY:
      return fBsyErr;
    case ENAMETOOLONG:
      return bdNamErr;
    case EMFILE:
    case ENFILE:
      return tmfoErr;
    case EFBIG:
      // Past the process's file-size limit: as far as a writer goes, the
      // disk is full.
      return access == Access::write ? dskFulErr : posErr;
    case ENOMEM:
      return memFullErr;
    case EINVAL:
      return paramErr;
    default:
      return ioErr;
  }
}

}  // namespace files
