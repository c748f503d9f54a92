#pragma once
// Inside pictures: the operation stream that follows a picture's header,
// written while recording and read while drawing. The layout is described at
// the top of Pictures.cpp.

#include <cstddef>
#include <vector>

#include "toolbox/Imaging.h"
#include "toolbox/QDPictures.h"

namespace qd::pict {

inline constexpr size_t kHeaderSize = 10;     // picSize, picFrame
inline constexpr UInt16 kFormatTag = 0x5142;  // "QB" right after the header
inline constexpr size_t kStreamStart = 12;
inline constexpr size_t kOpHeaderSize = 8;  // opcode, flags, payload length
inline constexpr SInt32 kMaxImageSide = 16384;

enum Opcode : UInt16 {
  kOpState = 1,        // the drawing state the following operations use
  kOpRect = 2,         // verb, rect
  kOpOval = 3,         // verb, rect
  kOpRRect = 4,        // verb, rect, oval width, oval height
  kOpLine = 5,         // from, to
  kOpRegion = 6,       // verb, count, rects
  kOpText = 7,         // origin, numer, denom, count, bytes
  kOpImage = 8,        // dstRect, width, height, mode, serial, pixels
  kOpSharedImage = 9,  // dstRect, width, height, mode, serial (SharedImages.h)
};

// The port state a recorded operation was drawn with.
struct DrawState {
  Point pnSize{1, 1};
  SInt16 pnMode = patCopy;
  Pattern pnPat{};
  Pattern fillPat{};
  Pattern bkPat{};
  RGBColor fgColor{0, 0, 0};
  RGBColor bkColor{0xFFFF, 0xFFFF, 0xFFFF};
  SInt16 txFont = 0;
  Style txFace = 0;
  SInt16 txSize = 0;
  SInt16 txMode = srcOr;

  static DrawState Of(CGrafPtr port);
  bool operator==(const DrawState&) const;
};
inline constexpr size_t kStatePayloadSize = 52;
inline constexpr size_t kImageFieldsSize = 24;  // an image payload before its pixels

// Builds operations into a byte vector (big-endian fields, payloads padded
// to 4 bytes so that every operation starts 4-byte aligned).
class StreamWriter {
 public:
  void Begin(Opcode opcode);
  void End();
  void Put16(UInt16 value);
  void Put32(UInt32 value);
  void PutPoint(Point point);
  void PutRect(const Rect& rect);
  void PutBytes(const void* bytes, size_t count);
  void PutState(const DrawState& state);
  // Writes an image operation up to its pixels; the caller appends exactly
  // width * height * 4 bytes of them.
  void BeginImage(const Rect& dstRect, SInt32 width, SInt32 height, SInt16 mode, UInt32 serial);
  // Appends a whole image operation; false (and nothing appended) when
  // memory is short.
  bool PutImage(const Rect& dstRect, const UInt32* pixels, SInt32 width, SInt32 height,
                long rowBytes, SInt16 mode, UInt32 serial);

  const std::vector<UInt8>& Bytes() const { return mBytes; }
  bool Failed() const { return mFailed; }

 private:
  std::vector<UInt8> mBytes;
  size_t mOpStart = 0;
  bool mFailed = false;
};

// One operation as found in a picture; payload points into the block.
struct OpView {
  UInt16 opcode = 0;
  const UInt8* payload = nullptr;
  size_t length = 0;
};

// Walks a picture block's operations, checking every length against the
// block. Next gives false at the end and at the first damaged operation.
class StreamReader {
 public:
  StreamReader(const UInt8* block, size_t size);
  bool Valid() const { return mValid; }
  bool Next(OpView& op);

 private:
  const UInt8* mBlock;
  size_t mSize;
  size_t mOffset = kStreamStart;
  bool mValid = false;
};

// Reads a payload's fields in order; every getter gives false (and leaves
// its output alone) once the payload is used up.
class PayloadReader {
 public:
  explicit PayloadReader(const OpView& op) : mData(op.payload), mSize(op.length) {}
  bool Get16(SInt16& value);
  bool GetU16(UInt16& value);
  bool Get32(UInt32& value);
  bool GetPoint(Point& point);
  bool GetRect(Rect& rect);
  bool GetState(DrawState& state);
  // The next `count` bytes, without copying; null when there are fewer.
  const UInt8* Take(size_t count);
  size_t Remaining() const { return mSize - mOffset; }

 private:
  const UInt8* mData;
  size_t mSize;
  size_t mOffset = 0;
};

// The image of a kOpImage operation, pointing into the picture's block.
struct ImageOp {
  Rect dstRect{};
  SInt32 width = 0;
  SInt32 height = 0;
  SInt16 mode = srcCopy;
  UInt32 serial = 0;
  const UInt8* pixels = nullptr;  // width * height native 32-bit words
};
// Of a kOpImage or a kOpSharedImage operation; a shared image's pixels are
// those of the image shared under its serial (false when none is).
bool ReadImageOp(const OpView& op, ImageOp& image);
// The fields before the pixels alone.
bool ReadImageFields(const OpView& op, ImageOp& image);

// Copies width x height pixels (rows rowBytes apart) to `out` as an image
// operation holds them.
void CopyPixels(UInt8* out, const UInt32* pixels, SInt32 width, SInt32 height, long rowBytes);

// A new picture with frame `frame` holding one image drawn into it; null
// when memory is short.
PicHandle NewImagePicture(const Rect& frame, const UInt32* pixels, SInt32 width, SInt32 height,
                          long rowBytes, SInt16 mode);

// Puts the header and `stream` into `pic`, resizing it; false (and the
// picture left with its header only, when it can be) if memory is short.
bool StoreStream(PicHandle pic, const Rect& frame, const std::vector<UInt8>& stream);

// A new number for an image operation, so that scaled copies can be cached.
UInt32 NextImageSerial();

// The largest scaled copy of an image kept for the next drawing, in bytes.
inline constexpr UInt64 kLargestCachedImage = 64ull << 20;

// Keeps `image`, a copy of image `serial` scaled as drawing it scales it, as
// if drawing had made it: the next drawing at its size takes it.
void KeepScaledImage(UInt32 serial, imaging::Image&& image);

// Forgets the cached scaled copies of the images of `pic`, or of one image.
void ForgetScaledImages(PicHandle pic);
void ForgetScaledImage(UInt32 serial);
// Drops every scaled copy (a window that hid gives back what it used; a
// picture drawn again scales again).
void DropScaledImages();

// Ends the recording into `pic`, if one is going on, without finishing the
// picture: its port gets its drawing routines and pen back.
void AbandonRecording(PicHandle pic);

}  // namespace qd::pict
