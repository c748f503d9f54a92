#pragma once
// Numbers, hexadecimal and strings drawn at the pen of the current port (in
// its font, size and colour; the pen ends where the last character ended),
// length-prefixed strings moved to and from handles, and the key tests that
// keep a text field within a length. Nothing here keeps state.
//
// Length-prefixed strings never grow past 255 characters: what would go
// further is cut off.

#include "toolbox/Controls.h"
#include "toolbox/CoreFoundation.h"
#include "toolbox/QDText.h"
#include "toolbox/TextEdit.h"

// --- Drawing at the pen ---------------------------------------------------------

// The number in decimal (NumToString: a minus sign, no grouping).
void WriteNum(SInt16 thenum);
// The same for a 32-bit number.
void WriteNumL(SInt32 thenum);
// "$" and 2, 4 or 8 capital hexadecimal digits: '$0A', '$00FF', '$12345678'.
void WriteHexByte(UInt8 num);
void WriteHexWord(UInt16 num);
void WriteHexLong(UInt32 num);
// Each byte as WriteHexByte draws it, without separators; nothing for 0.
void WriteHexByteStream(UInt32 length, const void* stream);
// String `index` of the string list 'STR#' `resID` (nothing when absent).
void DrawIndString(SInt16 resID, SInt16 index);
// The string in bold (italic), the face then set to plain.
void DrawBoldString(ConstStr255Param thestring);
void DrawItalString(ConstStr255Param thestring);
// The string in Mac OS Roman. One that is longer than 255 bytes or holds
// characters without a Mac OS Roman form draws its first 255 characters,
// '?' for each character without a form. Null draws nothing.
void DrawCFString(CFStringRef theS);
// Today as month name (string list 23411), day and year: 'March 5, 2026'.
void DrawDate();

// --- Positioned drawing (halvings truncate toward zero) -------------------------

// Centred in 0..thewide on the baseline vert.
void CtrDraw(ConstStr255Param thestring, SInt16 vert, SInt16 thewide);
// Centred across theRect on its bottom edge as the baseline.
void CtrDraw2(ConstStr255Param thestring, const Rect* theRect);
// Centred across theRect at the pen's current height.
void StringInBoxNoV(ConstStr255Param thestring, const Rect* theRect);
// The number in bold as CtrDraw2 draws, then the face set to plain.
void NumInBox(SInt32 thenum, const Rect* theBox);
// The number ending flush with theBox's right edge on its bottom edge,
// drawn a character at a time from the last; the face is not changed.
void NumInBoxRightJust(SInt32 thenum, const Rect* theBox);

// --- Strings and handles -----------------------------------------------------------

// Appends appendIt's characters to target (cut at 255 characters).
void AppendString(ConstStr255Param appendIt, StringPtr target);
// Copies source whole (length byte and characters) into target.
void CopyString(ConstStr255Param source, StringPtr target);
// A new locked handle of the string's characters (no length byte), the
// caller's; null when memory is refused.
Handle StringToHandle(ConstStr255Param theString);
// The handle's first bytes, at most 255, as a length-prefixed string; the
// handle's lock state is put back. A null handle gives the empty string.
void HandleToString(Handle theHandle, StringPtr theString);
// The handle's text (its first 255 bytes) read as a decimal number with
// StringToNum.
SInt32 HandleToNumber(Handle theHandle);

// --- Text fields --------------------------------------------------------------------

// The edit-text control's text read by strtoul in base 0 (decimal, 0x hex,
// leading-0 octal); 0 when it has no text or it cannot be read.
UInt32 TextEditNumValUnsigned32(ControlRef theControl);
// The key's place in the special-key table (space 0, return 1, tab 2,
// backspace 3, left 4, right 5, down 6, up 7, escape 8); 0 for any other key.
SInt16 CheckSpecial(char theKey);
// Whether a typed key may be accepted: always for tab, backspace, arrows and
// escape; otherwise when there is a selection to replace, or the text is
// shorter than `limit`.
Boolean FitInTE(TEHandle theTE, char theChar, SInt16 limit);
Boolean FitInEditText(ControlRef theC, char theChar, UInt32 limit);
