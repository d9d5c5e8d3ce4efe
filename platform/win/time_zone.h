// A time zone as the system's zone table describes it (a bias in minutes west of UTC, with
// the dates on which standard and daylight time begin), and UTC calendar times converted to
// the local time of such a zone.
#pragma once

#include "platform/win/time.h"

struct TIME_ZONE_INFORMATION {
  LONG Bias;  // minutes: UTC = local time + bias
  WCHAR StandardName[32];
  // When standard time begins, in daylight local time; wMonth 0: the zone has no daylight
  // time. With wYear 0 the date recurs every year: wDay 1 to 5 is the first to fifth (5: the
  // last) wDayOfWeek of wMonth, at wHour:wMinute. Otherwise it is that one date.
  SYSTEMTIME StandardDate;
  LONG StandardBias;  // added to Bias during standard time
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;  // when daylight time begins, in standard local time
  LONG DaylightBias;        // added to Bias during daylight time
};
using LPTIME_ZONE_INFORMATION = TIME_ZONE_INFORMATION*;

// The local time of `zone` at the UTC time `universal`; a null zone is the machine's own
// (the TZ database's local zone). FALSE for a null time, a time outside what FILETIME holds or
// a zone whose transition dates are not dates.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universal,
                                     LPSYSTEMTIME local);
