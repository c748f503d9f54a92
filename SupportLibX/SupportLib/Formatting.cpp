/*
 * Draws numbers, hexadecimal digits and strings at the current pen, mostly by filling a Str255 and
 * calling DrawString. The positioned variants compute a left edge with CentredLeft or a
 * right-to-left walk before drawing. Other routines copy length-prefixed strings between buffers
 * and handles while preserving each handle's lock state. Edit-text helpers read a control's text
 * or selection through GetControlData and decide whether a key may be accepted.
 */
#include "SupportLib/Formatting.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolbox/Memory.h"
#include "toolbox/Resources.h"
#include "toolbox/Text.h"
#include "toolbox/Time.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// Index order matters: CheckSpecial returns the position, and callers treat positions above 1 as
// keys that never add text.
constexpr UInt8 kSpecialKeys[] = {0x20, 0x0D, 0x09, 0x08, 0x1C, 0x1D, 0x1F, 0x1E, 0x1B};
constexpr SInt16 kMonthNames = 23411;
constexpr ControlPartCode kEditTextPart = 5;

// "$" and the low `digits` hexadecimal digits of num.
void WriteHex(UInt32 num, int digits) {
  Str255 text;
  // Length is the digit count plus one for '$'. For example, WriteHex(0x1A2B, 4) shifts by 12, 8,
  // 4 and 0 to give "$1A2B".
  text[0] = static_cast<UInt8>(digits + 1);
  text[1] = '$';
  for (int i = 0; i < digits; ++i)
    text[2 + i] = static_cast<UInt8>(kHexDigits[(num >> (4 * (digits - 1 - i))) & 0xF]);
  DrawString(text);
}

void DrawInFace(ConstStr255Param thestring, StyleParameter face) {
  TextFace(face);
  DrawString(thestring);
  // The face is reset to plain, not to the face in effect before the call.
  TextFace(normal);
}

// The h at which a string of `width` starts when centred across theRect.
short CentredLeft(const Rect* theRect, short width) {
  return static_cast<short>(theRect->left + ((theRect->right - theRect->left) / 2 - width / 2));
}

}  // namespace

void WriteNum(SInt16 thenum) {
  WriteNumL(thenum);
}

void WriteNumL(SInt32 thenum) {
  Str255 text;
  NumToString(thenum, text);
  DrawString(text);
}

void WriteHexByte(UInt8 num) {
  WriteHex(num, 2);
}
void WriteHexWord(UInt16 num) {
  WriteHex(num, 4);
}
void WriteHexLong(UInt32 num) {
  WriteHex(num, 8);
}

void WriteHexByteStream(UInt32 length, const void* stream) {
  if (!stream) return;
  const UInt8* bytes = static_cast<const UInt8*>(stream);
  for (UInt32 i = 0; i < length; ++i) WriteHexByte(bytes[i]);
}

void DrawIndString(SInt16 resID, SInt16 index) {
  Str255 text;
  GetIndString(text, resID, index);
  DrawString(text);
}

void DrawBoldString(ConstStr255Param thestring) {
  DrawInFace(thestring, bold);
}
void DrawItalString(ConstStr255Param thestring) {
  DrawInFace(thestring, italic);
}

void DrawCFString(CFStringRef theS) {
  if (!theS) return;
  Str255 text;
  // The buffer size is 256, so a fitting string converts in one call.
  if (!CFStringGetPascalString(theS, text, sizeof text, kCFStringEncodingMacRoman)) {
    // Too long or not all representable: the first 255 characters, '?' for
    // those without a Mac OS Roman form.
    const CFIndex length = std::min<CFIndex>(CFStringGetLength(theS), 255);
    text[0] = 0;
    for (CFIndex i = 0; i < length; ++i) {
      UInt8 byte = '?';
      UniChar unit = CFStringGetCharacterAtIndex(theS, i);
      // A lone surrogate unit is never converted and keeps '?'.
      if (unit < 0xD800 || unit > 0xDFFF) UnicodeToMacRoman(unit, byte);
      // A high surrogate skips its partner, so the pair becomes one '?' but uses two of the 255
      // units.
      if (unit >= 0xD800 && unit <= 0xDBFF) ++i;  // a pair stands for one character
      text[++text[0]] = byte;
    }
  }
  DrawString(text);
}

void DrawDate() {
  unsigned long now = 0;
  GetDateTime(&now);
  DateTimeRec date{};
  SecondsToDate(now, &date);
  // SecondsToDate's month (1..12) serves directly as the string-list index.
  DrawIndString(kMonthNames, date.month);
  DrawChar(' ');
  WriteNum(date.day);
  DrawChar(',');
  DrawChar(' ');
  WriteNum(date.year);
}

void CtrDraw(ConstStr255Param thestring, SInt16 vert, SInt16 thewide) {
  // Centring is measured from 0 rather than from the port's left edge.
  MoveTo(static_cast<short>(thewide / 2 - StringWidth(thestring) / 2), vert);
  DrawString(thestring);
}

void CtrDraw2(ConstStr255Param thestring, const Rect* theRect) {
  MoveTo(CentredLeft(theRect, StringWidth(thestring)), theRect->bottom);
  DrawString(thestring);
}

