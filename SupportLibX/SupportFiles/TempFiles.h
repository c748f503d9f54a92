#pragma once
// Temporary files: invisible files in the user's private temporary-items
// folder, open for reading and writing, for spooling data that does not fit
// in memory.
//
// A temporary file's name is a seed (the caller's, or one letter 'A' to 'P'
// picked at random) followed by the decimal tick count of the moment it is
// made; names hold at most 31 characters. It is created exclusively: a name
// that is taken, by a file or by a symbolic link, is never reused.

#include "toolbox/Files.h"
#include "toolbox/Types.h"

// Makes and opens (read and write) a new temporary file with creator
// seedCreator ('RSED' when 0) and type seedType ('TEMP' when 0), marked
// invisible, with `length` bytes of disk reserved and length 0. On success
// *refNum is its data fork and *specBack (when given) its location.
// bdNamErr when the seed and the tick count make more than 31 characters,
// dupFNErr when the name is taken (try again: the tick count moves on);
// when the file was made but could not be opened or its space reserved it
// is removed again, *refNum is 0 and that error is given. paramErr for a
// null refNum.
OSErr CreateTempFile(SInt32 length, SInt16* refNum, ConstStr255Param seedName, OSType seedCreator,
                     OSType seedType, FSSpec* specBack);

// Closes the open file refNum and, when it lies in the temporary-items
// folder, deletes it. A number that is not open does nothing; a file
// elsewhere is only closed.
void KillTempFile(SInt16 refNum);
