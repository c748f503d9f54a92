#pragma once
// TextEdit, the small part of it the library needs: an edit record holding
// one text with a selection, fed key by key.
//
// The record keeps the text in its own handle (hText) and the selection as
// byte offsets (selStart <= selEnd, both within 0..teLength). Typing a
// character replaces the selection with it; backspace removes the selection,
// or the byte before the insertion point; the left and right arrows move the
// insertion point by one byte (to the selection's start or end when there is
// one), up and down to the start and the end of the text. The text is at
// most 32767 bytes: a key that would make it longer changes nothing.
// Left out: drawing, scrolling, styles, line breaks, the scrap, undo,
// clicks and the caret.

#include "toolbox/QDText.h"
#include "toolbox/QuickDraw.h"

struct TERec {
  Rect destRect;
  Rect viewRect;
  SInt16 selStart;
  SInt16 selEnd;
  SInt16 teLength;
  Handle hText;
};
using TEPtr = TERec*;
using TEHandle = TERec**;
using CharsHandle = Handle;

// A new empty edit record (the caller's, released with TEDispose); null
// when memory is refused.
TEHandle TENew(const Rect* destRect, const Rect* viewRect);
// Releases the record and its text handle; null does nothing.
void TEDispose(TEHandle hTE);

// Replaces the text with `length` bytes (cut at 32767) and puts the
// insertion point at its end.
void TESetText(const void* text, long length, TEHandle hTE);
// The record's own text handle (not a copy; it belongs to the record).
CharsHandle TEGetText(TEHandle hTE);
// Sets the selection, each end pinned to 0..teLength and put in order.
void TESetSelect(long selStart, long selEnd, TEHandle hTE);
// Applies one typed key as described above.
void TEKey(CharParameter key, TEHandle hTE);
