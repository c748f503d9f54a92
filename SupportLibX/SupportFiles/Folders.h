#pragma once
// The library's folders: the preferences folder and the maker's own folder
// "Tallowick" in the user's Application Support folder.
//
// An FSRef becomes an FSSpec through the platform's FSRefMakeFSSpec
// (toolbox/Files.h); the library has no second copy of it.

#include "toolbox/Files.h"
#include "toolbox/Folders.h"
#include "toolbox/Types.h"

// Finds the preferences folder of the system disk, making it when missing,
// and gives its volume and folder identifier (either pointer may be null).
// Nothing is reported; on failure the out values are left as they were.
void GetPrefsFolder(SInt16* prefsVref, SInt32* prefsDirID);

// The FSRef of the folder "Tallowick" in the user's Application Support
// folder, made when missing. dirNFErr when an item of that name is there but
// is not a folder, paramErr for null, else the platform's errors; putItHere
// is set only on success.
OSErr GetTallowickFolder(FSRef* putItHere);

// True when `ref` names an existing folder (library-internal).
Boolean slibIsFolder(const FSRef* ref);
