#pragma once
// Small questions to the system: the main screen's depth, the mounted
// volumes, whether an application file is running, whether speech synthesis
// is present, and FSSpec records compared as the Finder compares names.

#include "toolbox/Files.h"
#include "toolbox/Processes.h"

// True when the main screen (a screen device that is active and main) has
// more than 3 bits per pixel; false when it has fewer or there is none. The
// current device is kept.
Boolean CheckDepth();

// How many volumes are mounted: volume information asked by index 1, 2, ...
// until the system reports none.
UInt16 NumVolsOnLine();

// Fills up to reqVolCount slots with the volumes from index *volIndex on
// (name, volume number, parID 1 for the root's parent), advancing *volIndex
// and counting filled slots in *actVolCount (set to 0 first). 0 when all
// slots were filled (or reqVolCount is 0 or less), else the error that
// stopped it (nsvErr past the last volume). Call again with the same
// *volIndex for the next page; paramErr for null arguments.
OSErr OnLine(FSSpec* volumes, SInt16 reqVolCount, SInt16* actVolCount, SInt16* volIndex);

// True when some running process's executable is `opener`; its serial
// number then goes to *thePSN when thePSN is not null.
Boolean IsFileRunning(const FSSpec* opener, ProcessSerialNumber* thePSN);

// True when the system's speech synthesis is present ('ttsc', bit 0).
Boolean SpeechAvailable();

// True when the volume and folder agree and the names are equal without
// regard to case or diacritical marks. CompareFSSpecs is the same test.
Boolean EqualFSSpec(const FSSpec* one, const FSSpec* two);
// EqualFSSpec under its other name.
Boolean CompareFSSpecs(const FSSpec* spec1, const FSSpec* spec2);
