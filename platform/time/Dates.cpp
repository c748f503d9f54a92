// Dates from counts of seconds since 1904 and back, in the proleptic
// Gregorian calendar (every year the count can reach, 1904 to 2040, is one).
#include <cassert>

#include "toolbox/Time.h"

namespace {

// Days from 1970-01-01 to the given date; month 1 to 12. The civil-calendar
// day count with years starting in March, so that the leap day comes last.
SInt64 DaysFromCivil(SInt64 year, SInt64 month, SInt64 day) {
  year -= month <= 2;
  const SInt64 era = (year >= 0 ? year : year - 399) / 400;
  const SInt64 yearOfEra = year - era * 400;
  const SInt64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const SInt64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// The reverse of DaysFromCivil.
void CivilFromDays(SInt64 days, SInt64& year, SInt64& month, SInt64& day) {
  days += 719468;
  const SInt64 era = (days >= 0 ? days : days - 146096) / 146097;
  const SInt64 dayOfEra = days - era * 146097;
  const SInt64 yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const SInt64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const SInt64 monthFromMarch = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  year = yearOfEra + era * 400 + (month <= 2);
}

// Days from 1970-01-01 back to 1904-01-01.
const SInt64 kDays1904 = DaysFromCivil(1904, 1, 1);

}  // namespace

void SecondsToDate(unsigned long secs, DateTimeRec* d) {
  assert(d && "SecondsToDate needs a record");
  const SInt64 count = SInt64(UInt32(secs));
  const SInt64 days = count / 86400;
  const SInt64 inDay = count % 86400;
  SInt64 year, month, day;
  CivilFromDays(kDays1904 + days, year, month, day);
  d->year = SInt16(year);
  d->month = SInt16(month);
  d->day = SInt16(day);
  d->hour = SInt16(inDay / 3600);
  d->minute = SInt16(inDay / 60 % 60);
  d->second = SInt16(inDay % 60);
  // 1904-01-01 was a Friday (6).
  d->dayOfWeek = SInt16((days + 5) % 7 + 1);
}

void DateToSeconds(const DateTimeRec* d, unsigned long* secs) {
  assert(d && secs && "DateToSeconds needs a record and a result");
  // Months beyond 1..12 carry into the year; the day count absorbs the rest.
  SInt64 monthIndex = SInt64(d->month) - 1;
  SInt64 year = d->year + (monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12);
  monthIndex -= (year - d->year) * 12;
  const SInt64 days = DaysFromCivil(year, monthIndex + 1, 1) + (SInt64(d->day) - 1) - kDays1904;
  const SInt64 count = days * 86400 + SInt64(d->hour) * 3600 + SInt64(d->minute) * 60 + d->second;
  *secs = UInt32(UInt64(count));
}
