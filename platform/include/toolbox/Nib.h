#pragma once
// Interface files: the menu bars and window layouts of an application, kept
// in its bundle's resources as Name.nib, a readable JSON format of this
// system's own (described in platform/nib/NibReader.h).
//
// Covers: opening an interface file by name from the main bundle and closing
// it. The menu and window managers build menu bars and windows from an open
// file (SetMenuBarFromNib, CreateWindowFromNib).
// Leaves out: interface files of other bundles, and the toolbox's own nib
// formats, which this system does not read.

#include "toolbox/CoreFoundation.h"
#include "toolbox/Types.h"

struct OpaqueIBNibRef;
using IBNibRef = OpaqueIBNibRef*;

struct OpaqueWindowPtr;
using WindowRef = OpaqueWindowPtr*;

enum : OSStatus {
  // The file or the object asked for is not what an interface file holds:
  // bad JSON, a field of the wrong type or missing, a four-character code of
  // the wrong length, a number out of range, too many entries. A line on
  // standard error names the fault.
  kNibMalformedErr = -10969,
  kIBCarbonRuntimeCantFindNibFile = -10960,
  kIBCarbonRuntimeObjectNotOfRequestedType = -10961,
  // The file has no menu bar or window of that name.
  kIBCarbonRuntimeCantFindObject = -10962,
};

// Reads Name.nib from the main bundle's resources directory. fnfErr (-43)
// when there is no such file (or no bundle), kNibMalformedErr for a file
// that is not a valid interface file, paramErr for null arguments or a name
// with a '/'. *outNibRef is set only on success.
OSStatus CreateNibReference(CFStringRef inNibName, IBNibRef* outNibRef);

// Closes an interface file; null is ignored. Menu bars and windows made from
// it stay.
void DisposeNibReference(IBNibRef inNibRef);

// The content size of the window named `inName` as the file describes it
// (width in h, height in v), without making the window: what a program can
// prepare for before the display is open. paramErr for null arguments,
// kIBCarbonRuntimeCantFindObject when the file has no window of that name;
// *outSize is set only on success.
OSStatus GetWindowContentSizeFromNib(IBNibRef inNibRef, CFStringRef inName, Point* outSize);

// Installs the menu bar named `inName` as the application's menu bar;
// kIBCarbonRuntimeCantFindObject when the file has none of that name.
// Defined by the menu manager.
OSStatus SetMenuBarFromNib(IBNibRef inNibRef, CFStringRef inName);

// Makes the window named `inName`, hidden, with its controls;
// kIBCarbonRuntimeCantFindObject when the file has none of that name.
// Defined by the window manager.
OSStatus CreateWindowFromNib(IBNibRef inNibRef, CFStringRef inName, WindowRef* outWindow);
