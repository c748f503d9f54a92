#pragma once
// The indexed string file: user-visible strings kept in a plain byte file
// and found by number (from 1, in file order).
//
//   position        size    content
//   0               4       magic "TWIS" (0x54 0x57 0x49 0x53)
//   4               varies  entries; bytes before the first "<" are ignored
//   length - 4      4       the same magic again
//
// Every string begins at a "<" (0x3C); the "<" and the three bytes after it
// are an entry header that is skipped uninterpreted (this library writes the
// string's number, three digits). The text starts at the fifth byte of the
// entry and ends two bytes before the next "<": the byte just before that
// "<" is a separator (a carriage return here). One more "<" closes the last
// string; what follows it (the trailing magic) is not text. So k "<" bytes
// hold k - 1 strings, and neither text nor header may contain "<". Text is
// Mac OS Roman. Example: "TWIS<001Hello\r<002World\r<TWIS" holds 'Hello'
// and 'World'.
//
// Reading checks every length against the bytes that are there: a file of
// any size is scanned whole; an entry too short for its header and separator
// ("<<" or "<01<") reads as an empty string.

#include <cstddef>
#include <string>
#include <vector>

#include "toolbox/Types.h"

inline constexpr OSStatus kBadStringFileErr = -987;  // bad magic, or the file cannot be read
inline constexpr OSStatus kNoStringsErr = -12;       // no strings, or no memory

// Where each string's text lies in a file's bytes.
struct slibStringFileLayout {
  struct Entry {
    std::size_t textStart;
    std::size_t textLength;
    bool tooShort;  // the entry had no room for header and separator: empty
  };
  std::vector<Entry> entries;
};

// Whether the first four bytes are the magic and the last four equal them.
bool slibStringFileMagicOK(const UInt8* bytes, std::size_t size);

// The entries of a whole file's bytes (the magic is not checked here).
// kNoStringsErr when memory runs out, else noErr.
OSStatus slibLayOutStringFile(const UInt8* bytes, std::size_t size, slibStringFileLayout* layout);

// The bytes of a file holding `strings` (Mac OS Roman, without "<"), each
// with its number as header. False when a string holds "<".
bool slibMakeStringFile(const std::vector<std::string>& strings, std::string* file);
