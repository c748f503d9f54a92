// Length-prefixed strings: copying, appending, conversion to and from C
// strings and decimal numbers.
#include <algorithm>
#include <cassert>
#include <cstring>

#include "toolbox/Text.h"

void CopyPascalStringToC(ConstStr255Param src, char* dst) {
  assert(dst && "a C string needs a buffer");
  size_t length = src ? src[0] : 0;
  // memmove: the conversion may run in place, one byte to the left.
  if (length) std::memmove(dst, src + 1, length);
  dst[length] = '\0';
}

void CopyCStringToPascal(const char* src, Str255 dst) {
  assert(dst && "a length-prefixed string needs a buffer");
  size_t length = src ? strnlen(src, 255) : 0;
  // memmove: the conversion may run in place, one byte to the right.
  if (length) std::memmove(dst + 1, src, length);
  dst[0] = UInt8(length);
}

void c2pstrcpy(Str255 dst, const char* src) {
  CopyCStringToPascal(src, dst);
}

void p2cstrcpy(char* dst, ConstStr255Param src) {
  CopyPascalStringToC(src, dst);
}

void PStrCopy(StringPtr dst, ConstStr255Param src) {
  assert(dst && "a length-prefixed string needs a buffer");
  if (!src) {
    dst[0] = 0;
  } else if (dst != src) {
    std::memmove(dst, src, size_t(src[0]) + 1);
  }
}

void PStrAppend(StringPtr dst, ConstStr255Param src) {
  assert(dst && "a length-prefixed string needs a buffer");
  if (!src) return;
  size_t length = dst[0];
  size_t added = std::min<size_t>(src[0], 255 - length);
  // src may be dst itself; its length byte is read above before it changes.
  std::memmove(dst + 1 + length, src + 1, added);
  dst[0] = UInt8(length + added);
}

void PStrFromView(std::string_view text, Str255 dst) {
  assert(dst && "a length-prefixed string needs a buffer");
  size_t length = std::min<size_t>(text.size(), 255);
  if (length) std::memmove(dst + 1, text.data(), length);
  dst[0] = UInt8(length);
}

void NumToString(long theNum, Str255 theString) {
  assert(theString && "NumToString needs a buffer");
  // The magnitude in unsigned arithmetic, so the most negative value works.
  unsigned long magnitude = theNum < 0 ? 0UL - (unsigned long)theNum : (unsigned long)theNum;
  char digits[24];
  int count = 0;
  do {
    digits[count++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  size_t length = 0;
  if (theNum < 0) theString[++length] = '-';
  while (count) theString[++length] = UInt8(digits[--count]);
  theString[0] = UInt8(length);
}

void StringToNum(ConstStr255Param theString, long* theNum) {
  assert(theNum && "StringToNum needs a result");
  size_t length = theString ? theString[0] : 0;
  size_t pos = 1;
  bool negative = false;
  if (length && (theString[1] == '-' || theString[1] == '+')) {
    negative = theString[1] == '-';
    ++pos;
  }
  UInt32 value = 0;
  for (; pos <= length; ++pos) value = value * 10 + (theString[pos] & 0x0F);
  if (negative) value = 0U - value;
  *theNum = long(SInt32(value));
}
