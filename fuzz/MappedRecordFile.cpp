// Opens arbitrary bytes as a mapped record file and walks it: every entry
// read by place and by key, the counts, a save over an entry, a new entry, a
// delete and the close. Whatever the bytes, the library must answer with
// statuses, never crash, hang, read out of bounds or take memory the file
// does not justify.

#include "SupportFiles/MappedRecordFile.h"

#include <cstddef>
#include <cstdint>

#include "ScratchFile.h"
#include "SupportFiles/MappedRecordQueries.h"
#include "toolbox/Files.h"
#include "toolbox/Memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FSSpec spec{};
  if (!WriteScratchFile(data, size, &spec)) return 0;
  SInt16 refNum = 0;
  if (OpenMFile(&spec, fsRdWrPerm, &refNum) != noErr) return 0;

  const SInt32 count = CountFullMEntries(refNum, CompareArray{});
  GRACompare first{};
  for (SInt32 i = 0; i < count && i < 64; ++i) {
    GRACompare key{};
    if (Handle h = ReadIndexedMEntry(refNum, i, kGRAWildcard, &key)) DisposeHandle(h);
    if (i == 0) first = key;
    if (Handle h = ReadMEntry(refNum, key)) DisposeHandle(h);
  }
  CountMEntries(refNum, 'TEXT');
  GetUniqueMID(refNum, CompareArray{false, true, true, true, 0, 0, 0, 0});
  if (MRAHandle all = CollectTypeEntries(refNum, CompareArray{}))
    DisposeHandle(reinterpret_cast<Handle>(all));
  SaveMEntry(refNum, first, "fuzz", 4);
  SaveMEntry(refNum, {'FUZZ', 1, 2, 3}, "new entry", 9);
  DeleteMEntry(refNum, first);
  ReIndexMEntries(refNum, kGRAWildcard, true, false, false);
  CloseMFile(refNum);
  return 0;
}
