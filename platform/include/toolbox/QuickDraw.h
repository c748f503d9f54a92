#pragma once
// QuickDraw: bit maps and pixel maps, colour ports, the pen, patterns and the
// transfer modes, colours, rectangles, ovals, rounded rectangles, single
// pixels, CopyBits, CopyMask and ScrollRect. Regions are declared in
// toolbox/Regions.h; off-screen worlds, graphics devices, colour tables and
// colour search procedures in toolbox/QDOffscreen.h. Both come with this
// header.
//
// Pixels. A BitMap is 1 bit per pixel, most significant bit leftmost, a set
// bit black. A PixMap has 1, 8 or 32 bits per pixel; 1- and 8-bit pixels are
// indexes into the pixel map's colour table (index 0 white; the 8-bit default
// is the standard 256-colour table), 32-bit pixels are native-endian words
// 0x00RRGGBB (pixman's x8r8g8b8, SDL's XRGB8888). A PixMap's rowBytes has its
// high bit (0x8000) set, which tells it from a BitMap where routines take
// either; the byte count is rowBytes & 0x3FFF, so a 32-bit pixel map is at
// most 4095 pixels wide.
//
// Drawing. Every drawing call works on the current port (GetPort), in its
// local coordinates, and is clipped to the port's clip region, its visible
// region and its pixel map's bounds. A rectangle covers the columns left to
// right-1 and the rows top to bottom-1; an empty or inverted one draws
// nothing. Colours become pixels through the current device (GetGDevice):
// every colour is first shown to the device's search procedures, then matched
// exactly on 32 bits, to the nearest colour-table entry on 8 bits, and on 1
// bit pure white gives a clear bit and every other colour a set bit.
//
// Left out: polygons, arcs, pixel patterns, arithmetic transfer modes, 2-,
// 4- and 16-bit pixels, colorizing of colour sources by CopyBits, colour
// table animation. Text, pictures, icons and cursors have headers of their
// own.

#include "toolbox/Types.h"

// --- Basic records -------------------------------------------------------

// An 8 by 8 pattern: byte i is row i, most significant bit leftmost; a set
// bit is drawn in the foreground colour, a clear bit in the background.
struct Pattern {
  UInt8 pat[8];
};
using PatPtr = Pattern*;
using PatHandle = Pattern**;
using ConstPatternParam = const Pattern*;

struct BitMap {
  Ptr baseAddr;
  SInt16 rowBytes;
  Rect bounds;
};
using BitMapPtr = BitMap*;
using BitMapHandle = BitMap**;

struct ColorSpec {
  SInt16 value;
  RGBColor rgb;
};
using ColorSpecPtr = ColorSpec*;

// ctSize is the number of entries minus one; ctTable has ctSize + 1 entries
// (the block is allocated to that length).
struct ColorTable {
  SInt32 ctSeed;
  SInt16 ctFlags;
  SInt16 ctSize;
  ColorSpec ctTable[1];
};
using CTabPtr = ColorTable*;
using CTabHandle = ColorTable**;

struct PixMap {
  Ptr baseAddr;
  SInt16 rowBytes;  // 0x8000 | bytes per row
  Rect bounds;
  SInt16 pmVersion;
  SInt16 packType;
  SInt32 packSize;
  Fixed hRes;
  Fixed vRes;
  SInt16 pixelType;  // 0 indexed, 16 direct
  SInt16 pixelSize;  // 1, 8 or 32
  SInt16 cmpCount;
  SInt16 cmpSize;
  OSType pixelFormat;
  CTabHandle pmTable;  // for 1 and 8 bits; null on 32
  void* pmExt;
};
using PixMapPtr = PixMap*;
using PixMapHandle = PixMap**;

enum : SInt16 { RGBDirect = 16 };

// Font styles (the port's txFace).
using Style = UInt8;
using StyleParameter = short;
enum : Style {
  normal = 0,
  bold = 1,
  italic = 2,
  underline = 4,
  outline = 8,
  shadow = 16,
  condense = 32,
  extend = 64
};

