#pragma once
// Off-screen graphics worlds, graphics devices, colour tables, colour
// matching and colour search procedures, and the calls the window and host
// layers use to make ports over window pixels and to describe the screens.
//
// Off-screen worlds have 1, 8 or 32 bits per pixel and start with every pixel
// white. Each has its own device, which becomes the current device when the
// world is made current with SetGWorld; its pixels never move, so
// LockPixels/UnlockPixels only answer. UpdateGWorld keeps the same GWorldPtr.
//
// Devices: the device list holds the screens, the first being the main screen
// (32 bits; headless default one screen 0,0,768,1024). Colour matching and the
// search procedures are those of the current device (GetGDevice).
//
// Left out: pixel purging, device drivers, inverse tables, colour
// protection and reservation, 2-, 4- and 16-bit depths (cDepthErr).

#include "toolbox/QuickDraw.h"

// --- Colour search procedures ----------------------------------------------

// Sees a colour about to be matched. Returns true after setting *position to
// the pixel value itself (a table index on 1 and 8 bits, a 0x00RRGGBB word on
// 32), or false to let matching go on with *rgb as the procedure left it.
using ColorSearchProcPtr = Boolean (*)(RGBColor* rgb, long* position);
using ColorSearchUPP = ColorSearchProcPtr;

// A procedure is its own UPP on this system: New gives it back, Dispose does
// nothing.
ColorSearchUPP NewColorSearchUPP(ColorSearchProcPtr proc);
void DisposeColorSearchUPP(ColorSearchUPP upp);
// Calls the procedure; false for null.
Boolean InvokeColorSearchUPP(RGBColor* rgb, long* position, ColorSearchUPP upp);
// Installs a search procedure on the current device, in front of those
// already there (the newest runs first).
void AddSearch(ColorSearchUPP searchProc);
// Removes the procedure from the current device; nothing if it is not there.
void DelSearch(ColorSearchUPP searchProc);

// --- Devices ---------------------------------------------------------------

struct SProcRec {
  SProcRec* nxtSrch;
  ColorSearchUPP srchProc;
};
using SProcPtr = SProcRec*;

struct GDevice {
  SInt16 gdRefNum;
  SInt16 gdID;
  SInt16 gdType;  // clutType 0, directType 2
  SProcPtr gdSearchProc;
  SInt16 gdFlags;  // attribute bits, see TestDeviceAttribute
  PixMapHandle gdPMap;
  SInt32 gdRefCon;
  GDHandle gdNextGD;
  Rect gdRect;  // global coordinates
  SInt32 gdMode;
};

// Device attribute bits.
enum : SInt16 {
  gdDevType = 0,
  ramInit = 10,
  mainScreen = 11,
  allInit = 12,
  screenDevice = 13,
  noDriver = 14,
  screenActive = 15
};
enum : SInt16 { clutType = 0, fixedType = 1, directType = 2 };

// The current device; the main device until another is set.
GDHandle GetGDevice();
// Makes `gdh` the current device (null: the main device).
void SetGDevice(GDHandle gdh);
// The main screen's device; null when there are no screens.
GDHandle GetMainDevice();
// The first device of the list, which is the main device.
GDHandle GetDeviceList();
// The next screen device, or null after the last.
GDHandle GetNextDevice(GDHandle curDevice);
// Whether attribute bit `attribute` (0-15) of the device's flags is set; false
// for null or a bit out of range.
Boolean TestDeviceAttribute(GDHandle gdh, short attribute);
// The deepest screen intersecting globalRect (the first among equals), or
// null when none does.
GDHandle GetMaxDevice(const Rect* globalRect);

// --- Colour tables and matching ------------------------------------------

// The standard table for ctID 1 (white, black) or 8 (the 256-colour table:
// index 0 white, the 6x6x6 cube, ramps of red, green, blue and grey, 255
// black); null for other ids or when memory is short. Dispose with
// DisposeCTable.
CTabHandle GetCTable(short ctID);
void DisposeCTable(CTabHandle cTable);
// The pixel value `rgb` gets on the current device (search procedures
// included).
long Color2Index(const RGBColor* rgb);
// The colour of a pixel value on the current device.
void Index2Color(long index, RGBColor* rgb);

