// Installs an arbitrary dictionary and decodes an arbitrary token stream with
// it, then packs the stream's bytes as a text: every answer must come without
// a crash, a hang or a read outside the handles.
//
// Input: one byte of mode, two bytes (big-endian) of words length, the words;
// when bit 0 of the mode is clear, two more bytes of offsets length and the
// offsets (else the offsets are found from the words, when they can be); the
// rest is the token stream. Run with -close_fd_mask=2: a bad word number is
// announced on standard error.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "SupportTextLib/WordLibrary.h"
#include "toolbox/Memory.h"

namespace {

struct Input {
  const uint8_t* data;
  size_t size;

  // The next `count` bytes (fewer at the end) as a new handle.
  Handle Take(size_t count) {
    if (count > size) count = size;
    Handle h = NewHandle(Size(count));
    if (h && count) std::memcpy(*h, data, count);
    data += count;
    size -= count;
    return h;
  }
  size_t Length() {
    size_t length = size >= 2 ? size_t(data[0]) << 8 | data[1] : 0;
    size_t used = size >= 2 ? 2 : size;
    data += used;
    size -= used;
    return length;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Input in{data + 1, size - 1};
  const uint8_t mode = data[0];
  Handle words = in.Take(in.Length());
  Handle offsets = (mode & 1) ? MakeTextLibOffsets(words) : nullptr;
  if (!offsets) offsets = in.Take(in.Length());
  Handle tokens = in.Take(in.size);
  SetTextLib(words, offsets);

  DisposeHandle(ExtractPassage(tokens));
  Str255 word;
  for (UInt32 n = 0; n < 4; ++n) {
    RetreiveAWord(n, word);
    DisposeHandle(ExtractOneWord(n));
  }
  DisposeHandle(reinterpret_cast<Handle>(AddHandleToTextLib(tokens)));

  SetTextLib(nullptr, nullptr);
  DisposeHandle(words);
  DisposeHandle(offsets);
  DisposeHandle(tokens);
  return 0;
}
