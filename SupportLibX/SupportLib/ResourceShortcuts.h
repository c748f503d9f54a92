#pragma once
// Replacing a resource in the current resource file, and a partial path
// into the library's data folder.

#include "toolbox/Resources.h"

// Adds theResource to the current resource file under theType, theID and
// name, first removing (and freeing) a resource of that type and number
// from the current file only; resources of other files are never touched.
void MyAddResource(Handle theResource, ResType theType, SInt16 theID, ConstStr255Param name);

// Replaces `in` (a Str255 buffer) by ":" + folder + ":" + in, the folder
// being string 2 of string list 8989: a partial path from the current folder
// into it. `in` is left unchanged when there is no such string or when the
// result would pass 255 characters (which DebugStr reports).
void PrePendFolder(Str255 in);
