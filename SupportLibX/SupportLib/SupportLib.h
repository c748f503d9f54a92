#pragma once
// SupportLib's general area in one include: the window framework and
// registry and the drawing helpers (and, as they are added, regions, icons,
// geometry, scrolling, handle byte ranges, string files, formatting).

#include "SupportLib/DialogShortcuts.h"
#include "SupportLib/DrawHelpers.h"
#include "SupportLib/Formatting.h"
#include "SupportLib/FramedBox.h"
#include "SupportLib/Geometry.h"
#include "SupportLib/HandleBytes.h"
#include "SupportLib/ImageRegions.h"
#include "SupportLib/LibraryStart.h"
#include "SupportLib/MyIcon.h"
#include "SupportLib/ResourceShortcuts.h"
#include "SupportLib/Scrolling.h"
#include "SupportLib/StatusRecords.h"
#include "SupportLib/StringFileFormat.h"
#include "SupportLib/StringFiles.h"
#include "SupportLib/SystemQueries.h"
#include "SupportLib/TextSearch.h"
#include "SupportLib/WaitCursor.h"
#include "SupportLib/WindowControl.h"
#include "SupportLib/WindowMenu.h"
