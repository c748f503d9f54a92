#pragma once
// Time and chance: the tick count, the clock in seconds since 1904, dates,
// and the drawing library's pseudo-random generator.
//
// Dates are local wall-clock time: GetDateTime counts local seconds since
// 1904-01-01 00:00:00, and SecondsToDate splits such a count without any
// time-zone shift. Counts are 32-bit, as on the original machine: they wrap
// in February 2040, and only the low 32 bits of an argument are read. Left
// out: alarms, the extended 64-bit dates, and setting the clock.

#include "toolbox/Types.h"

// One date split into its fields. dayOfWeek is 1 for Sunday to 7 for Saturday.
struct DateTimeRec {
  SInt16 year;
  SInt16 month;  // 1 to 12
  SInt16 day;    // 1 to 31
  SInt16 hour;   // 0 to 23
  SInt16 minute;
  SInt16 second;
  SInt16 dayOfWeek;
};

// Ticks (sixtieths of a second) since the process started; never goes back.
UInt32 TickCount();

// Waits `numTicks` ticks, then stores the tick count in *finalTicks (which
// may be null).
void Delay(unsigned long numTicks, unsigned long* finalTicks);

// The current local time in seconds since 1904-01-01 00:00:00.
void GetDateTime(unsigned long* secs);

// Splits a count of seconds since 1904-01-01 00:00:00 into a date.
void SecondsToDate(unsigned long secs, DateTimeRec* d);

// The reverse of SecondsToDate for a date from 1904 to 2040; dayOfWeek is
// ignored. Fields out of their range carry over (month 13 is January of the
// next year, second 60 the next minute); the count wraps at 32 bits.
void DateToSeconds(const DateTimeRec* d, unsigned long* secs);

// The seed of Random. The process starts with seed 1, so the first Random
// values are the same on every run until the seed is set.
long GetQDGlobalsRandomSeed();
void SetQDGlobalsRandomSeed(long seed);

// The next pseudo-random value, -32767 to 32767: the seed becomes
// seed * 16807 mod (2^31 - 1) (the seed read as an unsigned 32-bit value),
// and the result is the seed's low 16 bits, with -32768 given as 0. A seed
// of 0 stays 0 and gives 0 every time.
SInt16 Random();
