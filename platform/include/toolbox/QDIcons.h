#pragma once
// Icons: plotting one-bit 32 by 32 icons and colour icons (CIcon records)
// into the current port, scaled to a rectangle.
//
// A one-bit icon is a handle of 128 bytes: 32 rows of 4 bytes, most
// significant bit leftmost, a set bit black. A colour icon is a CIcon record
// laid out as the toolbox lays it out: its pixel map (pixels in iconData), a
// one-bit mask and a one-bit image whose bits follow the record in
// iconMaskData (mask first, rowBytes * height bytes each).
//
// Left out: icon families and suites, icon services, IconRef, plotting with
// alignment or transforms.

#include "toolbox/QuickDraw.h"

struct CIcon {
  PixMap iconPMap;         // bounds is the icon's rectangle; baseAddr is set when plotting
  BitMap iconMask;         // 1 = the icon paints this pixel
  BitMap iconBMap;         // the one-bit version of the image
  Handle iconData;         // the pixel map's pixels
  SInt16 iconMaskData[1];  // mask bits, then the one-bit image's bits
};
using CIconPtr = CIcon*;
using CIconHandle = CIcon**;

enum : short { stopIcon = 0, noteIcon = 1, cautionIcon = 2 };

// Plots a one-bit icon into *theRect of the current port, scaled: set bits
// in the foreground colour, clear bits in the background colour (CopyBits in
// srcCopy). A null handle or one shorter than 128 bytes plots nothing.
void PlotIcon(const Rect* theRect, Handle theIcon);

// Plots a colour icon into *theRect, scaled, painting only the pixels its
// mask covers; every colour goes through the current device's matching. An
// icon without usable colour pixels plots its one-bit image instead. A null
// or malformed icon plots nothing.
void PlotCIcon(const Rect* theRect, CIconHandle theIcon);

// The one-bit icon resource `iconID` ('ICON') along the resource chain, or
// null when there is none or it is shorter than 128 bytes; the same handle
// each time, owned by the Resource Manager. The system file holds stopIcon 0,
// noteIcon 1 and cautionIcon 2.
Handle GetIcon(short iconID);
// The colour icon resource `iconID` ('cicn') as a new CIcon the caller
// disposes of with DisposeCIcon; null when absent, malformed (1, 2, 4 or
// 8 bits per pixel, sides up to 256) or when memory is short.
CIconHandle GetCIcon(short iconID);
// Disposes of a CIcon, its pixel data and colour table; null does nothing.
void DisposeCIcon(CIconHandle theIcon);

// --- Platform extension ------------------------------------------------------
// Not a toolbox call: how tests and tools make colour icons without resources.

// A new CIcon of width x height pixels at 32 bits per pixel, its rectangle
// (0, 0, height, width): colours from `pixels` (0x00RRGGBB words, rows
// pixelRowBytes apart), mask from `mask` (one bit per pixel, most significant
// bit leftmost, rows maskRowBytes apart; null: every pixel), and a one-bit
// image of the pixels that are not pure white. Null for an empty size, sides
// over 256, or when memory is short.
CIconHandle QDNewCIcon(short width, short height, const UInt32* pixels, long pixelRowBytes,
                       const UInt8* mask, short maskRowBytes);

// A new CIcon from the bytes of a 'cicn' resource (pixel map, mask and
// one-bit bitmap records, their bits, the colour table, the pixels; all
// big-endian), as GetCIcon makes it. Null for anything malformed or short.
CIconHandle QDCIconFromResourceData(const UInt8* data, size_t size);
