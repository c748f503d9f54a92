#pragma once
// Status records: an application's list of pending status messages, each
// remembering where its text lives and when it was made. The application
// owns a StatusRecordHdl variable holding the first (oldest) record, or
// null for an empty list, and passes its address; records are appended at
// the end of the doubly linked chain. A record owns its statusData handle
// (kinds kstypeTextHandle and kstypeStr255); the list owns its records.

#include "toolbox/Types.h"

enum StatusMessageType : UInt32 {
  kstypeIndString = 0,   // string `index` of the string list 'STR#' `resID`
  kstypeTextHandle = 1,  // a copy of the caller's handle of text
  kstypeResText = 2,     // the 'TEXT' resource `resID`
  kstypeResString = 3,   // the 'STR ' resource `resID`
  kstypeStr255 = 4,      // a handle of a length-prefixed string's characters
};

struct StatusResInfo {
  SInt16 resID;
  SInt16 index;
};

struct StatusRecord;
using StatusRecordPtr = StatusRecord*;
using StatusRecordHdl = StatusRecord**;

struct StatusRecord {
  UInt32 whenAbsolute;    // GetDateTime at creation
  UInt32 whenProgramRun;  // the process's active time at creation, in ticks
  Boolean expires;        // kept for the application; false on creation
  UInt32 when;            // kept for the application; 0 on creation
  UInt32 statusID;        // unique within its list, never 0
  StatusMessageType messageType;
  union {
    StatusResInfo resInfo;
    Handle statusData;
  } types;
  StatusRecordHdl next;
  StatusRecordHdl back;
};

// Appends `record` as it is (its `back` set), or, when record is null, a new
// record of `theType` made from `theData`: for kstypeIndString two SInt16
// (resource ID, index); kstypeTextHandle a Handle (copied); kstypeResText
// and kstypeResString an SInt16 resource ID; kstypeStr255 a length-prefixed
// string. With `update`, the visible window of kind `kind` is invalidated
// whole. 0, or memFullErr (-108) with nothing appended when the record or
// its copy of the text cannot be allocated.
OSErr AddStatusRecord(StatusRecordHdl* qHead, StatusMessageType theType, StatusRecordHdl record,
                      const void* theData, Boolean update, SInt16 kind);

// Unlinks and disposes of the first record whose statusID is `id`, or with
// id 0 the record `record`; nothing when there is none. With `update`, the
// status window is invalidated either way. Always 0.
OSErr RemoveStatusRecord(StatusRecordHdl* qHead, UInt32 id, StatusRecordHdl record, Boolean update,
                         SInt16 kind);

// A new handle (the caller's) of the record's text: the string list entry's
// characters, a copy of statusData, or a copy of the 'TEXT' or 'STR '
// resource's bytes (for 'STR ' its length byte first). Null for an unknown
// messageType or a missing resource. theID is not used.
Handle GetStatusTextHandle(StatusRecordHdl theRecord, UInt32 theID);
