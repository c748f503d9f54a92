#pragma once
// SupportLib's files area in one include: files in the application bundle,
// and (as they are added) trackers, folders, temporary files, byte ranges in
// files, search in files and the record files.

#include "SupportFiles/BundleFiles.h"
