#pragma once
// Indexed string files (format in StringFileFormat.h) cut into tables of
// immutable strings, numbered from 1: the application's own table, loaded
// once from "IndexedStrings" among its bundle's resources, and tables of any
// other such file that the caller owns.

#include "SupportFiles/FileTracker.h"
#include "SupportLib/StringFileFormat.h"
#include "toolbox/CoreFoundation.h"

// Loads the application's table from "IndexedStrings" among the bundle's
// resources, through a tracker of its own (pslibStringFile while it loads).
// The lookup's or the opening's error, or slibIndexAndOffsetStrings'.
OSStatus slibOpenStringFile();

// Loads the application's table from the open data fork of the tracker
// pslibStringFile: 0, kBadStringFileErr (also when no file is open), or
// kNoStringsErr (no strings, or no memory).
OSStatus slibIndexAndOffsetStrings();

// A new calloc'd table of the strings of theFile's open data fork (as
// OpenFile leaves dataForkRef and dataForkLen); the caller frees it and
// releases the strings, and the number of entries is not given back. Null
// on any failure; a file without strings gives an empty table.
CFStringRef* IndexStringFromAnyFile(FileTrackerPtr theFile);

// A placeholder: always none.
CFStringRef* MakeStringRefLibFromFile(FileTrackerPtr theFT);
// A placeholder: does nothing.
void SLibAddToRecentMenu(FileTrackerPtr theFT);

// Reads the string file whole from the open fork `forkRef` of `forkLength`
// bytes into a new calloc'd table (never null on success, even when empty;
// the caller frees it and releases its strings) and its count. A string
// that cannot be made stays null. kBadStringFileErr when a read fails or
// the magic is wrong, kNoStringsErr when memory is refused.
OSStatus slibIndexForkStrings(SInt16 forkRef, SInt64 forkLength, CFStringRef** table,
                              UInt32* count);

// Installs the strings of an open fork as the application's table: 0,
// kBadStringFileErr, or kNoStringsErr (no strings: an empty table stays; no
// memory: none).
OSStatus slibLoadStringTable(SInt16 forkRef, SInt64 forkLength);

// String `theStringNum` (from 1) of the application's table, which keeps
// it; null when there is no table or no such string.
CFStringRef GetNumberedCFString(UInt16 theStringNum);

// Draws that string with DrawCFString; nothing when there is none.
void DrawIndCFString(UInt16 theStringNum);

// A new string (the caller releases it) of the length-prefixed string's
// bytes as Mac OS Roman.
CFStringRef CFStringFromPString(ConstStr255Param theS);

// Forgets the application's table (its strings are released).
void slibForgetStringTable();
