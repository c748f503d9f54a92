#pragma once
// Regions made from images: the exact set of pixels a picture's or an icon's
// artwork covers, for hit-testing, outlining, inverting or dragging a shape
// rather than its bounding rectangle.
//
// The rule every maker shares: a pixel drawn pure white (65535 in all three
// components) is background; a pixel of any other colour is artwork. The
// regions returned belong to the caller. Null or damaged pictures, icons and
// handles give an empty region (or none when no region can be had), never a
// fault.

#include "toolbox/QDIcons.h"
#include "toolbox/QDPictures.h"
#include "toolbox/Regions.h"

// The picture's artwork in its own coordinates: its frame grown by 5 pixels
// on every side, less the pixels the picture paints pure white. The 5-pixel
// ring and whatever the picture does not draw always belong to it. Null when
// no region can be allocated; empty when the off-screen image cannot be made.
RgnHandle PictureToRgn(PicHandle thePic);

// The same region made the older way, by drawing the picture into a
// temporary window titled "kkkkl" at (30, 30, 200, 200) and converting the
// window's image, in which every non-white pixel counts.
RgnHandle xxxPictureToRgn(PicHandle thePic);

// The colour icon's artwork in the coordinates of its pixel map's bounds:
// the pixels its mask lets it paint, less those it paints pure white. Null
// when no region can be allocated.
RgnHandle CIconToRgn(CIconHandle theIcon);

// The set bits of a 32 by 32 one-bit icon (128 bytes, 4 a row, most
// significant bit leftmost) in (0, 0, 32, 32). Empty for a null handle or
// one shorter than 128 bytes; null when no region can be allocated.
RgnHandle IconToRgn(Handle theIcon);

// Recolours theRect of the current port: pure white pixels become black,
// every other pixel pure white. An empty rectangle changes nothing.
void StupidHeadColorMoronThing(const Rect* theRect);

// The library's colour filters (internal to the library; declared here so
// that its tests can reach them). Each may change the colour, leaves
// `position` alone and returns false, so that matching goes on with the
// colour as left:
// AssGjksLsssaI makes every colour but pure white black (the makers' filter);
// origAssGjksLsssaI makes pure white black and leaves the rest;
// wacyAssGjksLsssaI makes every colour black.
Boolean AssGjksLsssaI(RGBColor* rgb, long* position);
Boolean origAssGjksLsssaI(RGBColor* rgb, long* position);
Boolean wacyAssGjksLsssaI(RGBColor* rgb, long* position);
