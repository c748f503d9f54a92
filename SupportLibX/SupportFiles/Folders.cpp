/*
 * Finds the preferences folder and the library's own folder under the user's Application Support
 * folder, creating either when absent. The own folder is first looked up by its Mac OS Roman name;
 * only when that gives fnfErr is it looked up, and else created, by its UTF-16 name under an FSRef
 * of the support folder. An existing item of that name is handed back only after IsFolder confirms
 * it is a folder.
 */
#include "SupportFiles/Folders.h"

#include <string>

#include "toolbox/Text.h"

namespace {

const unsigned char kTallowickName[] = "\x09Tallowick";

// False both for a file and for an item whose catalog info cannot be read.
bool IsFolder(const FSRef& ref) {
  FSCatalogInfo info;
  return FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr) == noErr &&
         (info.nodeFlags & kFSNodeIsDirectoryMask) != 0;
}

// Hands back `ref` when it names a folder.
OSErr GiveFolder(const FSRef& ref, FSRef* putItHere) {
  if (!IsFolder(ref)) return dirNFErr;
  *putItHere = ref;
  return noErr;
}

}  // namespace

void GetPrefsFolder(SInt16* prefsVref, SInt32* prefsDirID) {
  SInt16 foundVRefNum = 0;
  SInt32 foundDirID = 0;
  if (FindFolder(kOnSystemDisk, kPreferencesFolderType, kCreateFolder, &foundVRefNum,
                 &foundDirID) != noErr)
    return;
  if (prefsVref) *prefsVref = foundVRefNum;
  if (prefsDirID) *prefsDirID = foundDirID;
}

OSErr GetTallowickFolder(FSRef* putItHere) {
  if (!putItHere) return paramErr;
  SInt16 supportVRefNum = 0;
  SInt32 supportDirID = 0;
  OSErr result = FindFolder(kUserDomain, kApplicationSupportFolderType, kCreateFolder,
                            &supportVRefNum, &supportDirID);
  if (result != noErr) return result;

  FSSpec spec;
  result = FSMakeFSSpec(supportVRefNum, supportDirID, kTallowickName, &spec);
  if (result == noErr) {
    FSRef ref;
    result = FSpMakeFSRef(&spec, &ref);
    return result == noErr ? GiveFolder(ref, putItHere) : result;
  }
  // Any error other than a missing file ends the search; fnfErr alone falls through to the Unicode
  // path.
  if (result != fnfErr) return result;

  // Not found by its Mac OS Roman name: look for it, and else make it, by
  // its Unicode name in the Application Support folder.
  std::u16string name = MacRomanToUTF16(PascalView(kTallowickName));
  const auto* units = reinterpret_cast<const UniChar*>(name.data());
  FSSpec supportSpec;
  FSRef supportRef;
  result = FSMakeFSSpec(supportVRefNum, supportDirID, nullptr, &supportSpec);
  if (result == noErr) result = FSpMakeFSRef(&supportSpec, &supportRef);
  if (result != noErr) return result;
  FSRef found;
  // Any lookup failure, not only a missing item, leads to creating the folder, and the creation's
  // error is then the result.
  if (FSMakeFSRefUnicode(&supportRef, name.size(), units, kTextEncodingUnknown, &found) == noErr)
    return GiveFolder(found, putItHere);
  FSRef made;
  result = FSCreateDirectoryUnicode(&supportRef, name.size(), units, kFSCatInfoNone, nullptr, &made,
                                    nullptr, nullptr);
  if (result == noErr) *putItHere = made;
  return result;
}
