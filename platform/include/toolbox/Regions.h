#pragma once
// Regions: exact sets of pixels on the 16-bit coordinate plane, their algebra,
// drawing, and making them from bit maps or from framed shapes.
//
// A RgnHandle is a memory handle (it may be locked) whose block starts with
// rgnSize and rgnBBox, kept up to date by every call; what follows belongs to
// QuickDraw. Results are limited to the plane -32768..32767. Calls given a
// null region do nothing (queries answer false or empty).
//
// Left out: the original packed region format (no caller reads past
// rgnBBox); OpenRgn records only framed rectangles, ovals, rounded rectangles
// and regions, not lines.

#include "toolbox/QuickDraw.h"

struct MacRegion {
  UInt16 rgnSize;  // 10 for a rectangle or the empty region, more otherwise
  Rect rgnBBox;    // (0, 0, 0, 0) when empty
};

// A new empty region, or null when memory is short.
RgnHandle NewRgn();
// Frees the region; null does nothing.
void DisposeRgn(RgnHandle rgn);
// Makes `dst` the same set of pixels as `src`; nothing when either is null.
void CopyRgn(RgnHandle src, RgnHandle dst);
// Makes the region empty; null does nothing.
void SetEmptyRgn(RgnHandle rgn);
// The rectangle's pixels; an empty rectangle gives the empty region.
void SetRectRgn(RgnHandle rgn, short left, short top, short right, short bottom);
void RectRgn(RgnHandle rgn, const Rect* r);
// Moves the region by (dh, dv).
void OffsetRgn(RgnHandle rgn, short dh, short dv);
// Positive dh/dv shrink the region by that many pixels from every edge,
// negative ones grow it.
void InsetRgn(RgnHandle rgn, short dh, short dv);
// Sets `dst` to the pixels in both `a` and `b` (dst may be either); nothing
// when any of the three is null.
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
// Sets `dst` to the pixels in `a` or `b`, as SectRgn.
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst);  // a less b
// Sets `dst` to the pixels in exactly one of `a` and `b`, as SectRgn.
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
// Whether the pixel at `pt` is in the region; false for null.
Boolean PtInRgn(Point pt, RgnHandle rgn);
// True when the rectangle shares at least one pixel with the region.
Boolean RectInRgn(const Rect* r, RgnHandle rgn);
// Whether both hold the same pixels; false when either is null.
Boolean EqualRgn(RgnHandle a, RgnHandle b);
// True when the region holds no pixel (or is null).
Boolean EmptyRgn(RgnHandle rgn);
// The region's bounding box into *bounds (zeros for null); returns `bounds`.
Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds);
// Whether the region is one non-empty rectangle.
Boolean IsRegionRectangular(RgnHandle rgn);

// Drawing in the current port, as the rectangle calls do.
void PaintRgn(RgnHandle rgn);
// Fills the region with the background pattern.
void EraseRgn(RgnHandle rgn);
// Complements every pixel of the region.
void InvertRgn(RgnHandle rgn);
// Fills the region with `pat`; a null pattern draws nothing.
void FillRgn(RgnHandle rgn, const Pattern* pat);
void FrameRgn(RgnHandle rgn);  // the inner edge, pen size wide

// Between OpenRgn and CloseRgn, frame calls on the current port add their
// outlines to a region being built (each shape toggles the pixels it
// encloses) and draw nothing. CloseRgn puts the result into dstRgn.
void OpenRgn();
// Ends the region begun by OpenRgn and puts it into dstRgn (a null dstRgn
// drops it); nothing when no region is open.
void CloseRgn(RgnHandle dstRgn);

// Sets `region` to the set bits of a 1-bit BitMap, in its bounds'
// coordinates. A PixMap (rowBytes high bit set) may be passed too: its
// non-white pixels count. Returns noErr, or paramErr for a null argument.
OSErr BitMapToRegion(RgnHandle region, const BitMap* bMap);
