#pragma once
// Debugger messages. There is no debugger to break into: the message goes to
// standard error as one line and the caller goes on.

#include "toolbox/Types.h"

// Writes the length-prefixed message and a newline to standard error; a null
// message writes an empty line.
void DebugStr(ConstStr255Param message);
