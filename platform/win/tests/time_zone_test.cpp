/*
 * Checks the conversion of UTC calendar times to a given zone's local time against hand-built
 * rules, so no result depends on the machine's own zone or clock. One test walks a table of
 * instants around the yearly changes; the other feeds in input that must be refused.
 */
#include "platform/win/time_zone.h"

#include <gtest/gtest.h>

namespace {

// Leaves wDayOfWeek at 0 whatever the real weekday, so the comparisons below leave that field out.
SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second = 0, WORD ms = 0) {
  SYSTEMTIME t{};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  t.wSecond = second;
  t.wMilliseconds = ms;
  return t;
}

// A yearly rule: the `which`-th (5: last) `dayOfWeek` of `month` at `hour`.
SYSTEMTIME Rule(WORD month, WORD dayOfWeek, WORD which, WORD hour) {
  SYSTEMTIME t{};
  t.wMonth = month;
  t.wDayOfWeek = dayOfWeek;
  t.wDay = which;
  t.wHour = hour;
  return t;
}

// `bias` follows UTC = local time + bias, so -60 is an hour east of UTC. DaylightBias adds to it:
// -60 and -60 put daylight time 120 minutes east.
TIME_ZONE_INFORMATION Zone(LONG bias, SYSTEMTIME standardDate, SYSTEMTIME daylightDate) {
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = bias;
  zone.StandardDate = standardDate;
  zone.DaylightDate = daylightDate;
  zone.DaylightBias = -60;
  return zone;
}

TEST(TzSpecificLocalTime, FollowsTheZonesBiasAndItsDaylightRules) {
  // The autumn change at 03:00 is read on the daylight clock: less two hours it is 01:00 UTC,
  // where the table expects standard time again.
  const auto central = Zone(-60, Rule(10, 0, 5, 3), Rule(3, 0, 5, 2));
  // Daylight time starts in October and ends in April, so a time counts as daylight when it is
  // past the start or before the end, not between the two.
  const auto southern = Zone(-600, Rule(4, 0, 1, 3), Rule(10, 0, 1, 2));
  const auto fixed = Zone(300, SYSTEMTIME{}, SYSTEMTIME{});
  struct Case {
    const char* name;
    const TIME_ZONE_INFORMATION* zone;
    SYSTEMTIME utc;
    SYSTEMTIME local;
  };
  const Case kCases[] = {
      {"winter", &central, At(2026, 1, 15, 12, 0), At(2026, 1, 15, 13, 0)},
      {"just before daylight time", &central, At(2026, 3, 29, 0, 59, 59), At(2026, 3, 29, 1, 59, 59)},
      {"daylight time begins", &central, At(2026, 3, 29, 1, 0), At(2026, 3, 29, 3, 0)},
      {"last daylight minute", &central, At(2026, 10, 25, 0, 59), At(2026, 10, 25, 2, 59)},
      {"standard time again", &central, At(2026, 10, 25, 1, 0), At(2026, 10, 25, 2, 0)},
      {"milliseconds stay", &central, At(2026, 7, 1, 12, 0, 0, 999), At(2026, 7, 1, 14, 0, 0, 999)},
      {"southern summer across the year's turn", &southern, At(2026, 1, 15, 0, 0), At(2026, 1, 15, 11, 0)},
      {"southern winter", &southern, At(2026, 7, 1, 0, 0), At(2026, 7, 1, 10, 0)},
      {"no daylight time", &fixed, At(2026, 7, 1, 12, 0), At(2026, 7, 1, 7, 0)},
      {"west of UTC across midnight", &fixed, At(2026, 1, 1, 2, 30), At(2025, 12, 31, 21, 30)},
  };
  for (const auto& c : kCases) {
    SYSTEMTIME local{};
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(c.zone, &c.utc, &local)) << c.name;
    EXPECT_EQ(local.wYear, c.local.wYear) << c.name;
    EXPECT_EQ(local.wMonth, c.local.wMonth) << c.name;
    EXPECT_EQ(local.wDay, c.local.wDay) << c.name;
    EXPECT_EQ(local.wHour, c.local.wHour) << c.name;
    EXPECT_EQ(local.wMinute, c.local.wMinute) << c.name;
    EXPECT_EQ(local.wSecond, c.local.wSecond) << c.name;
    EXPECT_EQ(local.wMilliseconds, c.local.wMilliseconds) << c.name;
  }
}

TEST(TzSpecificLocalTime, RefusesWhatIsNoTime) {
  const auto zone = Zone(0, SYSTEMTIME{}, SYSTEMTIME{});
  SYSTEMTIME local{};
  const SYSTEMTIME noDate = At(2026, 13, 1, 0, 0);
  EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(&zone, &noDate, &local));
  EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(&zone, nullptr, &local));
  // Weekday 9 lies outside 0 to 6. Both rules recur yearly (wYear 0), so the call fails instead of
  // falling back to standard time.
  auto badRule = Zone(0, Rule(10, 9, 5, 3), Rule(3, 0, 5, 2));
  const SYSTEMTIME noon = At(2026, 5, 1, 12, 0);
  EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(&badRule, &noon, &local));
}

}  // namespace
