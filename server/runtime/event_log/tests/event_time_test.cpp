// The event time's derived counts and its texts.
#include "server/runtime/event_log/event_time.h"

#include <gtest/gtest.h>

namespace nx::eventlog {
namespace {

TEST(EventTimeTest, CountsAndTextsFollowTheCalendarFields) {
  const struct {
    SYSTEMTIME calendar;
    DWORD dayOfYear;
    const char16_t* date;
    const char16_t* time;
  } cases[] = {
      {{2024, 3, 5, 1, 0, 0, 0, 0}, 31 + 29, u"3/1/24", u"12:00:00 AM"},        // leap year, midnight
      {{2023, 3, 3, 1, 12, 0, 0, 0}, 31 + 28, u"3/1/23", u"12:00:00 PM"},       // noon
      {{2026, 12, 4, 31, 23, 59, 59, 600}, 364, u"12/31/26", u"12:00:00 AM"},   // rounds into the next day
      {{2026, 1, 4, 1, 13, 5, 9, 499}, 0, u"1/1/26", u" 1:05:09 PM"},           // 499 ms stay
      {{2000, 2, 2, 29, 9, 59, 59, 500}, 31 + 28, u"2/29/00", u"10:00:00 AM"},  // carries into the hour
  };
  for (const auto& c : cases) {
    EventTime time;
    time.Set(c.calendar);
    EXPECT_EQ(time.dayOfYear, c.dayOfYear) << c.calendar.wYear << "-" << c.calendar.wMonth;
    EXPECT_EQ(time.FormatDate(), CString(c.date));
    EXPECT_EQ(time.FormatTime(), CString(c.time));
    const SYSTEMTIME& t = c.calendar;
    EXPECT_EQ(time.millisecondsOfDay, ((t.wHour * 60u + t.wMinute) * 60u + t.wSecond) * 1000u + t.wMilliseconds);
  }
}

}  // namespace
}  // namespace nx::eventlog
