/*
 * Converts both ways by splitting an instant into a whole day number and the milliseconds within
 * that day. The chrono calendar types turn day numbers into dates and back, and plain arithmetic
 * handles the time of day.
 */
#include "platform/win/calendar.h"

#include <chrono>

namespace nx::win::calendar {
namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::weekday;
using std::chrono::year;
using std::chrono::year_month_day;

}  // namespace

bool SystemTimeToUnixMs(const SYSTEMTIME& time, LONGLONG& ms) {
  const year_month_day date{year{time.wYear}, month{time.wMonth}, day{time.wDay}};
  // The date check knows month lengths and leap years, so 30 February fails here. On failure ms is
  // left untouched.
  if (!date.ok() || time.wHour > 23 || time.wMinute > 59 || time.wSecond > 59 || time.wMilliseconds > 999) {
    return false;
  }
  const LONGLONG dayNumber = sys_days{date}.time_since_epoch().count();
  const LONGLONG msOfDay = ((time.wHour * 60LL + time.wMinute) * 60 + time.wSecond) * 1000 + time.wMilliseconds;
  ms = dayNumber * kMsPerDay + msOfDay;
  return true;
}

SYSTEMTIME UnixMsToSystemTime(LONGLONG ms) {
  // Rounding down keeps the rest within 0 to 86,399,999 before 1970 too: ms = -1 gives day -1 and
  // rest 86,399,999, which is 1969-12-31 23:59:59.999.
  const LONGLONG dayNumber = FloorDiv(ms, kMsPerDay);
  LONGLONG msOfDay = ms - dayNumber * kMsPerDay;
  const sys_days when{days{dayNumber}};
  const year_month_day date{when};
  SYSTEMTIME out{};
  out.wYear = static_cast<WORD>(static_cast<int>(date.year()));
  out.wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
  out.wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
  // c_encoding counts from Sunday = 0, as wDayOfWeek does.
  out.wDayOfWeek = static_cast<WORD>(weekday{when}.c_encoding());
  out.wMilliseconds = static_cast<WORD>(msOfDay % 1000);
  msOfDay /= 1000;
  out.wSecond = static_cast<WORD>(msOfDay % 60);
  msOfDay /= 60;
  out.wMinute = static_cast<WORD>(msOfDay % 60);
  out.wHour = static_cast<WORD>(msOfDay / 60);
  return out;
}

}  // namespace nx::win::calendar
