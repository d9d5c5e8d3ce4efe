/*
 * Checks conversion between UTC and local file times, and GetLocalTime, under a fixed central
 * European rule. The fixture sets TZ before each test and puts it back afterwards, so the results
 * do not depend on the zone of the machine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/win/clock.h"
#include "platform/win/time.h"

namespace {

using nx::win::FileTimeToTicks;
using nx::win::TicksToFileTime;

constexpr ULONGLONG kTicksPerHour = 36'000'000'000ULL;

// Runs a test under a fixed POSIX time-zone rule and restores the previous TZ afterwards.
class LocalTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) m_saved = tz;
    // POSIX offsets count westward, so CET-1 is one hour ahead of UTC. Summer time runs from the
    // last Sunday of March at 02:00, the default hour, to the last Sunday of October at 03:00.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  }
  void TearDown() override {
    if (m_saved) {
      setenv("TZ", m_saved->c_str(), 1);
    } else {
      // A TZ that was not set before is removed again, since an empty value is not the same as
      // none.
      unsetenv("TZ");
    }
  }

  static ULONGLONG Ticks(WORD y, WORD mo, WORD d, WORD h) {
    SYSTEMTIME t{};
    t.wYear = y;
    t.wMonth = mo;
    t.wDay = d;
    t.wHour = h;
    FILETIME ft{};
    EXPECT_TRUE(SystemTimeToFileTime(&t, &ft));
    return FileTimeToTicks(ft);
  }

 private:
  std::optional<std::string> m_saved;
};

TEST_F(LocalTimeTest, UsesTheOffsetInForceAtTheInstant) {
  struct Case {
    const char* name;
    ULONGLONG utc;
    ULONGLONG local;
  };
  // Summer time starts at 01:00 UTC on 31 March 2024, when 02:00 local becomes 03:00. The October
  // case stops at 01:00 local, before the repeated hour from 02:00 to 03:00, so the way back has
  // one answer.
  const Case cases[] = {
      {"winter", Ticks(2024, 1, 15, 12), Ticks(2024, 1, 15, 13)},
      {"summer", Ticks(2024, 7, 15, 12), Ticks(2024, 7, 15, 14)},
      {"first hour of summer time", Ticks(2024, 3, 31, 1), Ticks(2024, 3, 31, 3)},
      {"last hour of summer time", Ticks(2024, 10, 26, 23), Ticks(2024, 10, 27, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FILETIME utc = TicksToFileTime(c.utc);
    FILETIME local{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(FileTimeToTicks(local), c.local);
    FILETIME back{};
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(FileTimeToTicks(back), c.utc);
  }
}

TEST_F(LocalTimeTest, RefusesResultsOutsideTheFileTimeRange) {
  FILETIME out{};
  const FILETIME first = TicksToFileTime(0);
  EXPECT_FALSE(LocalFileTimeToFileTime(&first, &out));  // one hour before 1601
  // The largest signed 64-bit tick count; adding the zone's offset would pass it.
  const FILETIME last = TicksToFileTime(0x7FFF'FFFF'FFFF'FFFFULL);
  EXPECT_FALSE(FileTimeToLocalFileTime(&last, &out));
  EXPECT_FALSE(FileTimeToLocalFileTime(nullptr, &out));
}

TEST_F(LocalTimeTest, LocalTimeComesFromTheInstalledWallClock) {
  // 12:00 UTC plus half an hour is 14:30 in summer time, on a Monday.
  nx::win::SimulatedWallClock clock(Ticks(2024, 7, 15, 12) + kTicksPerHour / 2);
  nx::win::ScopedWallClock installed(clock);
  SYSTEMTIME local{};
  GetLocalTime(&local);
  EXPECT_EQ(local.wHour, 14);
  EXPECT_EQ(local.wMinute, 30);
  EXPECT_EQ(local.wDayOfWeek, 1);
}

}  // namespace
