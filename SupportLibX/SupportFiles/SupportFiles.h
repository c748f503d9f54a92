#pragma once
// SupportLib's files area in one include: files in the application bundle,
// file trackers and the file dialogs, folders, temporary files and typed
// writes, byte ranges in files, the mapped record file and the keyed entry
// file (and, as they are added, search in files).

#include "SupportFiles/BundleFiles.h"
#include "SupportFiles/FileBytes.h"
#include "SupportFiles/FileTracker.h"
#include "SupportFiles/Folders.h"
#include "SupportFiles/KeyedEntryFile.h"
#include "SupportFiles/MappedRecordFile.h"
#include "SupportFiles/MappedRecordQueries.h"
#include "SupportFiles/SearchInFile.h"
#include "SupportFiles/TempFiles.h"
#include "SupportFiles/TypedWrites.h"
