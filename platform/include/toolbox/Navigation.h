#pragma once
// Navigation Services, the classic open and save dialogs: the host asks the
// user (the desktop's own file chooser on a real display, the script on the
// headless host) and the answer comes back as a reply record whose selection
// lists the chosen item.
//
// Covers: default dialog options (NavGetDefaultDialogOptions), asking for one
// file to open (NavGetFile) and for a file to save into (NavPutFile), the
// object filter of the open dialog (NewNavObjectFilterUPP), and releasing the
// reply (NavDisposeReply).
// Leaves out: the Carbon dialog objects (NavCreate...Dialog), several items
// at once, default locations, event and preview callbacks (accepted, never
// called: the desktop's chooser runs on its own), type lists (every file is
// offered), translation, stationery, custom controls and button labels.
//
// How a dialog maps onto the host:
// * The question shown is the options' windowTitle, else their message, else
//   their clientName, else "Open" or "Save" (Mac OS Roman, shown as UTF-8);
//   the save dialog starts with the options' savedFileName.
// * Each selection item is a file item (typeFileURL): AEGetNthPtr gives it as
//   an FSSpec (typeFSS) when its name can be an FSSpec name, as an FSRef
//   (typeFSRef) when the item exists, or as the URL.
// * The item chosen in the open dialog must exist. The filter, when given, is
//   asked about it (as a typeFSRef descriptor, with NavFileOrFolderInfo); an
//   item it refuses cannot be chosen, which ends the dialog as a cancel.
// * In the save dialog the chooser has asked the user to confirm replacing a
//   file that exists already; the reply's `replacing` says it does.

#include "toolbox/AEDataModel.h"
#include "toolbox/Types.h"

using NavDialogOptionFlags = UInt32;
enum : NavDialogOptionFlags {
  kNavDontAddTranslateItems = 0x00000004,
  kNavAllowStationery = 0x00000020,
  kNavAllowPreviews = 0x00000040,
  kNavAllowMultipleFiles = 0x00000080,
  kNavAllowInvisibleFiles = 0x00000100,
  kNavDontConfirmReplacement = 0x00010000,
  kNavDefaultNavDlogOptions =
      kNavDontAddTranslateItems | kNavAllowStationery | kNavAllowPreviews | kNavAllowMultipleFiles,
};

enum : UInt16 { kNavDialogOptionsVersion = 0, kNavReplyRecordVersion = 2 };

enum : OSErr {
  kNavInvalidSystemConfigErr = -5696,  // no host to show a dialog on
};

// These records are kept in memory only and hold pointers, so they keep the
// machine's natural alignment.
struct NavDialogOptions {
  UInt16 version;
  NavDialogOptionFlags dialogOptionFlags;
  Point location;  // (-1, -1): where the host likes
  Str255 clientName;
  Str255 windowTitle;
  Str255 actionButtonLabel;
  Str255 cancelButtonLabel;
  Str255 savedFileName;
  Str255 message;
  UInt32 preferenceKey;
  Handle popupExtension;
};

struct NavReplyRecord {
  UInt16 version;
  Boolean validRecord;  // the user chose an item
  Boolean replacing;    // save: the chosen file exists and is to be replaced
  Boolean isStationery;
  Boolean translationNeeded;
  AEDescList selection;  // the chosen items, from 1
  SInt16 keyScript;
  Handle fileTranslation;
};

// What the open dialog's filter is told about an item.
struct NavFileOrFolderInfo {
  UInt16 version;
  Boolean isFolder;
  Boolean visible;  // false for names that start with '.'
};

using NavFilterModes = SInt16;
enum : NavFilterModes { kNavFilteringBrowserList = 0 };

struct NavCBRec;
using NavCBRecPtr = NavCBRec*;
using NavEventCallbackMessage = SInt32;
using NavEventProcPtr = void (*)(NavEventCallbackMessage callBackSelector,
                                 NavCBRecPtr callBackParms, void* callBackUD);
using NavPreviewProcPtr = Boolean (*)(NavCBRecPtr callBackParms, void* callBackUD);
// True when `theItem` may be shown and chosen. `info` points to a
// NavFileOrFolderInfo.
using NavObjectFilterProcPtr = Boolean (*)(AEDesc* theItem, void* info, void* callBackUD,
                                           NavFilterModes filterMode);
using NavEventUPP = NavEventProcPtr;
using NavPreviewUPP = NavPreviewProcPtr;
using NavObjectFilterUPP = NavObjectFilterProcPtr;

struct NavTypeList;
using NavTypeListHandle = NavTypeList**;

// Fills `dialogOptions` with the defaults: kNavDefaultNavDlogOptions,
// location (-1, -1), empty strings, no preference key. paramErr for null.
OSErr NavGetDefaultDialogOptions(NavDialogOptions* dialogOptions);

// Asks the user for one existing file. noErr with a valid reply holding the
// item; userCanceledErr with a reply that is not valid when the user cancels
// (or the filter refuses the item); fnfErr when the chosen item is gone;
// kNavInvalidSystemConfigErr when there is no host; paramErr for a null reply.
// The reply is always left fit for NavDisposeReply.
OSErr NavGetFile(AEDesc* defaultLocation, NavReplyRecord* reply, NavDialogOptions* dialogOptions,
                 NavEventUPP eventProc, NavPreviewUPP previewProc, NavObjectFilterUPP filterProc,
                 NavTypeListHandle typeList, void* callBackUD);

// Asks the user for a file to save into (which need not exist). Results as
// NavGetFile; `replacing` is set when the chosen file exists. The file type
// and creator are accepted and not used: nothing is created here.
OSErr NavPutFile(AEDesc* defaultLocation, NavReplyRecord* reply, NavDialogOptions* dialogOptions,
                 NavEventUPP eventProc, OSType fileType, OSType fileCreator, void* callBackUD);

// Releases the reply's selection and marks it not valid. paramErr for null.
OSErr NavDisposeReply(NavReplyRecord* reply);

// The filter routine as the dialogs take it, and its release (nothing to do).
NavObjectFilterUPP NewNavObjectFilterUPP(NavObjectFilterProcPtr userRoutine);
void DisposeNavObjectFilterUPP(NavObjectFilterUPP userUPP);
Boolean InvokeNavObjectFilterUPP(AEDesc* theItem, void* info, void* callBackUD,
                                 NavFilterModes filterMode, NavObjectFilterUPP userUPP);
