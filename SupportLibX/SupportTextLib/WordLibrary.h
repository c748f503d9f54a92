#pragma once
// The word library: one process-wide dictionary of words and the packing of
// a passage of text into a stream of small token records and back.
//
// Dictionary. Two handles installed with SetTextLib:
//   gTextLib      the words as length-prefixed strings, packed in the order
//                 they were added, each folded (0x61-0x7E lowered by 0x20)
//   gTextOffsets  entry i (4 bytes, big-endian) is the position in gTextLib
//                 of word i's length byte; the word count is its size / 4
// Word numbers start at 0 and never change. An installed dictionary is
// checked as it is used: a word whose offset or length byte points outside
// gTextLib counts as out of range. A hash index beside the dictionary (made
// again after every SetTextLib) gives every word the number the plain scan
// from word 0 would give, in constant time; change the dictionary only
// through these routines, or install it again.
//
// Token record (slTextToken): 6 bytes, no padding, stored as they stand by
// applications, so the layout is fixed:
//   bytes 0-3  offset  a dictionary word's number, big-endian; or a literal
//                      word's 1 to 4 characters from byte 0, the rest zero
//   bytes 4-5  token   big-endian; ones digit the kind, tens digit the mark
// Kinds: 0 dictionary word in lower case, 1 literal, 2 dictionary word with
// a capital first letter, 3 dictionary word in capitals. Marks (xxPuct) and
// their codes (punctVals): '.' 10, ',' 20, '!' 30, '?' 40, '-' 50, ' ' 60,
// CR 70, '"' 80, '(' 90; ')' and NUL end a word too but carry code 0.
// 'Hi there.' packs as {'H','i',0,0, 0,61} {0,0,0,n, 0,10} with n the
// number of THERE.

#include "toolbox/Types.h"

struct slTextToken {
  UInt8 offset[4];
  UInt8 token[2];
};
static_assert(sizeof(slTextToken) == 6, "a token record is six bytes");
using slTextTokenPtr = slTextToken*;
using slTextTokenHand = slTextToken**;

inline constexpr UInt32 kNoWord = 0xFFFFFFFF;

// The eleven marks, and the codes of the first nine.
extern const UInt8 xxPuct[11];
extern const SInt16 punctVals[9];

// A record's fields as numbers, and a record from them.
UInt32 slTokenOffset(const slTextToken& record);
// The record's two-byte code, read big-endian.
UInt16 slTokenCode(const slTextToken& record);
// A record holding `offset` and `token`, both stored big-endian.
slTextToken slMakeToken(UInt32 offset, UInt16 token);

// Installs the two handles as the dictionary (the library keeps but never
// disposes them); handles installed before are marked purgeable (HPurge).
// Two null handles leave no dictionary.
void SetTextLib(Handle theWords, Handle theOffsets);

// The installed handles (null when none); the library keeps ownership.
void GetTextLib(Handle* theWords, Handle* theOffsets);

// The number of the word (looked up folded), adding it when it is new.
// Without a dictionary, empties `theWord` and gives 0. When the dictionary
// cannot grow it stays as it was and the result is kNoWord.
UInt32 AddWord(StringPtr theWord);

// The number of the first word equal to `newWord` (already folded; exact
// comparison), or kNoWord.
UInt32 FindAWordInLib(ConstStr255Param newWord);

// Copies word `hVal` (folded) into `theWord` and gives its position in
// gTextLib; kNoWord (theWord untouched) when out of range; without a
// dictionary, empties theWord and gives 0.
UInt32 RetreiveAWord(UInt32 hVal, StringPtr theWord);

// A new handle of the word's characters (no length byte), the caller's;
// null without a dictionary, for a number out of range or without memory.
Handle ExtractOneWord(UInt32 theNumber);

// Copies word `theNumber` into `theOut`; out of range, announces " token too
// big" and leaves theOut empty.
void ExtractOneWordStr255(UInt32 theNumber, StringPtr theOut);

// Removes every mark that directly follows another mark, in place, keeping
// the handle's lock state.
void TrimPunct(Handle theText);

// Packs the text into a new token stream (the caller's) and adds its words
// of five or more characters to the dictionary; the text is trimmed first
// (TrimPunct changes the caller's handle). Null for a null handle, or when
// memory runs out (then no half stream is given). Words longer than 255
// characters are cut to 255, announced through DebugStr.
slTextTokenHand AddHandleToTextLib(Handle theTextHandle);

// A new offsets handle (the caller's) for a words handle as gTextLib holds
// it, so that the words alone can be stored and installed again; null when
// the last word runs past the end of the handle or memory runs out.
Handle MakeTextLibOffsets(Handle theWords);

// The text of a token stream (a new handle, the caller's): each word then
// its mark and a space (a space alone for the space mark). Null without a
// dictionary or without memory; bytes after the last whole record are
// ignored.
Handle ExtractPassage(Handle numberedText);
