#pragma once
// Process Manager: the current process and where its application bundle is.
//
// Covers: GetCurrentProcess and GetProcessBundleLocation for the current
// process. Leaves out: other processes, launching, and process information
// records; this process can see no other.

#include "toolbox/Files.h"
#include "toolbox/Types.h"

// The serial number of the current process: {0, kCurrentProcess}. paramErr
// for a null argument.
OSErr GetCurrentProcess(ProcessSerialNumber* PSN);

// The FSRef of the application bundle of the current process (the main
// bundle's folder). procNotFound for any other process, fnfErr when the
// bundle cannot be found, paramErr for null arguments.
OSStatus GetProcessBundleLocation(const ProcessSerialNumber* psn, FSRef* location);
