#pragma once
// Reading a whole file into memory: the one way the platform's readers of
// whole files (interface files, images, resource files) get their bytes.
// The size limit is the reader's: a file past it is refused before anything
// is read, so a huge or endless file never fills memory.

#include <string_view>
#include <vector>

#include "toolbox/Types.h"

// A file larger than the limit the reader gave.
enum : OSErr { kWholeFileTooLargeErr = -1310 };

// Reads the regular file at `path` (a POSIX path) into *bytes. noErr;
// paramErr for a null `bytes`; fnfErr when nothing is there or it is a folder
// or device (dirNFErr when a folder on the way is missing); permErr when it
// may not be read; kWholeFileTooLargeErr when it holds more than `maxBytes`;
// memFullErr when memory is short; ioErr for other failures. A file that
// shrinks while it is read gives what was there. On failure *bytes is empty.
OSErr ReadWholeFile(std::string_view path, Size maxBytes, std::vector<UInt8>* bytes);
