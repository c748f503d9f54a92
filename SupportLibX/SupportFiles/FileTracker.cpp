#include "SupportFiles/FileTracker.h"

#include <cstdio>

#include "toolbox/AEDataModel.h"
#include "toolbox/Memory.h"

HFSUniStr255 gDataForkName;
HFSUniStr255 gResourceForkName;

namespace {

// The creator '????': no application in particular.
constexpr OSType kUnknownCreator = FourCC("\x3F\x3F\x3F\x3F");

Boolean pForkNamesInited = false;
NavDialogOptions pNavDialogOpts;
Boolean pNavDialogOptionsDefaulted = false;

// Both dialogs share one set of options, the platform's defaults.
NavDialogOptions* SharedDialogOptions() {
  if (!pNavDialogOptionsDefaulted) {
    NavGetDefaultDialogOptions(&pNavDialogOpts);
    pNavDialogOptionsDefaulted = true;
  }
  return &pNavDialogOpts;
}

// Asks for the fork names once in the process; the failure is reported
// once, on standard output.
OSErr InitForkNames() {
  if (pForkNamesInited) return noErr;
  OSErr dataResult = FSGetDataForkName(&gDataForkName);
  OSErr resourceResult = FSGetResourceForkName(&gResourceForkName);
  pForkNamesInited = true;
  if (dataResult != noErr || resourceResult != noErr) {
    std::puts("Error getting  fork names");
    return OSErr(dataResult | resourceResult);
  }
  return noErr;
}

// Opens one fork of the tracker's file unless it is open already, and takes
// its length.
OSErr OpenOneFork(const FileTracker& theFT, const HFSUniStr255& forkName, SInt16 permission,
                  SInt16* forkRef) {
  if (*forkRef != 0) return noErr;
  SInt16 opened = 0;
  OSErr result =
      FSOpenFork(theFT.fsRef, forkName.length, forkName.unicode, SInt8(permission & 0xFF), &opened);
  if (result == noErr) *forkRef = opened;
  return result;
}

// The first item of a dialog's reply as an FSSpec.
OSErr ReplyItemSpec(const NavReplyRecord& reply, FSSpec* spec) {
  AEKeyword keyword;
  DescType actualType;
  Size actualSize = 0;
  OSErr result = AEGetNthPtr(&reply.selection, 1, typeFSS, &keyword, &actualType, spec,
                             sizeof(FSSpec), &actualSize);
  if (result == noErr && actualSize != Size(sizeof(FSSpec))) return errAECoercionFail;
  return result;
}

bool IsFolder(const FSRef& ref) {
  FSCatalogInfo info;
  return FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr) == noErr &&
         (info.nodeFlags & kFSNodeIsDirectoryMask) != 0;
}

}  // namespace

FileTrackerPtr NewClearFileTracker() {
  auto* theFT = reinterpret_cast<FileTrackerPtr>(NewPtrClear(sizeof(FileTracker)));
  if (!theFT) return nullptr;
  theFT->fsSpec = reinterpret_cast<FSSpec*>(NewPtrClear(sizeof(FSSpec)));
  theFT->fsRef = reinterpret_cast<FSRef*>(NewPtrClear(sizeof(FSRef)));
  if (!theFT->fsSpec || !theFT->fsRef) {
    DisposeFileTracker(theFT);
    return nullptr;
  }
  theFT->version = 0;
  theFT->flags = 0;
  ClearFileTracker(theFT);
  return theFT;
}

void ClearFileTracker(FileTrackerPtr theFT) {
  if (!theFT) return;
  theFT->fsSpecIsValid = false;
  theFT->fsRefIsValid = false;
  theFT->openDataFork = false;
  theFT->openResFork = false;
  theFT->dataForkPerm = 0;
  theFT->dataForkRef = 0;
  theFT->dataForkLen = 0;
  theFT->dataForkOffset = 0;
  theFT->resForkPerm = 0;
  theFT->resForkRef = 0;
  theFT->resForkLen = 0;
  theFT->resForkOffest = 0;
}

void DisposeFileTracker(FileTrackerPtr theFT) {
  if (!theFT) return;
  if (theFT->fsSpec) DisposePtr(reinterpret_cast<Ptr>(theFT->fsSpec));
  if (theFT->fsRef) DisposePtr(reinterpret_cast<Ptr>(theFT->fsRef));
  DisposePtr(reinterpret_cast<Ptr>(theFT));
}

FileTrackerPtr CopyFileTracker(FileTrackerPtr /*theFT*/) {
  return NewClearFileTracker();
}

FileTrackerPtr NewFileTrackerWith(const FSSpec* theSpec, const FSRef* theRef) {
  FileTrackerPtr theFT = NewClearFileTracker();
  if (!theFT) return nullptr;
  if (theSpec) {
    *theFT->fsSpec = *theSpec;
    theFT->fsSpecIsValid = true;
    // A file that does not exist yet has no FSRef.
    if (!theRef) theFT->fsRefIsValid = FSpMakeFSRef(theFT->fsSpec, theFT->fsRef) == noErr;
  }
  if (theRef) {
    *theFT->fsRef = *theRef;
    theFT->fsRefIsValid = true;
    if (!theSpec) {
      AliasHandle alias = nullptr;
      if (FSNewAlias(nullptr, theRef, &alias) == noErr && alias) {
        Boolean wasChanged = false;
        theFT->fsSpecIsValid = ResolveAlias(nullptr, alias, theFT->fsSpec, &wasChanged) == noErr;
        DisposeHandle(reinterpret_cast<Handle>(alias));
      }
    }
  }
  return theFT;
}

