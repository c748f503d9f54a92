#pragma once
// SupportLib, the support library, in one include. Each area has its own
// umbrella header too (SupportLib/SupportLib.h, SupportFiles/SupportFiles.h,
// ...), and programs may include single headers instead.

#include "SupportFiles/SupportFiles.h"
#include "SupportLibAsminC/SupportLibAsminC.h"
#include "SupportLib/SupportLib.h"
#include "SupportTextLib/SupportTextLib.h"