// Transfer modes. Pen and fill calls take the pattern modes (a source mode
// given to PenMode is taken as its pattern mode); CopyBits, CopyMask and text
// take the source modes. ditherCopy copies like srcCopy.
enum : SInt16 {
  srcCopy = 0,
  srcOr = 1,
  srcXor = 2,
  srcBic = 3,
  notSrcCopy = 4,
  notSrcOr = 5,
  notSrcXor = 6,
  notSrcBic = 7,
  patCopy = 8,
  patOr = 9,
  patXor = 10,
  patBic = 11,
  notPatCopy = 12,
  notPatOr = 13,
  notPatXor = 14,
  notPatBic = 15,
  ditherCopy = 64
};

// The eight classic colours of ForeColor and BackColor.
enum : SInt32 {
  whiteColor = 30,
  blackColor = 33,
  yellowColor = 69,
  magentaColor = 137,
  redColor = 205,
  cyanColor = 273,
  greenColor = 341,
  blueColor = 409
};

struct PenState {
  Point pnLoc;
  Point pnSize;
  SInt16 pnMode;
  Pattern pnPat;
};

using QDErr = SInt16;
enum : OSErr { cDepthErr = -157 };

struct MacRegion;
using RgnPtr = MacRegion*;
using RgnHandle = MacRegion**;
struct GDevice;
using GDPtr = GDevice*;
using GDHandle = GDevice**;

// --- Drawing bottlenecks ---------------------------------------------------

// What a shape call asks of its drawing routine.
using GrafVerb = SInt16;
enum : GrafVerb {
  kQDGrafVerbFrame = 0,
  kQDGrafVerbPaint = 1,
  kQDGrafVerbErase = 2,
  kQDGrafVerbInvert = 3,
  kQDGrafVerbFill = 4
};

using QDTextProcPtr = void (*)(short byteCount, const void* textBuf, Point numer, Point denom);
using QDLineProcPtr = void (*)(Point newPt);
using QDRectProcPtr = void (*)(GrafVerb verb, const Rect* r);
using QDRRectProcPtr = void (*)(GrafVerb verb, const Rect* r, short ovalWidth, short ovalHeight);
using QDOvalProcPtr = void (*)(GrafVerb verb, const Rect* r);
using QDRgnProcPtr = void (*)(GrafVerb verb, RgnHandle rgn);
using QDBitsProcPtr = void (*)(const BitMap* srcBits, const Rect* srcRect, const Rect* dstRect,
                               short mode, RgnHandle maskRgn);

// A port's drawing routines. When a port has them (SetPortGrafProcs), each
// shape, line, region and CopyBits call into that port goes through the
// matching slot instead of the standard routine (a picture being recorded
// installs its own). A null slot uses the standard routine; the text slot is
// used by the text calls.
struct CQDProcs {
  QDTextProcPtr textProc;
  QDLineProcPtr lineProc;
  QDRectProcPtr rectProc;
  QDRRectProcPtr rRectProc;
  QDOvalProcPtr ovalProc;
  QDRgnProcPtr rgnProc;
  QDBitsProcPtr bitsProc;
};
using CQDProcsPtr = CQDProcs*;

// --- Ports -----------------------------------------------------------------

struct QDPortInternals;

// A colour graphics port. Fields are public for the other managers of the
// platform; applications use the accessors.
struct CGrafPort {
  PixMapHandle portPixMap;
  Rect portRect;
  RgnHandle visRgn;
  RgnHandle clipRgn;
  Pattern bkPat;
  RGBColor rgbFgColor;
  RGBColor rgbBkColor;
  Point pnLoc;
  Point pnSize;
  SInt16 pnMode;
  Pattern pnPat;
  Pattern fillPat;
  SInt16 pnVis;  // 0 visible, negative hidden
  SInt16 txFont;
  Style txFace;
  SInt16 txMode;
  SInt16 txSize;
  Fixed spExtra;
  SInt32 fgColor;  // classic colour last given to ForeColor
  SInt32 bkColor;
  Handle picSave;  // the picture being recorded, owned by the picture calls
  CQDProcsPtr grafProcs;
  Point portGlobalOrigin;      // global position of portRect's top-left corner
  QDPortInternals* internals;  // owned by QuickDraw
};
using GrafPort = CGrafPort;
using CGrafPtr = CGrafPort*;
using GrafPtr = CGrafPort*;