OSErr OpenFile(FileTrackerPtr theFT) {
  if (!theFT || (!theFT->fsSpecIsValid && !theFT->fsRefIsValid)) return paramErr;
  if (OSErr namesResult = InitForkNames(); namesResult != noErr) return namesResult;
  // Forks are opened through the FSRef; a tracker that knows only its spec
  // gets the FSRef first, so that a stale one is never used.
  if (!theFT->fsRefIsValid) {
    OSErr refResult = FSpMakeFSRef(theFT->fsSpec, theFT->fsRef);
    if (refResult != noErr) return refResult;
    theFT->fsRefIsValid = true;
  }

  OSErr result = noErr;
  if (theFT->openResFork)
    result |= OpenOneFork(*theFT, gResourceForkName, theFT->resForkPerm, &theFT->resForkRef);
  if (theFT->openDataFork)
    result |= OpenOneFork(*theFT, gDataForkName, theFT->dataForkPerm, &theFT->dataForkRef);
  if (theFT->dataForkRef != 0) result |= FSGetForkSize(theFT->dataForkRef, &theFT->dataForkLen);
  if (theFT->resForkRef != 0) result |= FSGetForkSize(theFT->resForkRef, &theFT->resForkLen);
  return result;
}

OSErr OpenDataFork(FileTrackerPtr theFT) {
  if (!theFT) return paramErr;
  theFT->openDataFork = true;
  return OpenFile(theFT);
}

OSErr OpenResourceFork(FileTrackerPtr theFT) {
  if (!theFT) return paramErr;
  theFT->openResFork = true;
  return OpenFile(theFT);
}

OSErr OpenBothForks(FileTrackerPtr theFT) {
  if (!theFT) return paramErr;
  theFT->openDataFork = true;
  theFT->openResFork = true;
  return OpenFile(theFT);
}

OSErr CloseFile(FileTrackerPtr theFT) {
  if (!theFT) return paramErr;
  OSErr result = noErr;
  if (theFT->resForkRef != 0) result |= FSCloseFork(theFT->resForkRef);
  if (theFT->dataForkRef != 0) result |= FSCloseFork(theFT->dataForkRef);
  theFT->resForkRef = 0;
  theFT->dataForkRef = 0;
  return result;
}

OSErr SimpleGetFile(FileTrackerPtr theFT) {
  if (!theFT) return paramErr;
  NavReplyRecord reply;
  OSErr result = NavGetFile(nullptr, &reply, SharedDialogOptions(), nullptr, nullptr,
                            NewNavObjectFilterUPP(SLIBtheFilterProc), nullptr, nullptr);
  if (result != noErr || !reply.validRecord) {
    NavDisposeReply(&reply);
    return result != noErr ? result : OSErr(kSLibNoUsableFileErr);
  }
  FSSpec chosen;
  OSErr itemResult = ReplyItemSpec(reply, &chosen);
  NavDisposeReply(&reply);
  if (itemResult != noErr) return kSLibNoUsableFileErr;

  *theFT->fsSpec = chosen;
  theFT->fsSpecIsValid = true;
  result = FSpMakeFSRef(theFT->fsSpec, theFT->fsRef);
  theFT->fsRefIsValid = result == noErr;
  return result;
}

FileTrackerPtr SimplePutFile(FileTrackerPtr theFile, ConstStr255Param /*prompt*/,
                             ConstStr255Param /*startName*/) {
  NavReplyRecord reply;
  OSErr result = NavPutFile(nullptr, &reply, SharedDialogOptions(), nullptr, 0, 0, nullptr);
  FileTrackerPtr made = nullptr;
  FSSpec chosen;
  if (result == noErr && reply.validRecord && ReplyItemSpec(reply, &chosen) == noErr) {
    OSErr created = FSpCreate(&chosen, kUnknownCreator, 'TEXT', smSystemScript);
    // The user confirmed replacing the file that is there: it is used as it
    // is, unless it is a folder.
    bool replacesFile = reply.replacing && created == dupFNErr;
    FSRef ref;
    if ((created == noErr || replacesFile) && FSpMakeFSRef(&chosen, &ref) == noErr &&
        !(replacesFile && IsFolder(ref))) {
      made = NewFileTrackerWith(&chosen, &ref);
      if (made && reply.replacing) made->flags |= kFileTrackerReplacing;
    }
  }
  NavDisposeReply(&reply);
  return made ? made : theFile;
}

Boolean SLIBtheFilterProc(AEDesc* /*theItem*/, void* /*info*/, void* /*callBackUD*/,
                          NavFilterModes /*filterMode*/) {
  return true;
}

Boolean DoesFileExist(FileTrackerPtr theFile, AliasHandle theAlias) {
  if (theAlias) {
    FSSpec target;
    Boolean wasChanged = false;
    return ResolveAlias(nullptr, theAlias, &target, &wasChanged) == noErr;
  }
  if (!theFile) return false;
  if (theFile->fsRefIsValid)
    return FSGetCatalogInfo(theFile->fsRef, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr) ==
           noErr;
  if (theFile->fsSpecIsValid) {
    FInfo info;
    return FSpGetFInfo(theFile->fsSpec, &info) == noErr;
  }
  return false;
}