// --- Off-screen worlds -------------------------------------------------------

using GWorldPtr = CGrafPtr;
using GWorldFlags = UInt32;
enum : GWorldFlags {
  pixPurge = 1u << 0,
  noNewDevice = 1u << 1,
  useTempMem = 1u << 2,
  keepLocal = 1u << 3,
  pixelsPurgeable = 1u << 6,
  pixelsLocked = 1u << 7,
  mapPix = 1u << 16,
  newDepth = 1u << 17,
  alignPix = 1u << 18,
  newRowBytes = 1u << 19,
  reallocPix = 1u << 20,
  clipPix = 1u << 28,
  stretchPix = 1u << 29,
  ditherPix = 1u << 30,
  gwFlagErr = 1u << 31
};

// Makes an off-screen world whose portRect and pixel bounds are *boundsRect,
// at pixelDepth 1, 8 or 32 (0: the main device's depth), with a copy of
// cTable or the standard table for 1 and 8 bits, every pixel white. Returns
// noErr, paramErr (null argument or empty bounds), cDepthErr or memFullErr;
// *offscreenGWorld is null on failure.
QDErr NewGWorld(GWorldPtr* offscreenGWorld, short pixelDepth, const Rect* boundsRect,
                CTabHandle cTable, GDHandle aGDevice, GWorldFlags flags);
// Changes the world's depth (0 keeps it) and bounds. With clipPix the old
// image is carried over pixel for pixel where old and new bounds overlap, with
// stretchPix it is scaled onto the new bounds; otherwise the new pixels are
// white. Carrying over converts each colour: to 1 bit, pure white gives a clear
// bit and every other colour a set bit; to 8 bits, the nearest table entry
// (search procedures are not consulted). Returns the flags describing what
// changed (reallocPix, newDepth), or gwFlagErr with the world unchanged.
GWorldFlags UpdateGWorld(GWorldPtr* offscreenGWorld, short pixelDepth, const Rect* boundsRect,
                         CTabHandle cTable, GDHandle aGDevice, GWorldFlags flags);
// Disposes of the world; if it or its device was current, the current port
// becomes null and the current device the main device.
void DisposeGWorld(GWorldPtr offscreenGWorld);
// The current port and device; either output may be null.
void GetGWorld(CGrafPtr* port, GDHandle* gdh);
// Makes `port` current; with an off-screen world its own device becomes
// current, otherwise `gdh` when not null.
void SetGWorld(CGrafPtr port, GDHandle gdh);
// The world's own device; null for anything but an off-screen world.
GDHandle GetGWorldDevice(GWorldPtr offscreenGWorld);
// The world's pixel map; null for null.
PixMapHandle GetGWorldPixMap(GWorldPtr offscreenGWorld);
Boolean LockPixels(PixMapHandle pm);  // always true for a pixel map
// Pixels never move here: unlocking does nothing.
void UnlockPixels(PixMapHandle pm);
// pixelsLocked for a pixel map, 0 for null; setting the state does nothing.
GWorldFlags GetPixelsState(PixMapHandle pm);
void SetPixelsState(PixMapHandle pm, GWorldFlags state);
// The pixel map's first pixel and its bytes per row; null and 0 for null.
Ptr GetPixBaseAddr(PixMapHandle pm);
long GetPixRowBytes(PixMapHandle pm);  // without the flag bits

// --- For the window and host layers ----------------------------------------

// Sets the screens (global rectangles, the first the main screen, all 32
// bits). Devices already handed out stay valid; a count below 1 is ignored.
void QDSetScreens(const Rect* screenRects, short count);
// A 32-bit port over width x height white pixels, portRect (0, 0, height,
// width), visible region = portRect, clip wide open, on the main device;
// null when the size is empty, too wide or memory is short.
CGrafPtr QDNewWindowPort(short width, short height);
// Gives the port new white pixels of the new size (nothing is kept); portRect
// and visible region follow, the clip region does not. Returns noErr,
// paramErr or memFullErr (the port unchanged).
OSErr QDResizeWindowPort(CGrafPtr port, short width, short height);
void QDDisposeWindowPort(CGrafPtr port);
