// Relocatable blocks. Each handle is the first field of a small record that
// also keeps the block's size, its spare room and its state; the block
// itself comes from malloc. Bytes between the logical size and the room are
// poisoned for AddressSanitizer, so a read past the end of a handle is caught
// even when it stays inside the allocation.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

#include "memory/Accounting.h"
#include "toolbox/Memory.h"

namespace {

constexpr UInt32 kHandleTag = 'hndl';
constexpr UInt32 kDeadTag = 'dead';

struct HandleRecord {
  Ptr master;  // first, so that a Handle is the address of the record
  Size size;
  Size room;
  UInt8 state;
  UInt32 tag;
};

// Room for `size` bytes: at least 16, a multiple of 16.
Size RoomFor(Size size) {
  return size <= 16 ? 16 : (size + 15) & ~Size(15);
}

HandleRecord* RecordOf(Handle h) {
  auto* record = reinterpret_cast<HandleRecord*>(h);
  assert(record->tag == kHandleTag && "not a live handle");
  return record;
}

void PoisonSpareRoom(const HandleRecord& r) {
  ASAN_UNPOISON_MEMORY_REGION(r.master, size_t(r.room));
  ASAN_POISON_MEMORY_REGION(r.master + r.size, size_t(r.room - r.size));
}

// The shared body of NewHandle and NewHandleClear.
Handle MakeHandle(Size byteCount, bool clear) {
  if (byteCount < 0) {
    memory::SetMemError(paramErr);
    return nullptr;
  }
  if (byteCount > memory::kMaxBlockSize || !memory::ReserveBytes(byteCount)) {
    memory::SetMemError(memFullErr);
    return nullptr;
  }
  Size room = RoomFor(byteCount);
  auto* record = new (std::nothrow) HandleRecord{nullptr, byteCount, room, 0, kHandleTag};
  Ptr block = record ? static_cast<Ptr>(std::malloc(size_t(room))) : nullptr;
  if (!block) {
    delete record;
    memory::ReleaseBytes(byteCount);
    memory::SetMemError(memFullErr);
    return nullptr;
  }
  if (clear) std::memset(block, 0, size_t(room));
  record->master = block;
  PoisonSpareRoom(*record);
  memory::CountBlock(+1);
  memory::SetMemError(noErr);
  return &record->master;
}

// The record of a handle, or null (with nilHandleErr set) for a null handle.
HandleRecord* Checked(Handle h) {
  if (!h) {
    memory::SetMemError(nilHandleErr);
    return nullptr;
  }
  memory::SetMemError(noErr);
  return RecordOf(h);
}

void SetStateBits(Handle h, UInt8 set, UInt8 clear) {
  if (HandleRecord* r = Checked(h)) r->state = UInt8((r->state & ~clear) | set);
}

}  // namespace

Handle NewHandle(Size byteCount) {
  return MakeHandle(byteCount, /*clear=*/false);
}

Handle NewHandleClear(Size byteCount) {
  return MakeHandle(byteCount, /*clear=*/true);
}

void DisposeHandle(Handle h) {
  HandleRecord* r = Checked(h);
  if (!r) return;
  ASAN_UNPOISON_MEMORY_REGION(r->master, size_t(r->room));
  std::free(r->master);
  memory::ReleaseBytes(r->size);
  memory::CountBlock(-1);
  r->tag = kDeadTag;
  delete r;
}

Size GetHandleSize(Handle h) {
  HandleRecord* r = Checked(h);
  return r ? r->size : 0;
}

void SetHandleSize(Handle h, Size newSize) {
  HandleRecord* r = Checked(h);
  if (!r) return;
  if (newSize < 0) {
    memory::SetMemError(paramErr);
    return;
  }
  if (newSize > memory::kMaxBlockSize) {
    memory::SetMemError(memFullErr);
    return;
  }
  const bool locked = r->state & 0x80;
  if (newSize <= r->size) {
    Size freed = r->size - newSize;
    r->size = newSize;
    // A large block that shrinks a lot gives its room back when it may move.
    if (!locked && r->room > 4096 && RoomFor(newSize) < r->room / 4) {
      ASAN_UNPOISON_MEMORY_REGION(r->master, size_t(r->room));
      if (Ptr smaller = static_cast<Ptr>(std::realloc(r->master, size_t(RoomFor(newSize))))) {
        r->master = smaller;
        r->room = RoomFor(newSize);
      }
    }
    PoisonSpareRoom(*r);
    memory::ReleaseBytes(freed);
    return;
  }

  Size added = newSize - r->size;
  if (newSize > r->room && locked) {
    // The block would have to move, and a locked block never moves.
    memory::SetMemError(memFullErr);
    return;
  }
  if (!memory::ReserveBytes(added)) {
    memory::SetMemError(memFullErr);
    return;
  }
  if (newSize > r->room) {
    // Extra room so that a handle grown piece by piece is not copied each time.
    Size room = RoomFor(std::min(memory::kMaxBlockSize, newSize + newSize / 4));
    ASAN_UNPOISON_MEMORY_REGION(r->master, size_t(r->room));
    Ptr moved = static_cast<Ptr>(std::realloc(r->master, size_t(room)));
    if (!moved) {
      PoisonSpareRoom(*r);
      memory::ReleaseBytes(added);
      memory::SetMemError(memFullErr);
      return;
    }
    r->master = moved;
    r->room = room;
  }
  r->size = newSize;
  PoisonSpareRoom(*r);
}

void HLock(Handle h) {
  SetStateBits(h, 0x80, 0);
}

void HUnlock(Handle h) {
  SetStateBits(h, 0, 0x80);
}

SInt8 HGetState(Handle h) {
  HandleRecord* r = Checked(h);
  return r ? SInt8(r->state) : 0;
}

void HSetState(Handle h, SInt8 flags) {
  SetStateBits(h, UInt8(flags) & 0xE0, 0xE0);
}

void HPurge(Handle h) {
  SetStateBits(h, 0x40, 0);
}

void HNoPurge(Handle h) {
  SetStateBits(h, 0, 0x40);
}

void HSetRBit(Handle h) {
  SetStateBits(h, 0x20, 0);
}

void HClrRBit(Handle h) {
  SetStateBits(h, 0, 0x20);
}

void MoveHHi(Handle h) {
  HandleRecord* r = Checked(h);
  if (r && (r->state & 0x80)) memory::SetMemError(memLockedErr);
}

OSErr HandToHand(Handle* theHndl) {
  if (!theHndl || !*theHndl) {
    memory::SetMemError(nilHandleErr);
    return nilHandleErr;
  }
  HandleRecord* source = RecordOf(*theHndl);
  Handle copy = NewHandle(source->size);
  if (!copy) return MemError();
  if (source->size) std::memcpy(*copy, source->master, size_t(source->size));
  *theHndl = copy;
  return noErr;
}

OSErr PtrToHand(const void* srcPtr, Handle* dstHndl, long size) {
  assert(dstHndl && "PtrToHand needs somewhere to put the handle");
  *dstHndl = nullptr;
  if (size < 0 || (size > 0 && !srcPtr)) {
    memory::SetMemError(paramErr);
    return paramErr;
  }
  Handle h = NewHandle(size);
  if (!h) return MemError();
  if (size) std::memcpy(*h, srcPtr, size_t(size));
  *dstHndl = h;
  return noErr;
}