// The current port, or null before any port is made current.
void GetPort(GrafPtr* port);
// Makes `port` current (null allowed: drawing then does nothing).
void SetPort(GrafPtr port);
// Makes `inNewPort` current and stores the old current port in *outOldPort
// (if given). Returns whether the current port changed.
Boolean QDSwapPort(CGrafPtr inNewPort, CGrafPtr* outOldPort);

// The port's portRect into *rect (zeros for a null port); returns `rect`.
Rect* GetPortBounds(CGrafPtr port, Rect* rect);
// The port's pixel map as CopyBits takes it.
const BitMap* GetPortBitMapForCopyBits(CGrafPtr port);
// The port's pixel map; null for a null port.
PixMapHandle GetPortPixMap(CGrafPtr port);
// The pixel map's bounds into *bounds (zeros for null); returns `bounds`.
Rect* GetPixBounds(PixMapHandle pixMap, Rect* bounds);
// Bits per pixel of the pixel map; 0 for null.
short GetPixDepth(PixMapHandle pixMap);
// Copies the port's clip (visible) region into `rgn`; returns `rgn`.
RgnHandle GetPortClipRegion(CGrafPtr port, RgnHandle rgn);
RgnHandle GetPortVisibleRegion(CGrafPtr port, RgnHandle rgn);
// Copies `rgn` into the port's clip (visible) region.
void SetPortClipRegion(CGrafPtr port, RgnHandle rgn);
void SetPortVisibleRegion(CGrafPtr port, RgnHandle rgn);
// The current port's clip region: copied out, copied in, or set to a rect.
void GetClip(RgnHandle rgn);
// Copies `rgn` into the current port's clip region.
void SetClip(RgnHandle rgn);
// Sets the current port's clip region to the rectangle; null does nothing.
void ClipRect(const Rect* r);

// Moves the current port's local coordinates so that portRect's top-left
// corner becomes (h, v); the pixel map's bounds and the visible region move
// with it, the clip region does not. Nothing on screen moves.
void SetOrigin(short h, short v);
// Local <-> global coordinates of the current port.
void LocalToGlobal(Point* pt);
// Global to local coordinates of the current port (nothing without one).
void GlobalToLocal(Point* pt);

// The port's replacements of the standard drawing routines; null when it has
// none or for a null port.
CQDProcsPtr GetPortGrafProcs(CGrafPtr port);
// Installs `procs` (null: the standard routines) in the port; the caller
// keeps `procs` alive while the port uses it.
void SetPortGrafProcs(CGrafPtr port, CQDProcsPtr procs);
// Fills `procs` with null slots (the standard routines).
void SetStdCProcs(CQDProcs* procs);

// --- Pen -----------------------------------------------------------------
// The pen hangs below and to the right of its location. A line paints every
// pixel the pen rectangle covers as its top-left corner steps along the
// segment (Bresenham steps, both ends included); a pen of width or height 0,
// or a hidden pen, paints nothing but still moves.

void MoveTo(short h, short v);
// Moves the pen by (dh, dv) without drawing (16 bits, wrapping).
void Move(short dh, short dv);
// Draws a line from the pen to (h, v) and leaves the pen there.
void LineTo(short h, short v);
// Draws a line by (dh, dv) from the pen, as LineTo.
void Line(short dh, short dv);
// The pen's location in local coordinates; (0, 0) without a current port.
void GetPen(Point* pt);
// The pen's width and height; 0 in either makes lines and frames paint
// nothing.
void PenSize(short width, short height);
// The transfer mode of the pen (patCopy, patOr, ...).
void PenMode(short mode);
// The pen's pattern; null leaves it as it was.
void PenPat(const Pattern* pat);
// Pen to size 1 by 1, mode patCopy, pattern black (location unchanged).
void PenNormal();
// Hides the pen (counted): lines and frames then paint nothing.
void HidePen();
// Undoes one HidePen; the pen draws once every HidePen has had its ShowPen.
void ShowPen();
// The pen's location, size, mode and pattern, copied out (GetPenState) or
// back in (SetPenState); null does nothing.
void GetPenState(PenState* state);
void SetPenState(const PenState* state);

