/*
 * Checks OLE date conversion in both directions, through the Variant calls that work in whole
 * seconds and through the FILETIME helpers that keep milliseconds. A table covers day zero,
 * negative dates and the first and last days allowed; the other tests cover rounding, refusals and
 * the narrower range where FILETIME and OLE dates overlap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/win/time.h"

namespace {

using nx::win::FileTimeToTicks;
using nx::win::TicksToFileTime;

// One second as a fraction of a day, the unit of DATE.
constexpr double kSecond = 1.0 / 86'400;

// Leaves wDayOfWeek at 0, so the conversions to a DATE are also shown not to depend on it.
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

struct DateCase {
  const char* name;
  DATE date;
  SYSTEMTIME time;
  // Expected separately, since Make does not fill in the day of the week.
  WORD dayOfWeek;
};

// Each row is used both ways. For example 13:02:03 is 13 * 3600 + 2 * 60 + 3 = 46,923 seconds
// after midnight, and -1.25 is day -1 plus a quarter day forward, 06:00.
const DateCase kDates[] = {
    {"day zero", 0.0, Make(1899, 12, 30), 6},
    {"evening of day zero", 0.75, Make(1899, 12, 30, 18), 6},
    {"day one", 1.0, Make(1899, 12, 31), 0},
    {"day before day zero", -1.0, Make(1899, 12, 29), 5},
    {"negative date counts the time forward", -1.25, Make(1899, 12, 29, 6), 5},
    {"noon of 1900-01-01", 2.5, Make(1900, 1, 1, 12), 1},
    {"afternoon", 45'322.0 + 46'923 * kSecond, Make(2024, 1, 31, 13, 2, 3), 3},
    {"first FILETIME day", -109'205.0, Make(1601, 1, 1), 1},
    {"first OLE day", -657'434.0, Make(100, 1, 1), 5},
    {"noon of the first OLE day", -657'434.5, Make(100, 1, 1, 12), 5},
    {"last OLE day", 2'958'465.0, Make(9999, 12, 31), 5},
    {"last OLE second", 2'958'465.0 + 86'399 * kSecond, Make(9999, 12, 31, 23, 59, 59), 5},
};

TEST(TimeOleDate, ConvertsBothWaysAtTheEdges) {
  for (const auto& c : kDates) {
    SCOPED_TRACE(c.name);
    DATE date = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&c.time, &date));
    // Near the last OLE day neighbouring doubles are about 5e-10 days apart, so a tolerance of
    // 1e-9, under 0.1 ms, stands in for equality.
    EXPECT_NEAR(date, c.date, 1e-9);
    SYSTEMTIME time{};
    ASSERT_TRUE(VariantTimeToSystemTime(c.date, &time));
    EXPECT_EQ(time.wYear, c.time.wYear);
    EXPECT_EQ(time.wMonth, c.time.wMonth);
    EXPECT_EQ(time.wDay, c.time.wDay);
    EXPECT_EQ(time.wDayOfWeek, c.dayOfWeek);
    EXPECT_EQ(time.wHour, c.time.wHour);
    EXPECT_EQ(time.wMinute, c.time.wMinute);
    EXPECT_EQ(time.wSecond, c.time.wSecond);
    EXPECT_EQ(time.wMilliseconds, 0);
  }
}

TEST(TimeOleDate, KeepsOleResolutionOfOneSecond) {
  SYSTEMTIME time{};
  // 0.4 s past noon rounds down to second 0, and 0.6 s rounds up to second 1.
  ASSERT_TRUE(VariantTimeToSystemTime(0.5 + 0.4 * kSecond, &time));
  EXPECT_EQ(time.wSecond, 0);
  ASSERT_TRUE(VariantTimeToSystemTime(0.5 + 0.6 * kSecond, &time));
  EXPECT_EQ(time.wSecond, 1);
  EXPECT_EQ(time.wMilliseconds, 0);

  // Rounding carries into the next day, also for negative dates.
  ASSERT_TRUE(VariantTimeToSystemTime(1.0 - 0.2 * kSecond, &time));
  EXPECT_EQ(time.wDay, 31);
  EXPECT_EQ(time.wHour, 0);
  // This is 1899-12-29 at 23:59:59.8. The time rounds to 86,400 seconds, a full day, which added
  // to day -1 gives day 0, the 30th.
  ASSERT_TRUE(VariantTimeToSystemTime(-1.0 - (1.0 - 0.2 * kSecond), &time));
  EXPECT_EQ(time.wDay, 30);
  EXPECT_EQ(time.wHour, 0);

  // Milliseconds are cut off before converting, not rounded: 12:00:00.999 is exactly 0.5.
  const SYSTEMTIME withMs = Make(1899, 12, 30, 12, 0, 0, 999);
  DATE date = 0;
  ASSERT_TRUE(SystemTimeToVariantTime(&withMs, &date));
  EXPECT_EQ(date, 0.5);
}

TEST(TimeOleDate, RejectsDatesOutsideYears100To9999) {
  SYSTEMTIME time{};
  // The first two are the exclusive bounds themselves. The third lies below the upper bound but
  // rounds up to 10000-01-01, so it is refused after rounding; NaN fails both range comparisons.
  const double invalid[] = {-657'435.0, 2'958'466.0, 2'958'465.0 + 86'399.6 * kSecond,
                            std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
  for (double d : invalid) EXPECT_FALSE(VariantTimeToSystemTime(d, &time)) << d;

  DATE date = 0;
  const SYSTEMTIME tooEarly = Make(99, 12, 31);
  const SYSTEMTIME tooLate = Make(10000, 1, 1);
  // The year is in range here, so the refusal comes from the calendar check: 2023 has no February
  // 29.
  const SYSTEMTIME badDay = Make(2023, 2, 29);
  EXPECT_FALSE(SystemTimeToVariantTime(&tooEarly, &date));
  EXPECT_FALSE(SystemTimeToVariantTime(&tooLate, &date));
  EXPECT_FALSE(SystemTimeToVariantTime(&badDay, &date));
  EXPECT_FALSE(SystemTimeToVariantTime(nullptr, &date));
}

TEST(TimeOleDate, FileTimeHelpersKeepMilliseconds) {
  // 1,230,000 units of 100 ns are 123 ms, which rounding to whole seconds would lose.
  const ULONGLONG unixEpochPlus123ms = 116'444'736'000'000'000ULL + 1'230'000;
  DATE date = 0;
  ASSERT_TRUE(nx::win::FileTimeToOleDate(TicksToFileTime(unixEpochPlus123ms), date));
  EXPECT_NEAR(date, 25'569.0 + 0.123 * kSecond, 1e-12);
  FILETIME back{};
  ASSERT_TRUE(nx::win::OleDateToFileTime(date, back));
  EXPECT_EQ(FileTimeToTicks(back), unixEpochPlus123ms);

  ASSERT_TRUE(nx::win::FileTimeToOleDate(TicksToFileTime(0), date));
  EXPECT_EQ(date, -109'205.0);
  ASSERT_TRUE(nx::win::OleDateToFileTime(-1.25, back));
  // 1601-01-01 is OLE day -109,205, so day -1 lies 109,204 days after it; the quarter day adds six
  // hours.
  EXPECT_EQ(FileTimeToTicks(back), (109'204ULL * 86'400 + 6 * 3'600) * 10'000'000);

  // Valid as an OLE date but before 1601, so the second step, to FILETIME, refuses it.
  EXPECT_FALSE(nx::win::OleDateToFileTime(-109'206.5, back));  // 1600-12-31 12:00
  // The reverse case: a valid FILETIME whose year is far past 9999, the last OLE year.
  EXPECT_FALSE(nx::win::FileTimeToOleDate(TicksToFileTime(0x7000'0000'0000'0000ULL), date));
}

}  // namespace
