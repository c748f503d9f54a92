/*
 * Keeps an editable text of at most 32767 bytes, with a selection [selStart, selEnd), in a record
 * whose text sits in a handle of its own. Every change to the text goes through Replace, which
 * resizes the text handle, shifts the tail, copies in the new bytes and collapses the selection
 * after them; TESetText, typing and backspace all use it. Selection moves pin each end to [0,
 * teLength]. TENew owns both handles, and TEDispose frees both.
 */
#include "toolbox/TextEdit.h"

#include <algorithm>
#include <cstring>

#include "toolbox/Memory.h"

namespace {

// The largest SInt16, so teLength and both selection ends always fit their fields.
constexpr long kMaxText = 32767;
constexpr UInt8 kBackspace = 0x08, kLeftArrow = 0x1C, kRightArrow = 0x1D, kUpArrow = 0x1E,
                kDownArrow = 0x1F;

// Clamps to [0, high], e.g. Pin(-1, 10) is 0 and Pin(12, 10) is 10.
SInt16 Pin(long value, long high) {
  return static_cast<SInt16>(std::clamp(value, 0L, high));
}

// Replaces bytes [from, to) of the text with `count` bytes from `bytes` and
// puts the insertion point after them. False, with nothing changed, when
// the text would grow too long or memory is refused.
bool Replace(TEHandle hTE, long from, long to, const void* bytes, long count) {
  TERec& te = **hTE;
  const long length = te.teLength;
  // E.g. length 10, replacing [2, 5) with 1 byte: 10 - 3 + 1 = 8.
  const long newLength = length - (to - from) + count;
  if (newLength > kMaxText) return false;
  Handle text = te.hText;
  // Grows before the move so the tail has room to shift right; shrinking waits until after the
  // move so no tail byte is cut off first.
  if (newLength > length) {
    SetHandleSize(text, newLength);
    if (MemError() != noErr) return false;
  }
  // memmove, because the source and destination ranges overlap.
  std::memmove(*text + from + count, *text + to, static_cast<size_t>(length - to));
  if (count) std::memcpy(*text + from, bytes, static_cast<size_t>(count));
  if (newLength < length) SetHandleSize(text, newLength);
  TERec& after = **hTE;
  after.teLength = static_cast<SInt16>(newLength);
  after.selStart = after.selEnd = static_cast<SInt16>(from + count);
  return true;
}

}  // namespace

TEHandle TENew(const Rect* destRect, const Rect* viewRect) {
  Handle record = NewHandleClear(sizeof(TERec));
  if (!record) return nullptr;
  Handle text = NewHandle(0);
  if (!text) {
    DisposeHandle(record);
    return nullptr;
  }
  TEHandle hTE = reinterpret_cast<TEHandle>(record);
  if (destRect) (**hTE).destRect = *destRect;
  if (viewRect) (**hTE).viewRect = *viewRect;
  (**hTE).hText = text;
  return hTE;
}

void TEDispose(TEHandle hTE) {
  if (!hTE) return;
  DisposeHandle((**hTE).hText);
  DisposeHandle(reinterpret_cast<Handle>(hTE));
}

void TESetText(const void* text, long length, TEHandle hTE) {
  if (!hTE || length < 0 || (length > 0 && !text)) return;
  length = std::min(length, kMaxText);
  // Replaces the whole text, so the insertion point ends after the last byte; the clamp means only
  // a memory refusal can leave the old text in place.
  Replace(hTE, 0, (**hTE).teLength, text, length);
}

CharsHandle TEGetText(TEHandle hTE) {
  return hTE ? (**hTE).hText : nullptr;
}

void TESetSelect(long selStart, long selEnd, TEHandle hTE) {
  if (!hTE) return;
  TERec& te = **hTE;
  // Ends are pinned, then ordered: (8, 3) with length 5 gives a = 5 and b = 3, so the selection is
  // [3, 5).
  SInt16 a = Pin(selStart, te.teLength), b = Pin(selEnd, te.teLength);
  te.selStart = std::min(a, b);
  te.selEnd = std::max(a, b);
}

void TEKey(CharParameter key, TEHandle hTE) {
  if (!hTE) return;
  TERec& te = **hTE;
  const UInt8 byte = static_cast<UInt8>(key);
  const bool selection = te.selStart != te.selEnd;
  switch (byte) {
    // With a selection it deletes the selection; without one it deletes the byte before the
    // insertion point, and at 0 it does nothing.
    case kBackspace:
      if (selection)
        Replace(hTE, te.selStart, te.selEnd, nullptr, 0);
      else if (te.selStart > 0)
        Replace(hTE, te.selStart - 1, te.selStart, nullptr, 0);
      return;
    case kLeftArrow:
      // A selection collapses to its start; otherwise the caret steps back one, stopping at 0.
      te.selStart = te.selEnd = selection ? te.selStart : Pin(te.selStart - 1, te.teLength);
      return;
    case kRightArrow:
      te.selStart = te.selEnd = selection ? te.selEnd : Pin(te.selEnd + 1, te.teLength);
      return;
    case kUpArrow:
      // Up goes to the start of the text and down to its end.
      te.selStart = te.selEnd = 0;
      return;
    case kDownArrow:
      te.selStart = te.selEnd = te.teLength;
      return;
    default:
      // Any other byte, control bytes included, replaces the selection; it is dropped when the
      // text is full.
      Replace(hTE, te.selStart, te.selEnd, &byte, 1);
  }
}
