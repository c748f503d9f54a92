#pragma once
// Folder Manager: the special folders, found (and made when asked) on a
// POSIX system.
//
// Covers: FindFolder and FSFindFolder for the preferences, application
// support, temporary items, desktop and documents folders of the user.
// Leaves out: the other kinds, and domains other than the user's: every
// domain and volume asked for gives the user's folder.
//
// Where the folders are:
// * "pref": $XDG_CONFIG_HOME, else ~/.config.
// * "asup": $XDG_DATA_HOME, else ~/.local/share.
// * "desk", "docs": XDG_DESKTOP_DIR and XDG_DOCUMENTS_DIR of the user's
//   user-dirs.dirs in the config folder, else ~/Desktop and ~/Documents.
// * "temp": "Temporary Items" in $XDG_RUNTIME_DIR, else
//   "Temporary Items <uid>" in $TMPDIR (or /tmp). It is private to the
//   user: made with mode 0700, set back to 0700 when it is wider, and
//   refused (permErr) when it is a symbolic link, not a folder, or owned by
//   someone else.
// XDG variables that are not absolute paths are ignored, as the XDG rules
// say; ~ is $HOME, else the home folder of the user's account.
// Folders made here get mode 0700, with any missing folders above them.

#include "toolbox/Types.h"

enum : SInt16 {
  kOnSystemDisk = -32768,
  kOnAppropriateDisk = -32767,
  kSystemDomain = -32766,
  kLocalDomain = -32765,
  kNetworkDomain = -32764,
  kUserDomain = -32763,
};

enum : Boolean { kDontCreateFolder = false, kCreateFolder = true };

enum : OSType {
  kPreferencesFolderType = 'pref',
  kApplicationSupportFolderType = 'asup',
  kTemporaryFolderType = 'temp',
  kDesktopFolderType = 'desk',
  kDocumentsFolderType = 'docs',
};

// Finds a special folder, making it (and the folders above it) when it is
// missing and createFolder is set. fnfErr for a kind not known here or a
// missing folder not to be made; permErr for a temporary-items folder that
// is not private; the status of a failed mkdir; paramErr for null arguments.
OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, SInt16* foundVRefNum,
                 SInt32* foundDirID);

// As FindFolder, giving the folder's FSRef.
OSErr FSFindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef);
