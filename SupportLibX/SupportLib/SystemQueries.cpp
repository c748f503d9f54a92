/*
 * Answers small questions by walking system lists: the graphics device list for the main screen's
 * depth, the process list for a running application file, and the mounted volumes by index.
 * EqualFSSpec is the one FSSpec comparison, and IsFileRunning uses it through CompareFSSpecs.
 */
#include "SupportLib/SystemQueries.h"

#include "toolbox/Gestalt.h"
#include "toolbox/QDOffscreen.h"
#include "toolbox/Text.h"

Boolean CheckDepth() {
  // The current device is put back before returning, whatever the loop finds.
  const GDHandle saved = GetGDevice();
  Boolean deep = false;
  for (GDHandle device = GetDeviceList(); device; device = GetNextDevice(device)) {
    if (TestDeviceAttribute(device, screenDevice) && TestDeviceAttribute(device, screenActive) &&
        TestDeviceAttribute(device, mainScreen)) {
      // More than 3 bits: a 4- or 8-bit main screen gives true, a 1- or 2-bit one false, one
      // without a pixel map false. The first matching device ends the search.
      deep = (*device)->gdPMap && GetPixDepth((*device)->gdPMap) > 3;
      break;
    }
  }
  SetGDevice(saved);
  return deep;
}

Boolean IsFileRunning(const FSSpec* opener, ProcessSerialNumber* thePSN) {
  if (!opener) return false;
  // kNoProcess in the low word makes GetNextProcess start at the first process.
  ProcessSerialNumber psn{0, kNoProcess};
  while (GetNextProcess(&psn) == noErr) {
    Str255 name;
    FSSpec application{};
    ProcessInfoRec info{};
    // The length, name buffer and spec pointer are filled in so that GetProcessInformation can
    // return the application's file spec.
    info.processInfoLength = sizeof info;
    info.processName = name;
    info.processAppSpec = &application;
    if (GetProcessInformation(&psn, &info) != noErr) continue;  // ended meanwhile
    if (CompareFSSpecs(&application, opener)) {
      if (thePSN) *thePSN = psn;
      return true;
    }
  }
  return false;
}

Boolean SpeechAvailable() {
  SInt32 response = 0;
  return Gestalt(gestaltSpeechAttr, &response) == noErr && (response & 1) != 0;
}

Boolean EqualFSSpec(const FSSpec* one, const FSSpec* two) {
  if (!one || !two) return false;
  return one->vRefNum == two->vRefNum && one->parID == two->parID &&
         EqualString(one->name, two->name, /*caseSensitive=*/false, /*diacSensitive=*/false);
}

Boolean CompareFSSpecs(const FSSpec* spec1, const FSSpec* spec2) {
  return EqualFSSpec(spec1, spec2);
}

UInt16 NumVolsOnLine() {
  UInt16 count = 0;
  for (;;) {
    Str255 name;
    HParamBlockRec block{};
    block.volumeParam.ioNamePtr = name;
    block.volumeParam.ioVolIndex = SInt16(count + 1);
    // Indexes run from 1: with three volumes, 1 to 3 succeed and 4 fails, giving 3.
    if (PBHGetVInfoSync(&block) != noErr) return count;
    ++count;
  }
}

OSErr OnLine(FSSpec* volumes, SInt16 reqVolCount, SInt16* actVolCount, SInt16* volIndex) {
  if (!actVolCount || !volIndex) return paramErr;
  *actVolCount = 0;
  if (reqVolCount <= 0) return noErr;
  if (!volumes) return paramErr;
  for (SInt16 slot = 0; slot < reqVolCount; ++slot) {
    FSSpec& spec = volumes[slot];
    HParamBlockRec block{};
    block.volumeParam.ioNamePtr = spec.name;
    block.volumeParam.ioVolIndex = *volIndex;
    const OSErr err = PBHGetVInfoSync(&block);
    if (err != noErr) return err;
    spec.vRefNum = block.volumeParam.ioVRefNum;
    spec.parID = fsRtParID;
    // *volIndex only moves past volumes that were read. Example: *volIndex 1, three volumes,
    // reqVolCount 2 fills two slots and leaves 3; the next call fills one slot, then fails at
    // index 4 with *actVolCount 1.
    ++*volIndex;
    ++*actVolCount;
  }
  return noErr;
}