// --- Colours and patterns ----------------------------------------------

// The colour that drawing paints with, or the background colour; a null
// colour changes nothing.
void RGBForeColor(const RGBColor* color);
void RGBBackColor(const RGBColor* color);
// The current port's foreground or background colour; black or white
// without a current port.
void GetForeColor(RGBColor* color);
void GetBackColor(RGBColor* color);
// One of the eight classic colour constants; other values are ignored.
void ForeColor(long color);
void BackColor(long color);
// The background pattern (EraseRect and its kind use it); null leaves it.
void BackPat(const Pattern* pat);

// The standard patterns, copied into *pat; each returns pat.
Pattern* GetQDGlobalsBlack(Pattern* pat);
Pattern* GetQDGlobalsWhite(Pattern* pat);
Pattern* GetQDGlobalsGray(Pattern* pat);       // 0xAA, 0x55, ...
Pattern* GetQDGlobalsLightGray(Pattern* pat);  // 0x88, 0x22, ...
Pattern* GetQDGlobalsDarkGray(Pattern* pat);   // 0x77, 0xDD, ...
// The pattern resource `patID` ('PAT ', 8 bytes) along the resource chain;
// the same handle each time, owned by the Resource Manager. Null when absent
// or too short.
PatHandle GetPattern(short patID);
// Pattern `index` (from 1) of the pattern list 'PAT#' `patternListID` (a
// 16-bit count, then 8 bytes each) into *thePattern; left as it was when the
// list or the entry does not exist.
void GetIndPattern(Pattern* thePattern, short patternListID, short index);

// --- Rectangle and point arithmetic (16-bit, wrapping) --------------------

// Sets the rectangle's sides; null does nothing.
void SetRect(Rect* r, short left, short top, short right, short bottom);
// Moves the rectangle by (dh, dv); null does nothing.
void OffsetRect(Rect* r, short dh, short dv);
// Positive insets shrink, negative grow; a result narrower or lower than one
// pixel becomes (0, 0, 0, 0).
void InsetRect(Rect* r, short dh, short dv);
// The intersection; false and (0, 0, 0, 0) when it is empty.
Boolean SectRect(const Rect* a, const Rect* b, Rect* dst);
// The smallest rectangle holding both (empty inputs are not skipped).
void UnionRect(const Rect* a, const Rect* b, Rect* dst);
// Whether both are given and have the same sides.
Boolean EqualRect(const Rect* a, const Rect* b);
// True when the rectangle encloses no pixel (or is null).
Boolean EmptyRect(const Rect* r);
// Whether the pixel at `pt` lies in the rectangle (right and bottom sides
// excluded); false for null.
Boolean PtInRect(Point pt, const Rect* r);
// The smallest rectangle with both points as corners.
void Pt2Rect(Point a, Point b, Rect* dst);
// The angle of the point around the rectangle's centre, in degrees clockwise
// from 12 o'clock (0..359), scaled to the rectangle as the toolbox does.
void PtToAngle(const Rect* r, Point pt, short* angle);
// Sets the point's coordinates; null does nothing.
void SetPt(Point* pt, short h, short v);
// Adds `src` to *dst; null does nothing.
void AddPt(Point src, Point* dst);
// Subtracts `src` from *dst; null does nothing.
void SubPt(Point src, Point* dst);
// Whether both coordinates are equal.
Boolean EqualPt(Point a, Point b);

// --- Shapes ------------------------------------------------------------
// Paint: pen pattern and mode. Frame: the outline, pen size wide, inside the
// shape. Erase: background pattern in patCopy. Fill: the given pattern in
// patCopy. Invert: every pixel complemented (white <-> black).

