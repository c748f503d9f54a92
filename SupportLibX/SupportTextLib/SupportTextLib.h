#pragma once
// SupportLib's word library in one include.

#include "SupportTextLib/WordLibrary.h"
