/*
 * Checks the time zone table: lookup by key or Windows name, the yearly rules of each entry, and
 * the choice of the machine's zone from TZ. The rules depend on the current year, so tests of
 * rules or of the daylight state install a simulated wall clock in 2026 before asking. One test
 * also runs the rules through SystemTimeToTzSpecificLocalTime, to show that they convert correctly
 * and do not merely look right.
 */
#include "platform/win/time_zone_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "platform/win/clock.h"
#include "tests/support/scoped_environment.h"

namespace {

// A calendar time of 2026 on the simulated wall clock.
ULONGLONG At2026(WORD month, WORD day) {
  // Noon UTC, hours away from any change of the zones tested, so the day alone decides which time
  // is in force.
  SYSTEMTIME date{};
  date.wYear = 2026;
  date.wMonth = month;
  date.wDay = day;
  date.wHour = 12;
  FILETIME file{};
  EXPECT_TRUE(SystemTimeToFileTime(&date, &file));
  return nx::win::FileTimeToTicks(file);
}

// A yearly change: the `which`-th (5: last) `dayOfWeek` of `month` at `hour`.
struct Change {
  WORD month, dayOfWeek, which, hour;
};

// A zero wYear marks a date that recurs each year. wDay is then not a day of the month but the
// occurrence of the weekday, with 5 for the last; {10, 0, 5, 3} is the last Sunday of October at
// 03:00.
void ExpectChange(const SYSTEMTIME& date, const Change& change) {
  EXPECT_EQ(date.wYear, 0);
  EXPECT_EQ(date.wMonth, change.month);
  EXPECT_EQ(date.wDayOfWeek, change.dayOfWeek);
  EXPECT_EQ(date.wDay, change.which);
  EXPECT_EQ(date.wHour, change.hour);
  EXPECT_EQ(date.wMinute, 0);
}

// Each zone's rules of 2026 in the table's shape, found by its key in any case or by its
// Windows name; the changes are given at the local time shown before them.
TEST(TimeZoneTable, GivesEachZonesRulesOfTheCurrentYear) {
  struct Case {
    const char16_t* asked;
    const char16_t* key;
    // Minutes to add to local time to get UTC, so zones east of Greenwich are negative: Berlin
    // -60, New York 300.
    LONG bias;
    // Added to the bias during daylight time: -60 + -60 makes Berlin two hours ahead of UTC. It is
    // 0 for a zone without daylight time.
    LONG daylightBias;
    Change standard;  // month 0: no daylight time
    Change daylight;
    const char16_t* display;
  };
  const Case cases[] = {
      {u"Europe/Berlin",
       u"Europe/Berlin",
       -60,
       -60,
       {10, 0, 5, 3},
       {3, 0, 5, 2},
       u"(UTC+01:00) Europe/Berlin (Central European Time)"},
      {u"W. Europe Standard Time",
       u"Europe/Berlin",
       -60,
       -60,
       {10, 0, 5, 3},
       {3, 0, 5, 2},
       u"(UTC+01:00) Europe/Berlin (Central European Time)"},
      {u"america/new_york",
       u"America/New_York",
       300,
       -60,
       {11, 0, 1, 2},
       {3, 0, 2, 2},
       u"(UTC-05:00) America/New_York (Eastern Time)"},
      {u"Australia/Sydney",
       u"Australia/Sydney",
       -600,
       -60,
       {4, 0, 1, 3},
       {10, 0, 1, 2},
       u"(UTC+10:00) Australia/Sydney (Eastern Australia Time)"},
      {u"Australia/Brisbane",
       u"Australia/Brisbane",
       -600,
       0,
       {0, 0, 0, 0},
       {0, 0, 0, 0},
       u"(UTC+10:00) Australia/Brisbane (Australian Eastern Standard Time)"},
      {u"Asia/Kolkata",
       u"Asia/Calcutta",
       -330,
       0,
       {0, 0, 0, 0},
       {0, 0, 0, 0},
       u"(UTC+05:30) Asia/Calcutta (India Standard Time)"},
      {u"America/St_Johns",
       u"America/St_Johns",
       210,
       -60,
       {11, 0, 1, 2},
       {3, 0, 2, 2},
       u"(UTC-03:30) America/St_Johns (Newfoundland Time)"},
      {u"UTC", u"Etc/UTC", 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, u"(UTC) Etc/UTC (GMT)"},
  };
  // Installed before the lookups, as the rules are those of the wall clock's year.
  nx::win::SimulatedWallClock wall(At2026(6, 1));
  nx::win::ScopedWallClock installed(wall);
  for (const Case& c : cases) {
    // Narrowing character by character is enough here, as the names asked for are ASCII.
    SCOPED_TRACE(std::string(c.asked, c.asked + std::char_traits<char16_t>::length(c.asked)));
    const std::optional<nx::win::TimeZoneEntry> zone = nx::win::FindTimeZone(c.asked);
    ASSERT_TRUE(zone.has_value());
    EXPECT_EQ(zone->key, c.key);
    EXPECT_EQ(zone->standardName, c.key);
    EXPECT_EQ(zone->display, c.display);
    EXPECT_EQ(zone->rules.Bias, c.bias);
    EXPECT_EQ(zone->rules.StandardBias, 0);
    EXPECT_EQ(zone->rules.DaylightBias, c.daylightBias);
    ExpectChange(zone->rules.StandardDate, c.standard);
    ExpectChange(zone->rules.DaylightDate, c.daylight);
    // The name is left empty inside the rules; the entry carries it in standardName.
    EXPECT_EQ(zone->rules.StandardName[0], 0);
  }
  // No partial match: "Europe" begins many keys but is none itself, and an empty name finds
  // nothing.
  for (const char16_t* unknown : {u"", u"Nowhere/Gone", u"Removed Standard Time", u"Europe"}) {
    EXPECT_FALSE(nx::win::FindTimeZone(unknown).has_value());
  }
}

// The rules give the same local times as the zone itself, whenever in the year they are
// read: the table's Berlin converts either side of both of its changes.
TEST(TimeZoneTable, RulesConvertAsTheZoneDoesAllYearRound) {
  struct Case {
    WORD month, day, hour, minute;
    WORD localHour;
  };
  // 2026: daylight time from 29 March 01:00 UTC to 25 October 01:00 UTC.
  const Case cases[] = {{3, 29, 0, 59, 1}, {3, 29, 1, 0, 3}, {10, 25, 0, 59, 2}, {10, 25, 1, 0, 2}, {7, 1, 12, 0, 14}};
  // Read before, between and after the two changes, including the day after the October one. The
  // rules must come out the same, not start from the next change still to come.
  for (const ULONGLONG now : {At2026(1, 15), At2026(6, 1), At2026(10, 26), At2026(12, 20)}) {
    nx::win::SimulatedWallClock wall(now);
    nx::win::ScopedWallClock installed(wall);
    const std::optional<nx::win::TimeZoneEntry> berlin = nx::win::FindTimeZone(u"Europe/Berlin");
    ASSERT_TRUE(berlin.has_value());
    for (const Case& c : cases) {
      // The third member of SYSTEMTIME is the day of the week, left 0 here; the day of the month
      // follows it.
      SYSTEMTIME universal{2026, c.month, 0, c.day, c.hour, c.minute, 0, 0};
      SYSTEMTIME local{};
      ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&berlin->rules, &universal, &local));
      // On 25 October both cases give hour 2: 00:59 UTC is 02:59 in daylight time, and one minute
      // later 01:00 UTC is 02:00 in standard time.
      EXPECT_EQ(local.wHour, c.localHour)
          << "read at " << now << ": " << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    }
  }
}

