#pragma once
// Test seams of the File Manager. Not for use outside tests.

#include "toolbox/Types.h"

// The number of forks open in the process.
long FilesTestingOpenForkCount();
