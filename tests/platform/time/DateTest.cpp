#include <gtest/gtest.h>
#include <time.h>

#include <ostream>

#include "toolbox/Time.h"

namespace {

struct Date {
  int year, month, day, hour, minute, second, dayOfWeek;
  bool operator==(const Date&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Date& d) {
  return out << d.year << "-" << d.month << "-" << d.day << " " << d.hour << ":" << d.minute << ":"
             << d.second << " day " << d.dayOfWeek;
}

// Read before any test runs: the seed the process starts with.
const long kSeedAtStart = GetQDGlobalsRandomSeed();

TEST(Date, SecondsToDateOnKnownDates) {
  struct Case {
    unsigned long secs;
    Date date;
  } cases[] = {
      {0, {1904, 1, 1, 0, 0, 0, 6}},  // a Friday
      {5183999, {1904, 2, 29, 23, 59, 59, 2}},
      {2082844800, {1970, 1, 1, 0, 0, 0, 5}},
      {3034670400, {2000, 2, 29, 12, 0, 0, 3}},
      {3061151999, {2000, 12, 31, 23, 59, 59, 1}},
      {3061152000, {2001, 1, 1, 0, 0, 0, 2}},
      {3792054896, {2024, 2, 29, 12, 34, 56, 5}},
      {0xFFFFFFFF, {2040, 2, 6, 6, 28, 15, 2}},  // the last second the count holds
  };
  for (const Case& c : cases) {
    DateTimeRec d{};
    SecondsToDate(c.secs, &d);
    const Date& e = c.date;
    EXPECT_EQ((Date{d.year, d.month, d.day, d.hour, d.minute, d.second, d.dayOfWeek}), e) << c.secs;

    DateTimeRec back = d;
    back.dayOfWeek = 0;  // ignored
    unsigned long secs = 1;
    DateToSeconds(&back, &secs);
    EXPECT_EQ(secs, c.secs);
  }
}

TEST(Date, DateToSecondsCarriesFieldsOutOfRange) {
  struct Case {
    DateTimeRec date;
    unsigned long secs;
  } cases[] = {
      {{1999, 14, 29, 12, 0, 0, 0}, 3034670400},   // month 14 of 1999 is February 2000
      {{2000, 3, 0, 12, 0, 0, 0}, 3034670400},     // day 0 is the day before the 1st
      {{2000, 2, 28, 35, 59, 60, 0}, 3034670400},  // 35:59:60 is 12:00 the next day
      {{1904, 1, 1, 0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    unsigned long secs = 1;
    DateToSeconds(&c.date, &secs);
    EXPECT_EQ(secs, c.secs) << c.date.year << "-" << c.date.month << "-" << c.date.day;
  }
}

TEST(Clock, GetDateTimeIsLocalWallClockTime) {
  // Compare with the C library's own local calendar; retry if a second
  // boundary falls between the two readings.
  for (int attempt = 0; attempt < 3; ++attempt) {
    time_t before = time(nullptr);
    unsigned long secs = 0;
    GetDateTime(&secs);
    if (time(nullptr) != before) continue;
    tm local{};
    localtime_r(&before, &local);
    DateTimeRec d{};
    SecondsToDate(secs, &d);
    EXPECT_EQ((Date{d.year, d.month, d.day, d.hour, d.minute, d.second, d.dayOfWeek}),
              (Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, local.tm_sec, local.tm_wday + 1}));
    return;
  }
  FAIL() << "the clock kept changing second";
}

TEST(Clock, TicksAdvanceAtSixtyHertz) {
  UInt32 start = TickCount();
  unsigned long final = 0;
  Delay(3, &final);
  EXPECT_GE(final, start + 3);
  EXPECT_LE(final, start + 3 + 30);  // generous: the machine may be busy
  EXPECT_GE(TickCount(), final);
  Delay(0, nullptr);
}

TEST(Random, FollowsTheMinimalStandardSequence) {
  EXPECT_EQ(kSeedAtStart, 1);
  SetQDGlobalsRandomSeed(1);
  struct Step {
    SInt16 value;
    long seed;
  } steps[] = {
      {16807, 16807},       {15089, 282475249}, {-21287, 1622650073}, {3114, 984943658},
      {-18558, 1144108930}, {-9528, 470211272}, {-28968, 101027544},  {2558, 1457850878},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(Random(), s.value);
    EXPECT_EQ(GetQDGlobalsRandomSeed(), s.seed);
  }

  // A seed above 2^31, as the clock gives, is read as unsigned 32 bits.
  SetQDGlobalsRandomSeed(0xE0000000L);
  EXPECT_EQ(Random(), 29412);
  EXPECT_EQ(GetQDGlobalsRandomSeed(), 536900324);

  // The same seed gives the same sequence again.
  SetQDGlobalsRandomSeed(12345);
  SInt16 first[4];
  for (SInt16& v : first) v = Random();
  SetQDGlobalsRandomSeed(12345);
  for (SInt16 v : first) EXPECT_EQ(Random(), v);
}

TEST(Random, NeverGivesMinus32768) {
  // Find a seed whose successor has 0x8000 as its low half.
  for (long seed = 1; seed < 200000; ++seed) {
    if ((UInt64(seed) * 16807 % 0x7FFFFFFF & 0xFFFF) == 0x8000) {
      SetQDGlobalsRandomSeed(seed);
      EXPECT_EQ(Random(), 0);
      return;
    }
  }
  FAIL() << "no seed found";
}

}  // namespace