TEST(TimeZoneTable, HoldsEveryCanonicalZoneOnce) {
  std::set<std::u16string> keys;
  size_t count = 0;
  for (const nx::win::TimeZoneEntry& zone : nx::win::TimeZones()) {
    keys.insert(zone.key);
    ++count;
    EXPECT_EQ(zone.standardName, zone.key);
    // The field holds 32 characters, so a key may have at most 31 beside its terminating zero.
    EXPECT_LT(zone.key.size(), 32u) << "fits the standard name of TIME_ZONE_INFORMATION";
    EXPECT_NE(zone.display.find(zone.key), std::u16string::npos);
  }
  // The set drops repeated keys, so equal numbers mean that no key occurs twice.
  EXPECT_EQ(keys.size(), count);
  EXPECT_GT(count, 300u);
  for (const char16_t* key : {u"Europe/Berlin", u"Etc/UTC", u"America/Buenos_Aires"}) {
    EXPECT_EQ(keys.count(key), 1u);
  }
  // Aliases can still be looked up, as Asia/Kolkata is above, but lead to the entry of their
  // canonical zone.
  for (const char16_t* alias : {u"US/Eastern", u"Asia/Kolkata"}) {
    EXPECT_EQ(keys.count(alias), 0u) << "an alias is no key of its own";
  }
}

// The machine's zone follows TZ (an alias names its canonical zone; an invalid one is UTC)
// and tells which of its times is in force on the wall clock.
TEST(TimeZoneTable, TheMachinesZoneFollowsTz) {
  struct Case {
    const char* tz;
    ULONGLONG now;
    const char16_t* key;
    LONG bias;
    DWORD status;
  };
  // The bias is that of standard time whatever the season: Berlin has -60 in July and in January,
  // and the status tells them apart. July is winter in Sydney, hence standard time there. A
  // leading colon in TZ is accepted, and a zone without daylight time reports
  // TIME_ZONE_ID_UNKNOWN.
  const Case cases[] = {
      {"Europe/Berlin", At2026(7, 1), u"Europe/Berlin", -60, TIME_ZONE_ID_DAYLIGHT},
      {"Europe/Berlin", At2026(1, 15), u"Europe/Berlin", -60, TIME_ZONE_ID_STANDARD},
      {":Australia/Sydney", At2026(7, 1), u"Australia/Sydney", -600, TIME_ZONE_ID_STANDARD},
      {"US/Eastern", At2026(7, 1), u"America/New_York", 300, TIME_ZONE_ID_DAYLIGHT},
      {"UTC", At2026(7, 1), u"Etc/UTC", 0, TIME_ZONE_ID_UNKNOWN},
      {"No/Such_Zone", At2026(7, 1), u"Etc/UTC", 0, TIME_ZONE_ID_UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    // TZ and the wall clock are both in place before the first query and are released at the end
    // of each round, so no case sees the one before.
    const nx::test::ScopedEnvironment tz("TZ", c.tz);
    nx::win::SimulatedWallClock wall(c.now);
    nx::win::ScopedWallClock installed(wall);
    EXPECT_EQ(nx::win::CurrentTimeZoneKey(), c.key);
    TIME_ZONE_INFORMATION zone{};
    EXPECT_EQ(GetTimeZoneInformation(&zone), c.status);
    EXPECT_EQ(zone.Bias, c.bias);
    // Here the key does appear as the standard name, unlike in the rules of a table entry, where
    // that field is empty.
    EXPECT_EQ(std::u16string(zone.StandardName), c.key);
  }
  EXPECT_EQ(GetTimeZoneInformation(nullptr), TIME_ZONE_ID_INVALID);
}

}  // namespace
