// Calendar times in the shapes the server and drivers use: FILETIME (100-ns intervals since
// 1601-01-01 UTC), SYSTEMTIME (calendar fields) and OLE Automation dates (DATE), with the
// conversions between them.
//
// OLE Automation dates count days from 1899-12-30 00:00; the fraction is the time of day.
// Before that day the whole part counts back while the fraction still counts forward in
// magnitude: -1.25 is 1899-12-29 06:00. They span 0100-01-01 to 9999-12-31.
//
// SystemTimeToVariantTime and VariantTimeToSystemTime keep OLE's resolution of one second:
// the first ignores wMilliseconds, the second rounds to the nearest second and always
// reports 0 milliseconds. Callers that need milliseconds use nx::win::FileTimeToOleDate and
// nx::win::OleDateToFileTime, which keep them.
#pragma once

#include "platform/win/types.h"

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;
using PFILETIME = FILETIME*;

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1 = January
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;
using PSYSTEMTIME = SYSTEMTIME*;

using DATE = double;

// Valid FILETIMEs are below 2^63; valid SYSTEMTIMEs for SystemTimeToFileTime lie in the
// years 1601 to 30827. Invalid input or a null pointer gives FALSE.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);

// Between UTC and local time through the TZ database, using the offset in force at the
// instant converted (so a summer date converts with the summer offset all year round).
BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME utc);

// Current time from the installed wall clock (see platform/win/clock.h).
void GetSystemTimeAsFileTime(LPFILETIME fileTime);
void GetSystemTime(LPSYSTEMTIME systemTime);
void GetLocalTime(LPSYSTEMTIME systemTime);

// OLE Automation dates; INT results are TRUE or FALSE. wDayOfWeek is ignored on input.
INT SystemTimeToVariantTime(const SYSTEMTIME* systemTime, DATE* date);
INT VariantTimeToSystemTime(DATE date, LPSYSTEMTIME systemTime);

namespace nx::win {

// FILETIME as one 64-bit count and back.
constexpr ULONGLONG FileTimeToTicks(const FILETIME& ft) {
  return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
constexpr FILETIME TicksToFileTime(ULONGLONG ticks) {
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// A DATE as calendar time, rounded to the nearest multiple of roundToMs milliseconds
// (1 keeps milliseconds, 1000 rounds to seconds as OLE does). False outside the OLE range.
bool OleDateToSystemTime(DATE date, DWORD roundToMs, SYSTEMTIME& out);
// Calendar time (years 100 to 9999) as a DATE, milliseconds included.
bool SystemTimeToOleDate(const SYSTEMTIME& time, DATE& out);

// FILETIME <-> DATE to the millisecond, without time-zone conversion. False where either
// side cannot hold the instant.
bool FileTimeToOleDate(const FILETIME& fileTime, DATE& out);
bool OleDateToFileTime(DATE date, FILETIME& out);

}  // namespace nx::win
