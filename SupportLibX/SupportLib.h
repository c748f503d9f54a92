#pragma once
// SupportLib, the support library, in one include: the window framework and
// registry, the drawing helpers and the bundle-file routines. Programs may
// include the headers one by one instead.

#include "DrawHelpers.h"
#include "SupportFiles.h"
#include "WindowControl.h"
