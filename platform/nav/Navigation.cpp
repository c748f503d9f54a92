/*
 * Answers the open and save navigation calls by asking the host for a path, then returning it in
 * the reply as a one-item list. NavGetFile and NavPutFile clear the reply first, so every early
 * return leaves it zeroed with a null selection, and validRecord is set only when FillReply
 * succeeds. On open, the caller's object filter sees the chosen item, and a rejection is reported
 * as a cancel. Filter UPPs are the plain function pointers.
 */
#include "toolbox/Navigation.h"

#include <cstring>
#include <string>

#include "toolbox/Files.h"
#include "toolbox/Host.h"
#include "toolbox/Text.h"

namespace {

// The question the host shows for a dialog with these options.
std::string QuestionOf(const NavDialogOptions* options, const char* fallback) {
  if (options) {
    // Pascal strings: text[0] is the length byte. The first non-empty of title, message and client
    // name is used, converted from Mac OS Roman to UTF-8; otherwise the fallback is used.
    for (ConstStringPtr text : {options->windowTitle, options->message, options->clientName}) {
      if (text[0] != 0) return MacRomanToUTF8(PascalView(text));
    }
  }
  return fallback;
}

void ClearReply(NavReplyRecord* reply) {
  std::memset(reply, 0, sizeof *reply);
  // AEInitializeDesc leaves the selection a null descriptor, so NavDisposeReply also works after a
  // failed call.
  reply->version = kNavReplyRecordVersion;
  AEInitializeDesc(&reply->selection);
}

// Fills the reply with the one chosen item at `path`.
OSErr FillReply(NavReplyRecord* reply, const std::string& path, bool replacing) {
  OSErr error = AECreateList(nullptr, 0, false, &reply->selection);
  if (error == noErr) error = AEPutFilePath(&reply->selection, 1, path.c_str());
  if (error != noErr) {
    // A partly built list is disposed, and validRecord stays false from ClearReply.
    AEDisposeDesc(&reply->selection);
    return error;
  }
  reply->validRecord = true;
  reply->replacing = replacing;
  return noErr;
}

// True when the filter lets the user choose the existing item `ref`.
bool FilterAccepts(NavObjectFilterUPP filterProc, const FSRef& ref, bool isFolder,
                   void* callBackUD) {
  if (!filterProc) return true;
  HFSUniStr255 name{};
  FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, &name, nullptr, nullptr);
  NavFileOrFolderInfo info{};
  info.isFolder = isFolder;
  // A name starting with '.' is reported as not visible.
  info.visible = !(name.length > 0 && name.unicode[0] == u'.');
  AEDesc item;
  // If the item cannot be wrapped for the filter, it is rejected.
  if (AECreateDesc(typeFSRef, &ref, sizeof ref, &item) != noErr) return false;
  Boolean accepted =
      InvokeNavObjectFilterUPP(&item, &info, callBackUD, kNavFilteringBrowserList, filterProc);
  AEDisposeDesc(&item);
  return accepted;
}

}  // namespace

OSErr NavGetDefaultDialogOptions(NavDialogOptions* dialogOptions) {
  if (!dialogOptions) return paramErr;
  std::memset(dialogOptions, 0, sizeof *dialogOptions);
  dialogOptions->version = kNavDialogOptionsVersion;
  dialogOptions->dialogOptionFlags = kNavDefaultNavDlogOptions;
  dialogOptions->location = {-1, -1};
  return noErr;
}

OSErr NavGetFile(AEDesc* /*defaultLocation*/, NavReplyRecord* reply,
                 NavDialogOptions* dialogOptions, NavEventUPP /*eventProc*/,
                 NavPreviewUPP /*previewProc*/, NavObjectFilterUPP filterProc,
                 NavTypeListHandle /*typeList*/, void* callBackUD) {
  if (!reply) return paramErr;
  ClearReply(reply);
  Host* host = GetHost();
  if (!host) return kNavInvalidSystemConfigErr;

  HostFileAnswer answer = host->AskFileToOpen(QuestionOf(dialogOptions, "Open"));
  if (answer.cancelled) return userCanceledErr;
  FSRef ref;
  Boolean isFolder = false;
  if (FSPathMakeRef(reinterpret_cast<const UInt8*>(answer.path.c_str()), &ref, &isFolder) != noErr)
    return fnfErr;
  // A filter rejection is reported as userCanceledErr, the same as a cancel.
  if (!FilterAccepts(filterProc, ref, isFolder, callBackUD)) return userCanceledErr;
  return FillReply(reply, answer.path, /*replacing=*/false);
}

OSErr NavPutFile(AEDesc* /*defaultLocation*/, NavReplyRecord* reply,
                 NavDialogOptions* dialogOptions, NavEventUPP /*eventProc*/, OSType /*fileType*/,
                 OSType /*fileCreator*/, void* /*callBackUD*/) {
  if (!reply) return paramErr;
  ClearReply(reply);
  Host* host = GetHost();
  if (!host) return kNavInvalidSystemConfigErr;

  std::string defaultName =
      dialogOptions ? MacRomanToUTF8(PascalView(dialogOptions->savedFileName)) : std::string();
  HostFileAnswer answer = host->AskFileToSave(QuestionOf(dialogOptions, "Save"), defaultName);
  if (answer.cancelled) return userCanceledErr;
  FSRef existing;
  // replacing is true when the chosen path already resolves to an existing item.
  bool replacing = FSPathMakeRef(reinterpret_cast<const UInt8*>(answer.path.c_str()), &existing,
                                 nullptr) == noErr;
  return FillReply(reply, answer.path, replacing);
}

OSErr NavDisposeReply(NavReplyRecord* reply) {
  if (!reply) return paramErr;
  // Clears only the flags and the selection; the other fields keep their values.
  AEDisposeDesc(&reply->selection);
  reply->validRecord = false;
  reply->replacing = false;
  return noErr;
}

NavObjectFilterUPP NewNavObjectFilterUPP(NavObjectFilterProcPtr userRoutine) {
  // A UPP is the function pointer itself, so disposing one does nothing.
  return userRoutine;
}

void DisposeNavObjectFilterUPP(NavObjectFilterUPP) {}

Boolean InvokeNavObjectFilterUPP(AEDesc* theItem, void* info, void* callBackUD,
                                 NavFilterModes filterMode, NavObjectFilterUPP userUPP) {
  // A null filter accepts every item.
  return userUPP ? userUPP(theItem, info, callBackUD, filterMode) : true;
}
