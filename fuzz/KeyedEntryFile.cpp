// Walks arbitrary bytes as a keyed entry file: counts, finds and reads by
// place and by key, a save over a record and a new one, a delete and a
// renumbering. Whatever the bytes, the library must answer with statuses,
// never crash, hang, read out of bounds or take memory the file does not
// justify.

#include "SupportFiles/KeyedEntryFile.h"

#include <cstddef>
#include <cstdint>

#include "ScratchFile.h"
#include "toolbox/Files.h"
#include "toolbox/Memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FSSpec spec{};
  if (!WriteScratchFile(data, size, &spec)) return 0;
  SInt16 refNum = 0;
  if (FSpOpenDF(&spec, fsRdWrPerm, &refNum) != noErr) return 0;

  const SInt32 count = CountEntries(refNum);
  GRACompare first{};
  for (SInt32 i = 1; i <= count && i <= 64; ++i) {
    GRACompare key{};
    if (Handle h = ReadIndexedEntry(refNum, i, &key)) DisposeHandle(h);
    if (i == 1) first = key;
    if (Handle h = ReadEntry(refNum, key)) DisposeHandle(h);
  }
  SaveEntry(refNum, first, "fuzz", 4);
  SaveEntry(refNum, {'FUZZ', 1, 2, 3}, "new record", 10);
  DeleteEntry(refNum, first);
  ReIndexEntries(refNum, kGRAWildcard, true, true, false);
  CountEntries(refNum);
  FSClose(refNum);
  return 0;
}
