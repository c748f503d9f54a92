#pragma once
// Reading, writing, sizing and reserving open forks with 64-bit positions:
// the work behind the fork calls of both widths.

#include <string>

#include "files/ForkTable.h"
#include "toolbox/Types.h"

namespace files {

// Opens a fork of the file at a tidy path (see FSpOpenDF for the results).
OSErr OpenForkAt(const std::string& path, ForkKind kind, SInt8 permission, SInt16* refNum);

// The open fork `refNum` names, or null with rfNumErr in `err`.
OpenFork* FindFork(SInt16 refNum, OSErr& err);

// The fork's logical length.
OSErr ForkLength(const OpenFork& fork, SInt64& length);

// The position that a position mode and offset give: posErr before the
// start of the fork or when it cannot be represented.
OSErr ResolvePosition(const OpenFork& fork, UInt16 positionMode, SInt64 offset, SInt64& position);

// Reads up to `request` bytes at `position` and moves the fork's position
// past what was read; eofErr when the end came first.
OSErr ReadFork(OpenFork& fork, SInt64 position, UInt64 request, void* buffer, UInt64& actual);

// Writes `request` bytes at `position` and moves the position past what was
// written.
OSErr WriteFork(OpenFork& fork, SInt64 position, UInt64 request, const void* buffer,
                UInt64& actual);

// Sets the fork's length (see SetEOF).
OSErr SetForkLength(OpenFork& fork, SInt64 length);

// Reserves `request` bytes of disk from `start` on without changing the
// fork's length (see Allocate).
OSErr AllocateForkSpace(OpenFork& fork, SInt64 start, UInt64 request, UInt64& actual);

// Closes a fork, removing a resource fork's companion that keeps nothing
// once the file's last fork is closed.
OSErr CloseFork(SInt16 refNum);

}  // namespace files
