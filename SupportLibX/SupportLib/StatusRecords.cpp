/*
 * Maintains a doubly linked list of movable status records. Each record holds a unique identifier,
 * two timestamps and a message given either as owned text or as resource numbers. AddStatusRecord
 * builds a record or takes one ready-made, then appends it. RemoveStatusRecord unlinks a record by
 * identifier or by handle and frees it along with any text it owns. GetStatusTextHandle always
 * gives the caller a new handle of the message text. Adding and removing can both invalidate a
 * window of the given kind so that it redraws.
 */
#include "SupportLib/StatusRecords.h"

#include <cstring>

#include "SupportLib/Formatting.h"
#include "SupportLib/HandleBytes.h"
#include "SupportLib/WindowControl.h"
#include "toolbox/Memory.h"
#include "toolbox/Processes.h"
#include "toolbox/Resources.h"
#include "toolbox/Time.h"
#include "toolbox/Windows.h"

namespace {

constexpr ResType kTextType = 'TEXT';
constexpr ResType kStringType = 'STR ';

bool IdInUse(StatusRecordHdl head, UInt32 id) {
  for (StatusRecordHdl r = head; r; r = (**r).next)
    if ((**r).statusID == id) return true;
  return false;
}

// Two draws of the random generator, high half first; never 0 (which asks
// RemoveStatusRecord to go by record) and never an identifier in the list.
UInt32 NewStatusID(StatusRecordHdl head) {
  // Random gives a signed short, and the UInt16 cast stops sign extension: 0x1234 and 0xABCD make
  // 0x1234ABCD. The loop repeats until the value is nonzero and not already in the list.
  UInt32 id;
  do {
    const UInt16 high = static_cast<UInt16>(Random());
    const UInt16 low = static_cast<UInt16>(Random());
    id = UInt32(high) << 16 | low;
  } while (id == 0 || IdInUse(head, id));
  return id;
}

UInt32 ActiveTicks() {
  ProcessSerialNumber psn;
  GetCurrentProcess(&psn);
  Str255 name;
  FSSpec spec;
  // GetProcessInformation writes a name and a file spec, so buffers for both must be supplied. A
  // failed call gives 0 ticks.
  ProcessInfoRec info{};
  info.processInfoLength = sizeof info;
  info.processName = name;
  info.processAppSpec = &spec;
  return GetProcessInformation(&psn, &info) == noErr ? info.processActiveTime : 0;
}

void InvalidateStatusWindow(SInt16 kind) {
  WindowRef window = FindWindowByKind(kind);
  // A missing or hidden window is left alone.
  if (!window || !IsWindowVisible(window)) return;
  Rect bounds;
  GetWindowPortBounds(window, &bounds);
  InvalWindowRect(window, &bounds);
}

bool OwnsData(const StatusRecord& r) {
  return r.messageType == kstypeTextHandle || r.messageType == kstypeStr255;
}

// The resource is released after copying, so the caller owns a copy that does not depend on it.
Handle CopyOfResource(ResType type, SInt16 id) {
  Handle resource = GetResource(type, id);
  if (!resource) return nullptr;
  Handle copy = CopyHandle(resource);
  ReleaseResource(resource);
  return copy;
}

}  // namespace

OSErr AddStatusRecord(StatusRecordHdl* qHead, StatusMessageType theType, StatusRecordHdl record,
                      const void* theData, Boolean update, SInt16 kind) {
  if (!qHead) return paramErr;
  // A record passed in is appended as it is; theType and theData are then ignored. A new record
  // starts zero-filled.
  if (!record) {
    record = reinterpret_cast<StatusRecordHdl>(NewHandleClear(sizeof(StatusRecord)));
    if (!record) return memFullErr;
    unsigned long now = 0;
    GetDateTime(&now);
    const UInt32 active = ActiveTicks();
    const UInt32 id = NewStatusID(*qHead);
    StatusRecord& r = **record;
    r.messageType = theType;
    r.whenAbsolute = static_cast<UInt32>(now);
    r.whenProgramRun = active;
    r.statusID = id;
    bool copied = true;
    if (theData) {
      switch (theType) {
        case kstypeIndString: {
          SInt16 pair[2];
          // theData is read as two SInt16 values: the list's resource ID, then the index.
          std::memcpy(pair, theData, sizeof pair);
          r.types.resInfo = {pair[0], pair[1]};
          break;
        }
        case kstypeTextHandle:
          r.types.statusData = CopyHandle(*static_cast<const Handle*>(theData));
          copied = r.types.statusData != nullptr;
          break;
        case kstypeResText:
        case kstypeResString:
          // Only the ID is read, so the index stays 0 from the zero fill.
          std::memcpy(&r.types.resInfo.resID, theData, sizeof(SInt16));
          break;
        case kstypeStr255: {
          r.types.statusData = StringToHandle(static_cast<ConstStr255Param>(theData));
          copied = r.types.statusData != nullptr;
          break;
        }
      }
    }
    // If a copy fails, the new record is disposed before the list is touched.
    if (!copied) {
      DisposeHandle(reinterpret_cast<Handle>(record));
      return memFullErr;
    }
  }

  (**record).next = nullptr;
  (**record).back = nullptr;
  // The links are reset first, so a reused record carries no stale neighbours. Appending walks to
  // the tail.
  if (!*qHead) {
    *qHead = record;
  } else {
    StatusRecordHdl last = *qHead;
    while ((**last).next) last = (**last).next;
    (**last).next = record;
    (**record).back = last;
  }
  if (update) InvalidateStatusWindow(kind);
  return noErr;
}

OSErr RemoveStatusRecord(StatusRecordHdl* qHead, UInt32 id, StatusRecordHdl record, Boolean update,
                         SInt16 kind) {
  // A null head and an unmatched record both give noErr.
  if (!qHead) return noErr;
  StatusRecordHdl found = *qHead;
  while (found && (id != 0 ? (**found).statusID != id : found != record)) found = (**found).next;
  if (found) {
    StatusRecordHdl before = (**found).back, after = (**found).next;
    if (before) (**before).next = after;
    if (after) (**after).back = before;
    if (*qHead == found) *qHead = after;
  }
  // The window is invalidated before the record is freed, even when nothing was found.
  if (update) InvalidateStatusWindow(kind);
  if (found) {
    // Only the text-handle and Str255 kinds own statusData; the other kinds hold resource numbers
    // in that union.
    if (OwnsData(**found) && (**found).types.statusData) DisposeHandle((**found).types.statusData);
    DisposeHandle(reinterpret_cast<Handle>(found));
  }
  return noErr;
}

// Every case returns a new handle for the caller to dispose of. theID is not read, and an unknown
// kind gives null.
Handle GetStatusTextHandle(StatusRecordHdl theRecord, UInt32 /*theID*/) {
  if (!theRecord) return nullptr;
  const StatusRecord& r = **theRecord;
  switch (r.messageType) {
    case kstypeIndString: {
      Str255 text;
      GetIndString(text, r.types.resInfo.resID, r.types.resInfo.index);
      return StringToHandle(text);
    }
    case kstypeTextHandle:
    case kstypeStr255:
      return CopyHandle(r.types.statusData);
    case kstypeResText:
      return CopyOfResource(kTextType, r.types.resInfo.resID);
    case kstypeResString:
      return CopyOfResource(kStringType, r.types.resInfo.resID);
  }
  return nullptr;
}
