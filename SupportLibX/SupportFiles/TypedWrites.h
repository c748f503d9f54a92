#pragma once
// Writing numbers and strings at an open file's current position, each with
// one write whose status is returned.

#include "toolbox/Types.h"

// The kinds of number WriteType writes.
enum : SInt16 { kWriteTypeLong = 0, kWriteTypeShort = 1, kWriteTypeByte = 2 };

// Writes theLong (4 bytes), theShort (2 bytes) or theByte, as theType says,
// most significant byte first; any other theType writes nothing.
OSErr WriteType(SInt32 theLong, SInt16 theShort, UInt8 theByte, SInt16 refNum, SInt16 theType);

// Writes the characters of a length-prefixed string, without its length
// byte. paramErr for null.
OSErr WriteAPString(ConstStr255Param theString, SInt16 refNum);

// Writes a zero-terminated string without its zero. paramErr for null.
OSErr WriteACString(const char* theString, SInt16 refNum);
