/*
 * Small helpers that keep no state of their own. They cover a wildcard-aware match of four-field
 * keys, exact equality of length-prefixed strings, splitting a token into decimal places, lowering
 * case in place, a scaled random pick and the current font's line height. Each reads only its
 * arguments, except Choose, which draws from Random, and GetLineHeight, which reads the current
 * port's font.
 */
#include "SupportLibAsminC/Matching.h"

#include "toolbox/QDText.h"
#include "toolbox/Time.h"

namespace {

bool FieldMatches(UInt32 a, UInt32 b) {
  return a == b || a == kGRAWildcard || b == kGRAWildcard;
}

}  // namespace

Boolean CompareCriteria(const GRACompare* theCriteriaA, const GRACompare* theCriteriaB) {
  // && stops at the first field that fails, so later fields are not read then.
  return FieldMatches(theCriteriaA->unitType, theCriteriaB->unitType) &&
         FieldMatches(theCriteriaA->compare1, theCriteriaB->compare1) &&
         FieldMatches(theCriteriaA->compare2, theCriteriaB->compare2) &&
         FieldMatches(theCriteriaA->compare3, theCriteriaB->compare3);
}

Boolean QuickMatch(ConstStr255Param a, ConstStr255Param b) {
  // The length bytes are compared first, so the loop never runs past the shorter string.
  if (a[0] != b[0]) return false;
  for (int i = 1; i <= a[0]; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

void SplitToken(SInt16 token, UInt16* tokenOnes, UInt16* tokenTens, UInt16* tokenHunds,
                UInt16* tokenThous, UInt16* tokenTThous) {
  const int t = token;
  // Each place is the remainder at the next power of ten less the lower places. For 1234: 34-4=30,
  // 234-34=200, 1234-234=1000, and 1234-1234 leaves 0 ten-thousands.
  const int ones = t - (t / 10) * 10;
  const int tens = (t - (t / 100) * 100) - ones;
  const int hunds = (t - (t / 1000) * 1000) - (ones + tens);
  const int thous = (t - (t / 10000) * 10000) - (ones + tens + hunds);
  const int tthous = t - (ones + tens + hunds + thous);
  *tokenOnes = UInt16(ones);
  *tokenTens = UInt16(tens);
  *tokenHunds = UInt16(hunds);
  *tokenThous = UInt16(thous);
  *tokenTThous = UInt16(tthous);
}

void LCString(StringPtr theString, Boolean UCFirst) {
  for (int i = 1; i <= theString[0]; ++i) {
    // Position 1 is the first character, not the length byte; an empty string ends the loop at
    // once.
    if (i == 1 && UCFirst) continue;
    if (theString[i] >= 0x41 && theString[i] <= 0x5F) theString[i] += 0x20;
  }
}

SInt16 Choose(SInt16 max) {
  // Example: Random giving 16384 with max 100 makes 1638400, and 1638400 >> 16 = 25.
  const SInt32 product = SInt32(Random()) * SInt32(max);
  // An arithmetic shift: the floor of the product over 65536.
  return SInt16(product >> 16);
}

SInt16 GetLineHeight() {
  FontInfo info{};
  GetFontInfo(&info);
  return SInt16(info.ascent + info.descent + info.leading);
}
