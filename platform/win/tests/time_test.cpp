/*
 * Checks conversion between FILETIME and calendar fields, and the current time read from an
 * installed wall clock. Table cases go from ticks to fields and back to the same ticks. The limits
 * differ by direction: ticks convert up to 2^63 - 1, in September 30828, while calendar fields are
 * accepted only from 1601 through 30827.
 */
#include "platform/win/time.h"

#include <gtest/gtest.h>

#include "platform/win/clock.h"

namespace {

using nx::win::FileTimeToTicks;
using nx::win::TicksToFileTime;

// 1970-01-01 in 100 ns units since 1601.
constexpr ULONGLONG kUnixEpoch = 116'444'736'000'000'000ULL;

// wDayOfWeek stays 0; ExpectFields takes the expected day as its own argument.
SYSTEMTIME Make(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
  SYSTEMTIME t{};
  t.wYear = y;
  t.wMonth = mo;
  t.wDay = d;
  t.wHour = h;
  t.wMinute = mi;
  t.wSecond = s;
  t.wMilliseconds = ms;
  return t;
}

void ExpectFields(const SYSTEMTIME& got, const SYSTEMTIME& want, WORD dayOfWeek) {
  EXPECT_EQ(got.wYear, want.wYear);
  EXPECT_EQ(got.wMonth, want.wMonth);
  EXPECT_EQ(got.wDay, want.wDay);
  EXPECT_EQ(got.wDayOfWeek, dayOfWeek);
  EXPECT_EQ(got.wHour, want.wHour);
  EXPECT_EQ(got.wMinute, want.wMinute);
  EXPECT_EQ(got.wSecond, want.wSecond);
  EXPECT_EQ(got.wMilliseconds, want.wMilliseconds);
}

TEST(TimeFileTime, ConvertsToCalendarAndBack) {
  struct Case {
    const char* name;
    ULONGLONG ticks;
    SYSTEMTIME time;
    WORD dayOfWeek;
  };
  // The leap day is 19,782 days of 864,000,000,000 ticks after 1970, plus 1,230,000 ticks for 123
  // ms. The last row is 10,000 ticks, one millisecond, before the year 30828 begins.
  const Case cases[] = {
      {"first instant", 0, Make(1601, 1, 1), 1},
      {"unix epoch", kUnixEpoch, Make(1970, 1, 1), 4},
      {"leap day", kUnixEpoch + 19'782ULL * 864'000'000'000ULL + 1'230'000ULL, Make(2024, 2, 29, 0, 0, 0, 123), 4},
      {"last instant of year 30827", 9'223'149'888'000'000'000ULL - 10'000, Make(30827, 12, 31, 23, 59, 59, 999), 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FILETIME ft = TicksToFileTime(c.ticks);
    SYSTEMTIME st{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
    ExpectFields(st, c.time, c.dayOfWeek);
    FILETIME back{};
    ASSERT_TRUE(SystemTimeToFileTime(&st, &back));
    // Exact equality holds because each case is a whole number of milliseconds; smaller parts
    // would be lost on the way.
    EXPECT_EQ(FileTimeToTicks(back), c.ticks);
  }
}

TEST(TimeFileTime, TruncatesBelowOneMillisecondAndStopsAtTwoToThe63) {
  SYSTEMTIME st{};
  // One tick short of a millisecond, so it is cut to 0 and not rounded to 1.
  FILETIME ft = TicksToFileTime(9'999);
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
  EXPECT_EQ(st.wMilliseconds, 0);

  ft = TicksToFileTime(0x7FFF'FFFF'FFFF'FFFFULL);
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
  // There is no way back from this one: SystemTimeToFileTime refuses the year 30828.
  ExpectFields(st, Make(30828, 9, 14, 2, 48, 5, 477), 4);

  // The first value with the top bit set, one past the largest accepted.
  ft = TicksToFileTime(0x8000'0000'0000'0000ULL);
  EXPECT_FALSE(FileTimeToSystemTime(&ft, &st));
  EXPECT_FALSE(FileTimeToSystemTime(nullptr, &st));
  EXPECT_FALSE(FileTimeToSystemTime(&ft, nullptr));
}

TEST(TimeFileTime, RejectsInvalidCalendarFields) {
  struct Case {
    const char* name;
    SYSTEMTIME time;
    bool valid;
  };
  // Each invalid row breaks one rule, mostly by one step past its limit. 1900 and 2000 show the
  // century rule: a year divisible by 100 is a leap year only if 400 divides it too.
  const Case cases[] = {
      {"before 1601", Make(1600, 12, 31, 23, 59, 59, 999), false},
      {"after 30827", Make(30828, 1, 1), false},
      {"month 0", Make(2024, 0, 1), false},
      {"month 13", Make(2024, 13, 1), false},
      {"day 0", Make(2024, 1, 0), false},
      {"April 31", Make(2024, 4, 31), false},
      {"February 29 of 2023", Make(2023, 2, 29), false},
      {"February 29 of 1900", Make(1900, 2, 29), false},
      {"February 29 of 2000", Make(2000, 2, 29), true},
      {"hour 24", Make(2024, 1, 1, 24), false},
      {"minute 60", Make(2024, 1, 1, 0, 60), false},
      {"second 60", Make(2024, 1, 1, 0, 0, 60), false},
      {"millisecond 1000", Make(2024, 1, 1, 0, 0, 0, 1000), false},
      {"last instant", Make(30827, 12, 31, 23, 59, 59, 999), true},
  };
  for (const auto& c : cases) {
    FILETIME ft{};
    EXPECT_EQ(SystemTimeToFileTime(&c.time, &ft), c.valid ? TRUE : FALSE) << c.name;
  }
}

TEST(TimeFileTime, CurrentTimeComesFromTheInstalledWallClock) {
  nx::win::SimulatedWallClock clock(kUnixEpoch);
  nx::win::ScopedWallClock installed(clock);
  // A day and 1.5 seconds are 86,401,500 ms, times 10,000 ticks 864,015,000,000. The clock is
  // moved after it was installed, so the calls must read it afresh.
  clock.AdvanceMs(86'400'000 + 1'500);

  FILETIME ft{};
  GetSystemTimeAsFileTime(&ft);
  EXPECT_EQ(FileTimeToTicks(ft), kUnixEpoch + 864'015'000'000ULL);
  SYSTEMTIME st{};
  GetSystemTime(&st);
  ExpectFields(st, Make(1970, 1, 2, 0, 0, 1, 500), 5);
}

}  // namespace
