/*
 * Makes and removes temporary files in the system disk's temporary folder. CreateTempFile builds a
 * name from a seed and the tick count, then creates the file, hides it, opens it and reserves its
 * space, deleting it again if opening or reserving fails. KillTempFile asks the File Manager for
 * an open file's name and folder, closes the file, and deletes it only when that folder is the
 * temporary one.
 */
#include "SupportFiles/TempFiles.h"

#include <cstring>

#include "toolbox/Folders.h"
#include "toolbox/Text.h"
#include "toolbox/Time.h"

namespace {

// The longest name a file can have.
constexpr int kMaxFileNameLength = 31;

// The spec of `name` in the folder, made directly: a seed is a name, never
// a path, so a ':' in it cannot lead out of the folder.
FSSpec SpecInFolder(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name) {
  FSSpec spec{};
  spec.vRefNum = vRefNum;
  spec.parID = dirID;
  std::memcpy(spec.name, name, size_t(name[0]) + 1);
  return spec;
}

OSErr FindTemporaryFolder(Boolean create, SInt16* vRefNum, SInt32* dirID) {
  return FindFolder(kOnSystemDisk, kTemporaryFolderType, create, vRefNum, dirID);
}

}  // namespace

OSErr CreateTempFile(SInt32 length, SInt16* refNum, ConstStr255Param seedName, OSType seedCreator,
                     OSType seedType, FSSpec* specBack) {
  if (!refNum) return paramErr;
  // Ticks are read before the folder search, so the number in the name is the moment of the call.
  UInt32 ticks = TickCount();
  SInt16 vRefNum = 0;
  SInt32 dirID = 0;
  OSErr result = FindTemporaryFolder(kCreateFolder, &vRefNum, &dirID);
  if (result != noErr) return result;

  Str255 name;
  if (seedName) {
    PStrCopy(name, seedName);
  } else {
    name[0] = 1;
    // Random() & 0x0F is 0 to 15, so the letter is 'A' to 'P'.
    name[1] = UInt8('A' + (Random() & 0x0F));
  }
  Str255 digits;
  NumToString(long(ticks), digits);
  // The length is checked before appending, so the name never exceeds 31 characters. The seed
  // "Spool" (5) with ticks 123456789 (9) makes 14.
  if (name[0] + digits[0] > kMaxFileNameLength) return bdNamErr;
  PStrAppend(name, digits);

  FSSpec spec = SpecInFolder(vRefNum, dirID, name);
  result = FSpCreate(&spec, seedCreator ? seedCreator : 'RSED', seedType ? seedType : 'TEMP',
                     smSystemScript);
  if (result != noErr) return result;
  FInfo info;
  // Hiding the file is best effort: a failure here does not stop the creation.
  if (FSpGetFInfo(&spec, &info) == noErr) {
    info.fdFlags |= kIsInvisible;
    FSpSetFInfo(&spec, &info);
  }

  SInt16 opened = 0;
  result = FSpOpenDF(&spec, fsRdWrPerm, &opened);
  if (result == noErr) {
    SInt32 count = length;
    result = Allocate(opened, &count);
    // The file is closed first because the delete below fails on an open file.
    if (result != noErr) FSClose(opened);
  }
  if (result != noErr) {
    // Nothing half-made is left behind.
    FSpDelete(&spec);
    *refNum = 0;
    return result;
  }
  *refNum = opened;
  if (specBack) *specBack = spec;
  return noErr;
}

void KillTempFile(SInt16 refNum) {
  Str63 name = {0};
  FCBPBRec block{};
  block.ioNamePtr = name;
  block.ioRefNum = refNum;
  block.ioFCBIndx = 0;
  // ioFCBIndx 0 looks the file up by ioRefNum. A failure means refNum is not open, and nothing is
  // done.
  if (PBGetFCBInfoSync(&block) != noErr) return;
  FSClose(refNum);

  SInt16 vRefNum = 0;
  SInt32 dirID = 0;
  if (FindTemporaryFolder(kDontCreateFolder, &vRefNum, &dirID) != noErr) return;
  // The file is already closed at this point; a file outside the temporary folder stays where it
  // is.
  if (block.ioFCBVRefNum != vRefNum || block.ioFCBParID != dirID) return;
  FSSpec spec = SpecInFolder(vRefNum, dirID, name);
  FSpDelete(&spec);
}