void StringInBoxNoV(ConstStr255Param thestring, const Rect* theRect) {
  Point pen;
  GetPen(&pen);
  MoveTo(CentredLeft(theRect, StringWidth(thestring)), pen.v);
  DrawString(thestring);
}

void NumInBox(SInt32 thenum, const Rect* theBox) {
  TextFace(bold);
  Str255 text;
  NumToString(thenum, text);
  CtrDraw2(text, theBox);
  TextFace(normal);
}

void NumInBoxRightJust(SInt32 thenum, const Rect* theBox) {
  Str255 text;
  NumToString(thenum, text);
  short h = theBox->right;
  // Starts with the last character and steps h left by each character's width. For "-42", '2' ends
  // at right, then '4' is drawn before it, then '-'.
  for (int i = text[0]; i >= 1; --i) {
    h = static_cast<short>(h - CharWidth(text[i]));
    MoveTo(h, theBox->bottom);
    DrawChar(text[i]);
  }
}

void AppendString(ConstStr255Param appendIt, StringPtr target) {
  if (!appendIt || !target) return;
  // Only what fits is copied: a target of length 250 takes 5 of a 10-character appendIt and ends
  // at 255.
  const int count = std::min(int(appendIt[0]), 255 - int(target[0]));
  std::memmove(target + 1 + target[0], appendIt + 1, static_cast<size_t>(count));
  target[0] = static_cast<UInt8>(target[0] + count);
}

void CopyString(ConstStr255Param source, StringPtr target) {
  if (!source || !target) return;
  // memmove keeps an overlapping or identical source and target correct.
  std::memmove(target, source, source[0] + 1u);
}

Handle StringToHandle(ConstStr255Param theString) {
  // A null string gives a zero-length handle.
  const Size length = theString ? theString[0] : 0;
  Handle h = NewHandle(length);
  if (!h) return nullptr;
  if (length) std::memcpy(*h, theString + 1, static_cast<size_t>(length));
  // The handle is returned locked, and the caller must unlock or dispose of it.
  HLock(h);
  return h;
}

void HandleToString(Handle theHandle, StringPtr theString) {
  if (!theString) return;
  theString[0] = 0;
  if (!theHandle) return;
  // The lock holds the block in place during the copy, and HSetState then restores the handle's
  // earlier state.
  const SInt8 state = HGetState(theHandle);
  HLock(theHandle);
  theString[0] = static_cast<UInt8>(std::min<Size>(GetHandleSize(theHandle), 255));
  std::memcpy(theString + 1, *theHandle, theString[0]);
  HSetState(theHandle, state);
}

SInt32 HandleToNumber(Handle theHandle) {
  Str255 text;
  HandleToString(theHandle, text);
  long value = 0;
  // StringToNum's result is cut to 32 bits.
  StringToNum(text, &value);
  return static_cast<SInt32>(value);
}

UInt32 TextEditNumValUnsigned32(ControlRef theControl) {
  Size size = 0;
  if (GetControlDataSize(theControl, kEditTextPart, kControlEditTextTextTag, &size) != noErr ||
      size < 0)
    return 0;
  // One extra zeroed byte leaves room for a terminator even when the control fills size bytes.
  std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
  Size actual = 0;
  if (GetControlData(theControl, kEditTextPart, kControlEditTextTextTag, size, text.data(),
                     &actual) != noErr)
    return 0;
  // Clamping keeps the terminator's index inside the buffer whatever actual reports.
  text[static_cast<size_t>(std::clamp<Size>(actual, 0, size))] = '\0';
  return static_cast<UInt32>(std::strtoul(text.data(), nullptr, 0));
}

SInt16 CheckSpecial(char theKey) {
  for (SInt16 i = 0; i < SInt16(sizeof kSpecialKeys); ++i)
    if (kSpecialKeys[i] == static_cast<UInt8>(theKey)) return i;
  // An unlisted key also returns 0, the same as space.
  return 0;
}

Boolean FitInTE(TEHandle theTE, char theChar, SInt16 limit) {
  // Only positions 2 and up pass here, so space and return are checked against the length like
  // ordinary characters.
  if (CheckSpecial(theChar) > 1) return true;
  if (!theTE) return false;
  const TERec& te = **theTE;
  // With a selection, the typed key replaces it rather than growing the text.
  if (te.selStart != te.selEnd) return true;
  return te.teLength < limit;
}

Boolean FitInEditText(ControlRef theC, char theChar, UInt32 limit) {
  if (CheckSpecial(theChar) > 1) return true;
  ControlEditTextSelectionRec selection{};
  Size actual = 0;
  // If the selection cannot be read, the length test alone decides.
  if (GetControlData(theC, kEditTextPart, kControlEditTextSelectionTag, sizeof selection,
                     &selection, &actual) == noErr &&
      selection.selStart != selection.selEnd)
    return true;
  Size size = 0;
  if (GetControlDataSize(theC, kEditTextPart, kControlEditTextTextTag, &size) != noErr)
    return false;
  return static_cast<UInt32>(size) < limit;
}
