/*
 * Turns an open string-file fork into a table of CFStrings and keeps the application's own table
 * in one file-level state. slibLoadStringTable forgets the old table, then slibIndexForkStrings
 * reads the fork whole through ReadWholeFork, lays it out with slibLayOutStringFile and makes one
 * Mac OS Roman string per entry. GetNumberedCFString and DrawIndCFString then read from that table
 * by number, from 1.
 */
#include "SupportLib/StringFiles.h"

#include <cstdlib>

#include "SupportLib/Formatting.h"
#include "toolbox/Files.h"

namespace {

// The application's string table: loaded once at library start-up and read
// only afterwards.
struct StringTableState {
  // A calloc'd array of count strings; a slot stays null when its string could not be made.
  CFStringRef* pslibTheStrings = nullptr;
  UInt32 count = 0;
};
StringTableState pStrings;

// The whole fork in a malloc'd buffer, after the magic at both ends has
// been checked by reading them.
OSStatus ReadWholeFork(SInt16 forkRef, SInt64 forkLength, UInt8** bytes) {
  // These two 4-byte reads only show that both ends are readable before the whole fork is
  // allocated; the magic itself is checked on the full copy below.
  UInt8 first[4], last[4];
  ByteCount got = 0;
  if (forkLength < 4 || FSReadFork(forkRef, fsFromStart, 0, 4, first, &got) != noErr || got != 4)
    return kBadStringFileErr;
  if (FSReadFork(forkRef, fsFromStart, forkLength - 4, 4, last, &got) != noErr || got != 4)
    return kBadStringFileErr;
  std::size_t size = static_cast<std::size_t>(forkLength);
  *bytes = static_cast<UInt8*>(std::malloc(size));
  if (!*bytes) return kNoStringsErr;
  if (FSReadFork(forkRef, fsFromStart, 0, size, *bytes, &got) != noErr || got != size ||
      !slibStringFileMagicOK(*bytes, size)) {
    std::free(*bytes);
    *bytes = nullptr;
    return kBadStringFileErr;
  }
  return noErr;
}

}  // namespace

OSStatus slibIndexForkStrings(SInt16 forkRef, SInt64 forkLength, CFStringRef** table,
                              UInt32* count) {
  *table = nullptr;
  *count = 0;
  UInt8* bytes = nullptr;
  if (OSStatus status = ReadWholeFork(forkRef, forkLength, &bytes); status != noErr) return status;
  slibStringFileLayout layout;
  OSStatus status = slibLayOutStringFile(bytes, static_cast<std::size_t>(forkLength), &layout);
  const std::size_t strings = layout.entries.size();
  // count is a UInt32, so a layout with more entries than it can hold is refused rather than cut
  // short.
  if (status == noErr && strings > 0xFFFFFFFF) status = kNoStringsErr;
  if (status == noErr) {
    *table = static_cast<CFStringRef*>(std::calloc(strings ? strings : 1, sizeof(CFStringRef)));
    if (!*table) status = kNoStringsErr;
  }
  if (status == noErr) {
    for (std::size_t n = 0; n < strings; ++n) {
      const auto& entry = layout.entries[n];
      (*table)[n] = CFStringCreateWithBytes(nullptr, bytes + entry.textStart,
                                            static_cast<CFIndex>(entry.textLength),
                                            kCFStringEncodingMacRoman, false);
    }
    *count = static_cast<UInt32>(strings);
  }
  // The strings hold their own copies, so the file bytes are freed whether or not the table was
  // made.
  std::free(bytes);
  return status;
}

void slibForgetStringTable() {
  for (UInt32 n = 0; n < pStrings.count; ++n)
    if (pStrings.pslibTheStrings[n]) CFRelease(pStrings.pslibTheStrings[n]);
  std::free(pStrings.pslibTheStrings);
  // Back to the empty state, so a later lookup sees no table and a second call frees nothing
  // twice.
  pStrings = {};
}

OSStatus slibLoadStringTable(SInt16 forkRef, SInt64 forkLength) {
  slibForgetStringTable();
  OSStatus status =
      slibIndexForkStrings(forkRef, forkLength, &pStrings.pslibTheStrings, &pStrings.count);
  // An empty table stays installed while kNoStringsErr is returned.
  if (status == noErr && pStrings.count == 0) status = kNoStringsErr;
  return status;
}

CFStringRef GetNumberedCFString(UInt16 theStringNum) {
  if (!pStrings.pslibTheStrings || theStringNum == 0 || theStringNum > pStrings.count)
    return nullptr;
  // String 1 is slot 0. The string is not retained; it lives until the table is forgotten.
  return pStrings.pslibTheStrings[theStringNum - 1];
}

void DrawIndCFString(UInt16 theStringNum) {
  if (CFStringRef s = GetNumberedCFString(theStringNum)) DrawCFString(s);
}

CFStringRef CFStringFromPString(ConstStr255Param theS) {
  if (!theS) return nullptr;
  // The first byte is the length, so a 5-character string gives the 5 bytes from theS + 1.
  return CFStringCreateWithBytes(nullptr, theS + 1, theS[0], kCFStringEncodingMacRoman, false);
}
