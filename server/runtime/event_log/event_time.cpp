/*
 * Fills an event time from the clock or from given calendar fields, formats it, and moves it to
 * and from the log file. Set computes both counts, while Read takes them from the file as stored.
 * Read and Write must list the fields in the same order.
 */
#include "server/runtime/event_log/event_time.h"

#include <cstdint>

#include "common/tables/record_fields.h"

namespace nx::eventlog {
namespace {

bool IsLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Counts from 0: 1 March 2024 gives 0 + 31 + 28 + 1 = 60. A day of 0 counts as the first, and a
// month above 12 adds no more than the twelve table entries.
DWORD DayOfYear(const SYSTEMTIME& time) {
  static constexpr WORD kDaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  DWORD day = time.wDay > 0 ? time.wDay - 1u : 0u;
  for (WORD month = 1; month < time.wMonth && month <= 12; ++month) {
    day += kDaysPerMonth[month - 1];
    if (month == 2 && IsLeapYear(time.wYear)) ++day;
  }
  return day;
}

constexpr WORD kNoon = 12;

}  // namespace

void EventTime::SetNow() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  Set(local);
}

void EventTime::Set(const SYSTEMTIME& local) {
  calendar = local;
  // 15:07:09.250 gives 54,429,250.
  millisecondsOfDay = ((local.wHour * 60u + local.wMinute) * 60u + local.wSecond) * 1000u + local.wMilliseconds;
  dayOfYear = DayOfYear(local);
}

CString EventTime::FormatDate() const {
  CString text;
  // The year keeps two digits, so 2005 prints as 05.
  text.Format(u"%.1d/%.1d/%.2d", calendar.wMonth, calendar.wDay, calendar.wYear % 100);
  return text;
}

CString EventTime::FormatTime() const {
  unsigned hour = calendar.wHour;
  unsigned minute = calendar.wMinute;
  unsigned second = calendar.wSecond;
  // The carry runs through minutes and hours: 23:59:59.500 becomes 0:00:00 and prints as 12:00:00
  // AM. It works on copies, so the stored fields keep their exact value.
  if (calendar.wMilliseconds >= 500 && ++second == 60) {
    second = 0;
    if (++minute == 60) {
      minute = 0;
      hour = (hour + 1) % 24;
    }
  }
  const WCHAR* marker = hour >= kNoon ? u"PM" : u"AM";
  // Hour 0 shows as 12, 12 stays 12 and 15 becomes 3.
  const unsigned hour12 = hour == 0 ? kNoon : (hour > kNoon ? hour - kNoon : hour);
  CString text;
  text.Format(u"%2d:%02d:%02d %s", hour12, minute, second, marker);
  return text;
}

void EventTime::Read(CFile* file) {
  using nx::tables::records::Read;
  calendar.wYear = Read<std::uint16_t>(file);
  calendar.wMonth = Read<std::uint16_t>(file);
  calendar.wDayOfWeek = Read<std::uint16_t>(file);
  calendar.wDay = Read<std::uint16_t>(file);
  calendar.wHour = Read<std::uint16_t>(file);
  calendar.wMinute = Read<std::uint16_t>(file);
  calendar.wSecond = Read<std::uint16_t>(file);
  calendar.wMilliseconds = Read<std::uint16_t>(file);
  millisecondsOfDay = Read<std::uint32_t>(file);
  dayOfYear = Read<std::uint32_t>(file);
}

void EventTime::Write(CFile* file) const {
  using nx::tables::records::Write;
  for (const WORD field : {calendar.wYear, calendar.wMonth, calendar.wDayOfWeek, calendar.wDay, calendar.wHour,
                           calendar.wMinute, calendar.wSecond, calendar.wMilliseconds}) {
    Write<std::uint16_t>(file, field);
  }
  Write<std::uint32_t>(file, millisecondsOfDay);
  Write<std::uint32_t>(file, dayOfYear);
}

}  // namespace nx::eventlog
