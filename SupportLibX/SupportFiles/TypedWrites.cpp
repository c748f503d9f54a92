/*
 * Encodes a number big-endian or takes a string's characters, and passes them to one FSWrite call
 * at the file's current mark. The byte count FSWrite receives is the count these routines
 * computed, so its status is the caller's only result.
 */
#include "SupportFiles/TypedWrites.h"

#include <cstring>

#include "toolbox/Files.h"

OSErr WriteType(SInt32 theLong, SInt16 theShort, UInt8 theByte, SInt16 refNum, SInt16 theType) {
  UInt8 bytes[4] = {};
  SInt32 count = 0;
  switch (theType) {
    case kWriteTypeLong: {
      auto value = UInt32(theLong);
      // Most significant byte first: 0x01020304 becomes the bytes 01 02 03 04.
      bytes[0] = UInt8(value >> 24);
      bytes[1] = UInt8(value >> 16);
      bytes[2] = UInt8(value >> 8);
      bytes[3] = UInt8(value);
      count = 4;
      break;
    }
    case kWriteTypeShort: {
      auto value = UInt16(theShort);
      bytes[0] = UInt8(value >> 8);
      bytes[1] = UInt8(value);
      count = 2;
      break;
    }
    case kWriteTypeByte:
      bytes[0] = theByte;
      count = 1;
      break;
    // An unknown theType leaves count at 0, so FSWrite is still called but asked for zero bytes.
    default:
      break;
  }
  return FSWrite(refNum, &count, bytes);
}

OSErr WriteAPString(ConstStr255Param theString, SInt16 refNum) {
  if (!theString) return paramErr;
  // The length byte gives the count, and the characters start just after it.
  SInt32 count = theString[0];
  return FSWrite(refNum, &count, theString + 1);
}

OSErr WriteACString(const char* theString, SInt16 refNum) {
  if (!theString) return paramErr;
  auto count = SInt32(std::strlen(theString));
  return FSWrite(refNum, &count, theString);
}