void FrameRect(const Rect* r);
// Paints the rectangle with the pen's pattern and mode.
void PaintRect(const Rect* r);
// Fills the rectangle with the background pattern.
void EraseRect(const Rect* r);
// Complements every pixel of the rectangle.
void InvertRect(const Rect* r);
// Fills the rectangle with `pat`; a null pattern draws nothing.
void FillRect(const Rect* r, const Pattern* pat);

// An oval is the set of pixels whose centres lie inside the ellipse inscribed
// in the rectangle.
void FrameOval(const Rect* r);
// Paints the oval with the pen's pattern and mode.
void PaintOval(const Rect* r);
// Fills the oval with the background pattern.
void EraseOval(const Rect* r);
// Complements every pixel of the oval.
void InvertOval(const Rect* r);
// Fills the oval with `pat`; a null pattern draws nothing.
void FillOval(const Rect* r, const Pattern* pat);

// Rounded rectangles: corners are quarters of an ovalWidth by ovalHeight oval
// (each limited to the rectangle's size).
void FrameRoundRect(const Rect* r, short ovalWidth, short ovalHeight);
void PaintRoundRect(const Rect* r, short ovalWidth, short ovalHeight);
void EraseRoundRect(const Rect* r, short ovalWidth, short ovalHeight);
void InvertRoundRect(const Rect* r, short ovalWidth, short ovalHeight);
void FillRoundRect(const Rect* r, short ovalWidth, short ovalHeight, const Pattern* pat);

// The standard drawing routines behind the calls above (see CQDProcs).
void StdRect(GrafVerb verb, const Rect* r);
// The standard routine for ovals.
void StdOval(GrafVerb verb, const Rect* r);
// The standard routine for rounded rectangles.
void StdRRect(GrafVerb verb, const Rect* r, short ovalWidth, short ovalHeight);
void StdLine(Point newPt);  // from the pen's location to newPt; the pen does not move
// The standard routine for regions.
void StdRgn(GrafVerb verb, RgnHandle rgn);
// The standard routine for CopyBits into the current port, limited to
// `maskRgn` when given; nothing for a null map or rectangle.
void StdBits(const BitMap* srcBits, const Rect* srcRect, const Rect* dstRect, short mode,
             RgnHandle maskRgn);

// --- Pixels --------------------------------------------------------------

// The colour of the current port's pixel at (h, v); black outside its pixel
// map.
void GetCPixel(short h, short v, RGBColor* color);
// Sets the pixel at (h, v) to `color` through matching; clipped like drawing.
void SetCPixel(short h, short v, const RGBColor* color);

// --- Copying bits --------------------------------------------------------

// Copies srcRect of `srcBits` onto dstRect of `dstBits` (each a BitMap or a
// PixMap; a PixMap has rowBytes' high bit set), scaled nearest-neighbour,
// in source mode 0-7 (ditherCopy as srcCopy), only inside `maskRgn` (in
// destination coordinates) when given, and clipped to the destination's
// bounds and, when it is the current port's pixel map, to the port's clip and
// visible regions. A 1-bit source draws set bits in the foreground colour and
// clear bits in the background colour; a colour source counts a non-white
// pixel as set and srcCopy copies its colour. Each colour is matched through
// the current device. Overlapping source and destination are handled.
void CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect,
              const Rect* dstRect, short mode, RgnHandle maskRgn);
// CopyBits in srcCopy limited to the pixels whose bit is set in `maskBits`
// (a 1-bit image over maskRect, scaled like the source).
void CopyMask(const BitMap* srcBits, const BitMap* maskBits, const BitMap* dstBits,
              const Rect* srcRect, const Rect* maskRect, const Rect* dstRect);
// Moves the pixels inside r (limited to the clip and visible regions) by dh
// and dv, fills what is left uncovered with the background pattern, and puts
// that uncovered area into updateRgn (if given).
void ScrollRect(const Rect* r, short dh, short dv, RgnHandle updateRgn);

#include "toolbox/QDOffscreen.h"
#include "toolbox/Regions.h"
