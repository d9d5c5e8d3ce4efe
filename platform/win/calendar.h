// Calendar arithmetic shared by the time conversions: SYSTEMTIME fields <-> milliseconds
// since 1970-01-01 00:00 (the proleptic Gregorian calendar, as Windows counts it).
#pragma once

#include "platform/win/time.h"

namespace nx::win::calendar {

inline constexpr LONGLONG kMsPerDay = 86'400'000;

// Milliseconds since 1970 of a calendar time whose fields are all in range (month 1-12, a
// day of that month, hour < 24, minute and second < 60, milliseconds < 1000); false
// otherwise. wDayOfWeek is not read.
bool SystemTimeToUnixMs(const SYSTEMTIME& time, LONGLONG& ms);

// The calendar time of milliseconds since 1970, day of week included. The instant must lie
// within the years -32767 to 32767.
SYSTEMTIME UnixMsToSystemTime(LONGLONG ms);

// Division rounding toward negative infinity, for splitting instants before 1970 into days.
constexpr LONGLONG FloorDiv(LONGLONG a, LONGLONG b) {
  const LONGLONG q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace nx::win::calendar
