#pragma once
// Pixel patterns: 8 by 8 patterns of full colour, made blank or read from
// 'ppat' resources.
//
// A 'ppat' resource (big-endian) starts with the pattern record: patType
// (2; 1 for full colour), patMap (4, the offset of the pixel map), patData
// (4, the offset of the pixels), patXData (4), patXValid (2), patXMap (4)
// and the one-bit pattern (8). The pixel map at patMap is the 50-byte PixMap
// record (rowBytes at +4 without its flag bit, bounds at +6, pixelSize at
// +32, pmTable at +42, the offset of the colour table); the pixels at
// patData are rowBytes a row, 8 rows; the colour table holds ctSeed (4),
// ctFlags (2), ctSize (2, entries less one) and per entry a value and red,
// green, blue (2 each). Patterns of 1, 2, 4 and 8 bits per pixel are read.
//
// Not covered: drawing with pixel patterns (PenPixPat, FillCRect and their
// kin); the pattern's one-bit form serves one-bit drawing.

#include <cstddef>

#include "toolbox/QuickDraw.h"

struct PixPat {
  SInt16 patType;         // 0: only the one-bit pattern; 1: full colour
  Pattern pat1Data;       // the one-bit form
  RGBColor pixels[8][8];  // row by row; all white in a new pattern
};
using PixPatPtr = PixPat*;
using PixPatHandle = PixPat**;

// A new blank pixel pattern (type 0, one-bit form all clear, pixels white),
// or null when memory is short.
PixPatHandle NewPixPat();
// Frees it; null does nothing.
void DisposePixPat(PixPatHandle pp);
// A new pixel pattern read from 'ppat' `patID`; null when there is none or
// it is malformed.
PixPatHandle GetPixPat(short patID);

// --- Platform extension -------------------------------------------------
// Reads a 'ppat' held in `size` bytes into *pattern; false (the pattern
// untouched) when the bytes do not hold a whole, sound pattern.
bool QDDecodePixPat(const UInt8* bytes, size_t size, PixPat* pattern);
