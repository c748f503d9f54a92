#pragma once
// Test seam of the Resource Manager. Not for use outside tests.

#include "toolbox/Resources.h"

// Closes every resource file without writing it, disposes of every resource
// handle and forgets the chain; the next call opens the system file and the
// main bundle's application file again.
void ResTestingReset();
