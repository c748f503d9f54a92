// A minimal form of the temporary files, enough for spooling file edits: a
// file named 'A' and a counter in the temporary-items folder, open for
// reading and writing, deleted by KillTempFile. The full form (seeds, tick
// counts, invisibility, reserved space) replaces this file.
#include "SupportFiles/TempFiles.h"

#include <map>
#include <string>

#include "toolbox/Folders.h"
#include "toolbox/Text.h"

namespace {

struct TempFileState {
  std::map<SInt16, FSSpec> open;
  unsigned long counter = 0;
};
TempFileState gTempFiles;

}  // namespace

OSErr CreateTempFile(SInt32, SInt16* refNum, ConstStr255Param, OSType seedCreator, OSType seedType,
                     FSSpec* specBack) {
  if (!refNum) return paramErr;
  *refNum = 0;
  SInt16 vRefNum = 0;
  SInt32 dirID = 0;
  if (OSErr err = FindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &vRefNum, &dirID))
    return err;
  Str255 name;
  c2pstrcpy(name, ("A" + std::to_string(++gTempFiles.counter)).c_str());
  FSSpec spec{};
  if (OSErr err = FSMakeFSSpec(vRefNum, dirID, name, &spec); err != fnfErr)
    return err == noErr ? OSErr(dupFNErr) : err;
  if (OSErr err = FSpCreate(&spec, seedCreator ? seedCreator : 'RSED', seedType ? seedType : 'TEMP',
                            smSystemScript))
    return err;
  if (OSErr err = FSpOpenDF(&spec, fsRdWrPerm, refNum)) {
    FSpDelete(&spec);
    *refNum = 0;
    return err;
  }
  gTempFiles.open[*refNum] = spec;
  if (specBack) *specBack = spec;
  return noErr;
}

void KillTempFile(SInt16 refNum) {
  FSClose(refNum);
  auto it = gTempFiles.open.find(refNum);
  if (it == gTempFiles.open.end()) return;
  FSpDelete(&it->second);
  gTempFiles.open.erase(it);
}
