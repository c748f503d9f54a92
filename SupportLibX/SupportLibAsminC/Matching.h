#pragma once
// Small self-contained matching and token routines: the four-field criteria
// match the record files find entries by, length-prefixed string equality,
// decimal places of a token, lowering case, a bounded random choice and the
// current font's line height. None of them keeps state.

#include "toolbox/Types.h"

// The 16-byte key of the record files: a type code and three criteria. The
// value kGRAWildcard ("****") in any field matches any value in the same field
// of the other key.
struct GRACompare {
  OSType unitType;
  UInt32 compare1;
  UInt32 compare2;
  UInt32 compare3;
};
static_assert(sizeof(GRACompare) == 16, "GRACompare is four 32-bit fields");

constexpr UInt32 kGRAWildcard = 0x2A2A2A2A;  // "****"

// True when every field of the two keys is equal or holds the wildcard on
// either side. Symmetric.
Boolean CompareCriteria(const GRACompare* theCriteriaA, const GRACompare* theCriteriaB);

// True when the length-prefixed strings have the same length and bytes
// (exact, no case folding).
Boolean QuickMatch(ConstStr255Param a, ConstStr255Param b);

// Splits `token` into its decimal places, each kept at its place value
// (1234 gives 4, 30, 200, 1000, 0), by truncating division.
void SplitToken(SInt16 token, UInt16* tokenOnes, UInt16* tokenTens, UInt16* tokenHunds,
                UInt16* tokenThous, UInt16* tokenTThous);

// Raises every byte in 0x41..0x5F by 0x20, in place; the first byte keeps its
// case when UCFirst is true. The length byte is left alone.
void LCString(StringPtr theString, Boolean UCFirst);

// One Random value times `max`, shifted right by 16 with its sign kept: a
// value between -max/2 and max/2.
SInt16 Choose(SInt16 max);

// Ascent + descent + leading of the current port's font.
SInt16 GetLineHeight();
