#pragma once
// SupportLib's files area in one include: files in the application bundle,
// file trackers and the file dialogs, folders, temporary files and typed
// writes, and (as they are added) byte ranges in files, search in files and
// the record files.

#include "SupportFiles/BundleFiles.h"
#include "SupportFiles/FileTracker.h"
#include "SupportFiles/Folders.h"
#include "SupportFiles/TempFiles.h"
#include "SupportFiles/TypedWrites.h"
