// Writing and reading a picture's operation stream (layout: Pictures.cpp).

#include <atomic>
#include <bit>
#include <cstring>
#include <new>

#include "quickdraw/Pictures.h"
#include "quickdraw/SharedImages.h"
#include "system/ProcessState.h"
#include "toolbox/Memory.h"

namespace qd::pict {
namespace {

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// Both readers decode big-endian, matching the byte order of Put16 and Put32.
UInt16 Read16(const UInt8* p) {
  return UInt16((p[0] << 8) | p[1]);
}
UInt32 Read32(const UInt8* p) {
  return (UInt32(p[0]) << 24) | (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | UInt32(p[3]);
}

bool EqualPattern(const Pattern& a, const Pattern& b) {
  return std::memcmp(a.pat, b.pat, sizeof a.pat) == 0;
}
bool EqualColor(const RGBColor& a, const RGBColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}  // namespace

// --- Drawing state -----------------------------------------------------------

DrawState DrawState::Of(CGrafPtr port) {
  // A null port gives a default-constructed state.
  DrawState state;
  if (!port) return state;
  state.pnSize = port->pnSize;
  state.pnMode = port->pnMode;
  state.pnPat = port->pnPat;
  state.fillPat = port->fillPat;
  state.bkPat = port->bkPat;
  state.fgColor = port->rgbFgColor;
  state.bkColor = port->rgbBkColor;
  state.txFont = port->txFont;
  state.txFace = port->txFace;
  state.txSize = port->txSize;
  state.txMode = port->txMode;
  return state;
}

// Record writes a state operation only when this returns false, so every field that PutState
// stores must be compared here, or a change to it would go unrecorded.
bool DrawState::operator==(const DrawState& o) const {
  return pnSize.h == o.pnSize.h && pnSize.v == o.pnSize.v && pnMode == o.pnMode &&
         EqualPattern(pnPat, o.pnPat) && EqualPattern(fillPat, o.fillPat) &&
         EqualPattern(bkPat, o.bkPat) && EqualColor(fgColor, o.fgColor) &&
         EqualColor(bkColor, o.bkColor) && txFont == o.txFont && txFace == o.txFace &&
         txSize == o.txSize && txMode == o.txMode;
}

// --- Writer ------------------------------------------------------------------

void StreamWriter::Begin(Opcode opcode) {
  // The start is remembered so that End can patch the length. The 8 header bytes are the opcode, a
  // zero word and the length.
  mOpStart = mBytes.size();
  Put16(opcode);
  Put16(0);
  Put32(0);  // the payload length, filled in by End
}

// Pads the payload to a multiple of 4 before measuring it, which StreamReader::Next requires. For
// example, a text operation with 5 bytes of text has 12 + 4 + 5 = 21 payload bytes and is padded
// to 24.
void StreamWriter::End() {
  while (mBytes.size() % 4) mBytes.push_back(0);
  const UInt32 length = UInt32(mBytes.size() - mOpStart - kOpHeaderSize);
  // The length sits big-endian in header bytes 4 to 7, where Next reads it.
  UInt8* field = mBytes.data() + mOpStart + 4;
  field[0] = UInt8(length >> 24);
  field[1] = UInt8(length >> 16);
  field[2] = UInt8(length >> 8);
  field[3] = UInt8(length);
}

void StreamWriter::Put16(UInt16 value) {
  mBytes.push_back(UInt8(value >> 8));
  mBytes.push_back(UInt8(value));
}

void StreamWriter::Put32(UInt32 value) {
  Put16(UInt16(value >> 16));
  Put16(UInt16(value));
}

// Vertical comes before horizontal, as in PutRect's top, left, bottom, right; GetPoint and GetRect
// read back in the same order.
void StreamWriter::PutPoint(Point point) {
  Put16(UInt16(point.v));
  Put16(UInt16(point.h));
}

void StreamWriter::PutRect(const Rect& rect) {
  Put16(UInt16(rect.top));
  Put16(UInt16(rect.left));
  Put16(UInt16(rect.bottom));
  Put16(UInt16(rect.right));
}

void StreamWriter::PutBytes(const void* bytes, size_t count) {
  const auto* p = static_cast<const UInt8*>(bytes);
  mBytes.insert(mBytes.end(), p, p + count);
}

// Must match PayloadReader::GetState field for field: 4 + 2 + 2 + 24 + 12 + 8 = 52 bytes. The zero
// word after pnMode is skipped on reading.
void StreamWriter::PutState(const DrawState& s) {
  PutPoint(s.pnSize);
  Put16(UInt16(s.pnMode));
  Put16(0);
  PutBytes(s.pnPat.pat, 8);
  PutBytes(s.fillPat.pat, 8);
  PutBytes(s.bkPat.pat, 8);
  for (const RGBColor& c : {s.fgColor, s.bkColor}) {
    Put16(c.red);
    Put16(c.green);
    Put16(c.blue);
  }
  Put16(UInt16(s.txFont));
  Put16(UInt16(s.txFace));
  Put16(UInt16(s.txSize));
  Put16(UInt16(s.txMode));
}

// Sets the final length now, because the pixels are appended afterwards without a call to End. For
// a 10 by 20 image the length is kImageFieldsSize + 800.
void StreamWriter::BeginImage(const Rect& dstRect, SInt32 width, SInt32 height, SInt16 mode,
                              UInt32 serial) {
  Begin(kOpImage);
  PutRect(dstRect);
  Put32(UInt32(width));
  Put32(UInt32(height));
  Put16(UInt16(mode));
  Put16(0);
  Put32(serial);
  // The pixels that follow fill the payload exactly (4 bytes each).
  const UInt32 length = UInt32(kImageFieldsSize + size_t(width) * size_t(height) * 4);
  UInt8* field = mBytes.data() + mOpStart + 4;
  field[0] = UInt8(length >> 24);
  field[1] = UInt8(length >> 16);
  field[2] = UInt8(length >> 8);
  field[3] = UInt8(length);
}

// Source rows may be rowBytes apart, while output rows are packed at width * 4. The cleared byte
// is byte 3 of each pixel on little-endian machines and byte 0 on big-endian ones.
void CopyPixels(UInt8* out, const UInt32* pixels, SInt32 width, SInt32 height, long rowBytes) {
  // Pixels stay in the machine's byte order so that drawing reads them in
  // place; the unused top byte is cleared.
  const auto* row = reinterpret_cast<const UInt8*>(pixels);
  for (SInt32 y = 0; y < height; ++y, row += rowBytes, out += size_t(width) * 4) {
    std::memcpy(out, row, size_t(width) * 4);
    for (SInt32 x = 0; x < width; ++x) out[4 * x + (kLittleEndian ? 3 : 0)] = 0;
  }
}

// On failure the buffer is cut back to where this operation began, so no half-written image
// remains. mFailed is also set, which ClosePicture checks before storing.
bool StreamWriter::PutImage(const Rect& dstRect, const UInt32* pixels, SInt32 width, SInt32 height,
                            long rowBytes, SInt16 mode, UInt32 serial) {
  const size_t start = mBytes.size();
  try {
    BeginImage(dstRect, width, height, mode, serial);
    const size_t at = mBytes.size();
    mBytes.resize(at + size_t(width) * size_t(height) * 4);
    CopyPixels(mBytes.data() + at, pixels, width, height, rowBytes);
    return true;
  } catch (const std::bad_alloc&) {
    mBytes.resize(start);
    mFailed = true;
    return false;
  }
}

PicHandle NewImagePicture(const Rect& frame, const UInt32* pixels, SInt32 width, SInt32 height,
                          long rowBytes, SInt16 mode) {
  // Written straight into the handle: an image can be hundreds of megabytes.
  StreamWriter head;
  try {
    head.BeginImage(frame, width, height, mode, NextImageSerial());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Computed in 64 bits so the product cannot wrap. A 30000 by 30000 image needs 3.6e9 bytes,
  // which is over the limit, so the result is null.
  const UInt64 total = kStreamStart + head.Bytes().size() + UInt64(width) * UInt64(height) * 4;
  if (total > 0x7FFFFFFF) return nullptr;
  auto pic = reinterpret_cast<PicHandle>(NewHandle(Size(total)));
  if (!pic) return nullptr;
  UInt8* bytes = reinterpret_cast<UInt8*>(*pic);
  (*pic)->picSize = SInt16(UInt16(total & 0xFFFF));
  (*pic)->picFrame = frame;
  // The big-endian format tag at kHeaderSize is what StreamReader checks before reading anything.
  bytes[kHeaderSize] = UInt8(kFormatTag >> 8);
  bytes[kHeaderSize + 1] = UInt8(kFormatTag & 0xFF);
  std::memcpy(bytes + kStreamStart, head.Bytes().data(), head.Bytes().size());
  CopyPixels(bytes + kStreamStart + head.Bytes().size(), pixels, width, height, rowBytes);
  return pic;
}

// --- Reader ------------------------------------------------------------------

StreamReader::StreamReader(const UInt8* block, size_t size) : mBlock(block), mSize(size) {
  // A null or short block, or a wrong tag, leaves the reader invalid, and Next then returns false
  // at once.
  mValid = block && size >= kStreamStart && Read16(block + kHeaderSize) == kFormatTag;
}

bool StreamReader::Next(OpView& op) {
  // Running out of bytes for another header ends iteration without marking the reader invalid.
  if (!mValid || mSize - mOffset < kOpHeaderSize) return false;
  const UInt8* header = mBlock + mOffset;
  const UInt32 length = Read32(header + 4);
  // Because the length is checked against the remaining bytes, every payload handed out lies
  // inside the block.
  if (length > mSize - mOffset - kOpHeaderSize || length % 4) {
    mValid = false;  // a damaged operation ends the picture here
    return false;
  }
  op.opcode = Read16(header);
  op.payload = header + kOpHeaderSize;
  op.length = length;
  mOffset += kOpHeaderSize + length;
  return true;
}

// Each getter returns false without advancing when too few bytes remain, so callers can chain them
// with ||.
bool PayloadReader::GetU16(UInt16& value) {
  if (Remaining() < 2) return false;
  value = Read16(mData + mOffset);
  mOffset += 2;
  return true;
}

bool PayloadReader::Get16(SInt16& value) {
  UInt16 raw;
  if (!GetU16(raw)) return false;
  value = SInt16(raw);
  return true;
}

bool PayloadReader::Get32(UInt32& value) {
  if (Remaining() < 4) return false;
  value = Read32(mData + mOffset);
  mOffset += 4;
  return true;
}

// The whole size is checked once up front, so the unchecked Get16 calls below cannot fall short.
bool PayloadReader::GetPoint(Point& point) {
  if (Remaining() < 4) return false;
  Get16(point.v);
  Get16(point.h);
  return true;
}

bool PayloadReader::GetRect(Rect& rect) {
  if (Remaining() < 8) return false;
  Get16(rect.top);
  Get16(rect.left);
  Get16(rect.bottom);
  Get16(rect.right);
  return true;
}

const UInt8* PayloadReader::Take(size_t count) {
  if (Remaining() < count) return nullptr;
  const UInt8* p = mData + mOffset;
  mOffset += count;
  return p;
}

// Relies on kStatePayloadSize covering every field read below, so that none of the Take calls
// yields null.
bool PayloadReader::GetState(DrawState& s) {
  if (Remaining() < kStatePayloadSize) return false;
  SInt16 unused;
  GetPoint(s.pnSize);
  Get16(s.pnMode);
  Get16(unused);
  std::memcpy(s.pnPat.pat, Take(8), 8);
  std::memcpy(s.fillPat.pat, Take(8), 8);
  std::memcpy(s.bkPat.pat, Take(8), 8);
  for (RGBColor* c : {&s.fgColor, &s.bkColor}) {
    GetU16(c->red);
    GetU16(c->green);
    GetU16(c->blue);
  }
  UInt16 face = 0;
  Get16(s.txFont);
  GetU16(face);
  s.txFace = Style(face);
  Get16(s.txSize);
  Get16(s.txMode);
  return true;
}

// Leaves pixels null; ReadImageOp fills them in. Rejecting a zero side or one above kMaxImageSide
// keeps width * height * 4 bounded.
bool ReadImageFields(const OpView& op, ImageOp& image) {
  PayloadReader in(op);
  UInt32 width, height, serial;
  SInt16 unused;
  if (!in.GetRect(image.dstRect) || !in.Get32(width) || !in.Get32(height) ||
      !in.Get16(image.mode) || !in.Get16(unused) || !in.Get32(serial))
    return false;
  if (width == 0 || height == 0 || width > UInt32(kMaxImageSide) || height > UInt32(kMaxImageSide))
    return false;
  image.width = SInt32(width);
  image.height = SInt32(height);
  image.serial = serial;
  image.pixels = nullptr;
  return true;
}

bool ReadImageOp(const OpView& op, ImageOp& image) {
  if (!ReadImageFields(op, image)) return false;
  // A shared-image operation carries no pixels: they are looked up by serial and size, and a
  // failed lookup fails the read.
  if (op.opcode == kOpSharedImage) {
    image.pixels = reinterpret_cast<const UInt8*>(
        qd::SharedImagePixels(image.serial, image.width, image.height));
    return image.pixels != nullptr;
  }
  const size_t bytes = size_t(image.width) * size_t(image.height) * 4;
  // Inline pixels must fit after the fixed fields; a 10 by 20 image needs 800 bytes there.
  if (op.length < kImageFieldsSize || bytes > op.length - kImageFieldsSize) return false;
  image.pixels = op.payload + kImageFieldsSize;
  return true;
}

// Resizes the handle to the header plus the stream. If the stream is too large or the resize
// fails, the handle shrinks to an empty stream and false is returned. ClosePicture passes an empty
// vector after a failed recording.
bool StoreStream(PicHandle pic, const Rect& frame, const std::vector<UInt8>& stream) {
  if (!pic) return false;
  const Handle block = reinterpret_cast<Handle>(pic);
  const size_t total = kStreamStart + stream.size();
  bool stored = total <= size_t(0x7FFFFFFF);
  if (stored) {
    SetHandleSize(block, Size(total));
    stored = MemError() == noErr;
  }
  if (!stored) {
    // Keep a picture that draws nothing rather than a broken one.
    SetHandleSize(block, Size(kStreamStart));
    if (MemError() != noErr) return false;
  }
  UInt8* bytes = reinterpret_cast<UInt8*>(*block);
  // The size is read back from the handle, so picSize reflects what was actually kept.
  const size_t size = size_t(GetHandleSize(block));
  (*pic)->picSize = SInt16(UInt16(size & 0xFFFF));
  (*pic)->picFrame = frame;
  bytes[kHeaderSize] = UInt8(kFormatTag >> 8);
  bytes[kHeaderSize + 1] = UInt8(kFormatTag & 0xFF);
  // The copy is skipped for an empty stream, whose data pointer may be null.
  if (stored && !stream.empty()) std::memcpy(bytes + kStreamStart, stream.data(), stream.size());
  return stored;
}

namespace {

// The last serial handed out. It belongs to the process: a picture kept
// across a reset of the toolbox never meets a new image under its number.
struct ImageSerials {
  std::atomic<UInt32> last{0};
};

}  // namespace

// The atomic increment gives concurrent callers distinct serials.
UInt32 NextImageSerial() {
  std::atomic<UInt32>& last =
      toolbox::ManagerState<ImageSerials, toolbox::StateLifetime::process>().last;
  UInt32 next = ++last;
  // After 2^32 - 1 serials the counter wraps to 0, which is skipped.
  if (next == 0) next = ++last;  // 0 means "not cached"
  return next;
}

}  // namespace qd::pict
