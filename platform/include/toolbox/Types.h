#pragma once
// The toolbox's basic types: fixed-width integers, status codes, strings,
// geometry, colours, four-character codes, memory handles and file locations.
// Layouts match the original machine where callers or files depend on them
// (FSSpec is 70 bytes with 2-byte packing; FSRef is 80 opaque bytes).

#include <cstddef>
#include <cstdint>

using UInt8 = std::uint8_t;
using SInt8 = std::int8_t;
using UInt16 = std::uint16_t;
using SInt16 = std::int16_t;
using UInt32 = std::uint32_t;
using SInt32 = std::int32_t;
using UInt64 = std::uint64_t;
using SInt64 = std::int64_t;
using Boolean = bool;
using Byte = UInt8;
using SignedByte = SInt8;
using UniChar = UInt16;
using UniCharCount = UInt32;
using Size = long;
using Fixed = SInt32;
using ItemCount = unsigned long;
using ByteCount = unsigned long;

using OSErr = SInt16;
using OSStatus = SInt32;

// A four-character code, first character in the high byte. A multi-character
// literal such as 'wind' has exactly this value with GCC and clang.
using FourCharCode = UInt32;
using OSType = FourCharCode;
using ResType = FourCharCode;

// Builds a four-character code from a four-character C string.
constexpr FourCharCode FourCC(const char (&code)[5]) {
  return (UInt32(UInt8(code[0])) << 24) | (UInt32(UInt8(code[1])) << 16) |
         (UInt32(UInt8(code[2])) << 8) | UInt32(UInt8(code[3]));
}

using Ptr = char*;
using Handle = Ptr*;
using ProcPtr = void (*)();

// Length-prefixed strings: a length byte followed by the characters.
using Str255 = unsigned char[256];
using Str63 = unsigned char[64];
using Str32 = unsigned char[33];
using Str31 = unsigned char[32];
using Str27 = unsigned char[28];
using Str15 = unsigned char[16];
using StringPtr = unsigned char*;
using StringHandle = unsigned char**;
using ConstStringPtr = const unsigned char*;
using ConstStr255Param = const unsigned char*;
using ConstStr63Param = const unsigned char*;
using ConstStr31Param = const unsigned char*;

struct Point {
  SInt16 v;
  SInt16 h;
};
using PointPtr = Point*;

// Covers the columns left..right-1 and the rows top..bottom-1.
struct Rect {
  SInt16 top;
  SInt16 left;
  SInt16 bottom;
  SInt16 right;
};
using RectPtr = Rect*;

struct RGBColor {
  UInt16 red;
  UInt16 green;
  UInt16 blue;
};

#pragma pack(push, 2)
struct FSSpec {
  SInt16 vRefNum;
  SInt32 parID;
  Str63 name;
};
#pragma pack(pop)
using FSSpecPtr = FSSpec*;
static_assert(sizeof(FSSpec) == 70, "FSSpec keeps the original 70-byte layout");

struct FSRef {
  UInt8 hidden[80];
};
using FSRefPtr = FSRef*;
static_assert(sizeof(FSRef) == 80, "FSRef is 80 opaque bytes");

struct HFSUniStr255 {
  UInt16 length;
  UniChar unicode[255];
};
static_assert(sizeof(HFSUniStr255) == 512, "HFSUniStr255 is 512 bytes");

struct ProcessSerialNumber {
  UInt32 highLongOfPSN;
  UInt32 lowLongOfPSN;
};

enum : OSErr {
  noErr = 0,
  qErr = -1,
  abortErr = -27,
  dirFulErr = -33,
  dskFulErr = -34,
  nsvErr = -35,
  ioErr = -36,
  bdNamErr = -37,
  fnOpnErr = -38,
  eofErr = -39,
  posErr = -40,
  mFulErr = -41,
  tmfoErr = -42,
  fnfErr = -43,
  wPrErr = -44,
  fLckdErr = -45,
  vLckdErr = -46,
  fBsyErr = -47,
  dupFNErr = -48,
  opWrErr = -49,
  paramErr = -50,
  rfNumErr = -51,
  permErr = -54,
  wrPermErr = -61,
  dirNFErr = -120,
  memFullErr = -108,
  nilHandleErr = -109,
  memWZErr = -111,
  memPurErr = -112,
  memLockedErr = -117,
  resNotFound = -192,
  resFNotFound = -193,
  addResFailed = -194,
  rmvResFailed = -196,
  resAttrErr = -198,
  mapReadErr = -199,
  userCanceledErr = -128,
  procNotFound = -600,
  notAFileErr = -1302,
  pathTooLongErr = -2110,
};

// The parent of a volume's root folder, and the root folder itself.
enum : SInt32 { fsRtParID = 1, fsRtDirID = 2 };

enum : OSStatus {
  eventNotHandledErr = -9874,
  eventParameterNotFoundErr = -9870,
  eventLoopTimedOutErr = -9875,
  eventInternalErr = -9868,
  errUnknownControl = -30584,
  errDataNotSupported = -30583,
  invalidComponentID = -3000,
  badComponentType = -2003,
};

enum : SInt32 { kCurrentProcess = 2, kNoProcess = 0 };
