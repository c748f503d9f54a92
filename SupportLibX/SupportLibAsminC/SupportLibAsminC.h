#pragma once
// SupportLib's matching area in one include: criteria and token matching.

#include "SupportLibAsminC/Matching.h"
