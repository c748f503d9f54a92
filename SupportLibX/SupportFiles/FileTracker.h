#pragma once
// File trackers: the library's record of one file, where it is (as an FSSpec
// and an FSRef) and the state of its data and resource forks, with the open
// and save dialogs that fill them.
//
// A tracker is made, owned and released by its user (NewClearFileTracker or
// NewFileTrackerWith ... DisposeFileTracker); releasing it does not close its
// forks. Every routine that takes a tracker gives paramErr (or nothing) for a
// missing one. Main thread only: the fork names and dialog options below are
// process-wide and unguarded.

#include "toolbox/Aliases.h"
#include "toolbox/Files.h"
#include "toolbox/Navigation.h"
#include "toolbox/Types.h"

struct FileTracker {
  UInt32 version;  // not interpreted by the library
  UInt32 flags;    // kFileTrackerReplacing or 0
  Boolean fsSpecIsValid;
  FSSpec* fsSpec;  // 70-byte buffer owned by the tracker
  Boolean fsRefIsValid;
  FSRef* fsRef;          // 80-byte buffer owned by the tracker
  Boolean openDataFork;  // OpenFile opens the data fork
  SInt16 dataForkPerm;   // its low byte is the permission (0 current, 1 read, 2 write, 3 both)
  SInt16 dataForkRef;    // 0 while not open
  SInt64 dataForkLen;    // taken when it was opened
  SInt64 dataForkOffset;
  Boolean openResFork;
  SInt16 resForkPerm;
  SInt16 resForkRef;
  SInt64 resForkLen;
  SInt64 resForkOffest;
};
using FileTrackerPtr = FileTracker*;

// Bit of FileTracker::flags: the file was chosen in the save dialog to
// replace one that existed.
enum : UInt32 { kFileTrackerReplacing = 0x00000001 };

// The open dialog gave no file that can be used.
enum : OSErr { kSLibNoUsableFileErr = -7000 };

// The platform's names of the two forks, asked for by the first OpenFile.
extern HFSUniStr255 gDataForkName;
extern HFSUniStr255 gResourceForkName;

// A new tracker with its two location buffers, version and flags 0 and the
// rest cleared; null when any of the three allocations fails.
FileTrackerPtr NewClearFileTracker();

// Forgets the locations and the forks' flags, permissions, reference numbers
// and lengths; version, flags and the buffers stay. Open forks are not
// closed. A null tracker is ignored.
void ClearFileTracker(FileTrackerPtr theFT);

// Releases the tracker and its buffers (forks stay as they are). Null is fine.
void DisposeFileTracker(FileTrackerPtr theFT);

// A new cleared tracker, as NewClearFileTracker; nothing of theFT is carried
// over.
FileTrackerPtr CopyFileTracker(FileTrackerPtr theFT);

// A new tracker located by theSpec and/or theRef (either may be null). The
// missing form is made from the given one when it can be: the FSRef of a
// spec whose file exists, the FSSpec of a ref through an alias. Null when
// memory is short.
FileTrackerPtr NewFileTrackerWith(const FSSpec* theSpec, const FSRef* theRef);

// Opens the forks whose open flags are set and that are not open yet, with
// their permissions, and takes their lengths. The results are combined by
// bitwise OR (0 only when all succeeded); a fork that opened stays open.
// paramErr for a missing tracker or one with no valid location; the FSRef's
// error when only the spec is valid and its file cannot be found.
OSErr OpenFile(FileTrackerPtr theFT);

// Set the data fork's, the resource fork's or both open flags (earlier
// flags stay) and call OpenFile.
OSErr OpenDataFork(FileTrackerPtr theFT);
// As OpenDataFork for the resource fork; paramErr for null.
OSErr OpenResourceFork(FileTrackerPtr theFT);
// As OpenDataFork for both forks; paramErr for null.
OSErr OpenBothForks(FileTrackerPtr theFT);

// Closes the open forks and sets their reference numbers to 0; the close
// results by bitwise OR (0 when nothing was open). The open flags stay, so
// OpenFile reopens the same forks. paramErr for a missing tracker.
OSErr CloseFile(FileTrackerPtr theFT);

// Asks the user for a file to open and locates the tracker there (no fork
// is opened): 0 with both locations valid. The dialog's own error as it
// comes (userCanceledErr when cancelled), kSLibNoUsableFileErr when the
// reply has no file, the FSRef's error when it cannot be made; paramErr for
// a missing tracker.
OSErr SimpleGetFile(FileTrackerPtr theFT);

// Asks the user for a file to save into and creates it (creator '????',
// type 'TEXT'). When the user confirmed replacing a file that exists, that
// file is used as it is and the tracker's kFileTrackerReplacing flag is set.
// Gives a new tracker of the file, or theFile when none was made (cancelled,
// or the file could not be created). prompt and startName are not shown.
FileTrackerPtr SimplePutFile(FileTrackerPtr theFile, ConstStr255Param prompt,
                             ConstStr255Param startName);

// The open dialog's filter: every item may be shown and chosen.
Boolean SLIBtheFilterProc(AEDesc* theItem, void* info, void* callBackUD, NavFilterModes filterMode);

// True when the file exists: the alias resolves when one is given, else the
// tracker's FSRef names an item, else its FSSpec names a file. False for a
// missing tracker or one with no valid location.
Boolean DoesFileExist(FileTrackerPtr theFile, AliasHandle theAlias);
