// Non-relocatable blocks and block moves. A pointer block carries a small
// header in front of the caller's bytes that keeps its size.
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "memory/Accounting.h"
#include "toolbox/Memory.h"

namespace {

constexpr UInt32 kPtrTag = 'nptr';
constexpr UInt32 kDeadTag = 'dead';

// 16 bytes, so the caller's bytes keep malloc's alignment.
struct alignas(16) PtrHeader {
  Size size;
  UInt32 tag;
};
static_assert(sizeof(PtrHeader) == 16, "the header keeps 16-byte alignment");

// Steps back one 16-byte header from the caller's pointer to reach the stored size and tag. The
// assert rejects any pointer whose header does not carry kPtrTag, which covers pointers not made
// by MakePtr, and is active only when asserts are compiled in.
PtrHeader* HeaderOf(Ptr p) {
  auto* header = reinterpret_cast<PtrHeader*>(p) - 1;
  assert(header->tag == kPtrTag && "not a live pointer block");
  return header;
}

Ptr MakePtr(Size byteCount, bool clear) {
  // A negative size is a parameter error, kept apart from memFullErr, which covers sizes over
  // kMaxBlockSize or over the accounting budget.
  if (byteCount < 0) {
    memory::SetMemError(paramErr);
    return nullptr;
  }
  if (byteCount > memory::kMaxBlockSize || !memory::ReserveBytes(byteCount)) {
    memory::SetMemError(memFullErr);
    return nullptr;
  }
  size_t total = sizeof(PtrHeader) + size_t(byteCount);
  void* block = clear ? std::calloc(1, total) : std::malloc(total);
  if (!block) {
    // Gives back the reservation made above, so the accounted bytes match live blocks only.
    memory::ReleaseBytes(byteCount);
    memory::SetMemError(memFullErr);
    return nullptr;
  }
  auto* header = static_cast<PtrHeader*>(block);
  header->size = byteCount;
  header->tag = kPtrTag;
  memory::CountBlock(+1);
  memory::SetMemError(noErr);
  // The caller gets the bytes just past the header: if malloc returns address A, the caller sees A
  // + 16, and HeaderOf reverses this.
  return reinterpret_cast<Ptr>(header + 1);
}

}  // namespace

Ptr NewPtr(Size byteCount) {
  return MakePtr(byteCount, /*clear=*/false);
}

Ptr NewPtrClear(Size byteCount) {
  return MakePtr(byteCount, /*clear=*/true);
}

void DisposePtr(Ptr p) {
  if (!p) {
    memory::SetMemError(paramErr);
    return;
  }
  PtrHeader* header = HeaderOf(p);
  memory::ReleaseBytes(header->size);
  memory::CountBlock(-1);
  // Overwrites the tag before freeing, so the header no longer carries kPtrTag.
  header->tag = kDeadTag;
  std::free(header);
  memory::SetMemError(noErr);
}

Size GetPtrSize(Ptr p) {
  if (!p) {
    memory::SetMemError(paramErr);
    return 0;
  }
  memory::SetMemError(noErr);
  return HeaderOf(p)->size;
}

void BlockMove(const void* srcPtr, void* destPtr, Size byteCount) {
  // Zero or negative counts return before the null check, so an empty move may pass null ends;
  // memmove allows the two ranges to overlap.
  if (byteCount <= 0) return;
  assert(srcPtr && destPtr && "BlockMove of bytes needs both ends");
  std::memmove(destPtr, srcPtr, size_t(byteCount));
}

void BlockMoveData(const void* srcPtr, void* destPtr, Size byteCount) {
  BlockMove(srcPtr, destPtr, byteCount);
}
