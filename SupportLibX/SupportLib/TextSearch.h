#pragma once
// Finding a byte pattern in a block of text.
//
// Four routines differ in how text and pattern are given (pointer and
// length, or a length-prefixed string) and in which match they report:
//
//   routine              text                    pattern                 match
//   FindText             buffer[startAt,length)  find[findStartAt,len)   exact: first;
//                                                                        case-free: last
//   FindStr255InText     buffer[startAt,length)  length-prefixed string  last
//   FindStr255InStr255   length-prefixed string  length-prefixed string  last
//   FindTextInStr255     length-prefixed string  find[findStartAt,len)   last
//
// "Last" means the last of the matches found left to right without overlap:
// after a match the scan goes on behind the matched bytes, so 'aa' in 'aaaa'
// is reported at 2 and in 'aaa' at 0. Positions count from the start of the
// buffer (not from startAt), or from the first character of a string.
//
// Bit 0 of `flags` set asks for an exact search; clear, the ASCII letters
// compare without regard to case (only a-z are folded onto A-Z; bytes of 0x80
// and above and punctuation always compare exactly). Other bits are ignored.
//
// Sizes are taken as signed 32-bit differences (length - startAt, ...); every
// routine returns kTextNotFound when the text or the pattern size is 0 or
// negative, when the pattern is longer than the text, when its private copy
// of the pattern cannot be allocated, or when nothing matches. A match is
// reported only when the whole pattern lies inside the searched text.
//
// The scan runs on vector instructions (AVX2 or SSE2, chosen once as the
// program starts): every position whose first and last bytes agree with the
// pattern's is checked in full, so results are exactly those of a plain
// byte-by-byte scan.

#include "toolbox/Types.h"

inline constexpr UInt32 kTextNotFound = 0xFFFFFFFF;
inline constexpr UInt32 kFindExact = 1;  // bit 0 of `flags`

// The first (exact) or last non-overlapping (case-free) match of
// textToFind[findStartAt, textToFindLength) in textBuffer[startAt, length).
UInt32 FindText(const void* textBuffer, UInt32 length, UInt32 startAt, const void* textToFind,
                UInt32 textToFindLength, UInt32 findStartAt, UInt32 flags);

// The last non-overlapping match of `theString`'s characters in
// textBuffer[startAt, length).
UInt32 FindStr255InText(const void* textBuffer, UInt32 length, UInt32 startAt,
                        ConstStr255Param theString, UInt32 flags);

// The last non-overlapping match of `theString`'s characters among
// `theBuffer`'s characters.
UInt32 FindStr255InStr255(ConstStr255Param theBuffer, ConstStr255Param theString, UInt32 flags);

// The last non-overlapping match of textToFind[findStartAt, textToFindLength)
// among `theString`'s characters.
UInt32 FindTextInStr255(ConstStr255Param theString, const void* textToFind, UInt32 textToFindLength,
                        UInt32 findStartAt, UInt32 flags);
