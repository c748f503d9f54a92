#pragma once
// Test seams of Core Foundation: where the main bundle is taken from, and a
// count of live objects. Not for use outside tests.

#include <string_view>

#include "toolbox/CoreFoundation.h"

// From now on CFBundleGetMainBundle answers as if the running executable lay
// at `executablePath` (which need not exist). An empty path goes back to the
// real executable. Bundles handed out earlier stay valid.
void CFBundleTestingSetMainExecutable(std::string_view executablePath);

// The number of Core Foundation objects made and not yet freed, constant
// strings and main bundles not counted.
CFIndex CFTestingLiveObjectCount();
