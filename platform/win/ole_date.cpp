// OLE Automation dates: a double counting days from 1899-12-30 00:00 whose fraction is the
// time of day. Before that day the whole part counts back and the fraction forward in
// magnitude, so the value is not monotonic across days: -1.25 is 1899-12-29 06:00.
#include <cmath>

#include "platform/win/calendar.h"
#include "platform/win/time.h"

namespace nx::win {
namespace {

using calendar::kMsPerDay;

// Days from 1899-12-30 (day 0 of OLE dates) to 1970-01-01.
constexpr LONGLONG kOleDaysBefore1970 = 25'569;
// Exclusive bounds of the DATE values that name a day between 0100-01-01 and 9999-12-31.
constexpr DATE kBeforeFirstOleDay = -657'435.0;
constexpr DATE kAfterLastOleDay = 2'958'466.0;
constexpr WORD kFirstOleYear = 100;
constexpr WORD kLastOleYear = 9999;

bool InOleYears(WORD year) { return year >= kFirstOleYear && year <= kLastOleYear; }

}  // namespace

bool OleDateToSystemTime(DATE date, DWORD roundToMs, SYSTEMTIME& out) {
  if (!(date > kBeforeFirstOleDay && date < kAfterLastOleDay)) return false;  // NaN too
  if (roundToMs == 0 || kMsPerDay % roundToMs != 0) return false;
  const double wholeDays = std::trunc(date);
  const double timeOfDay = std::fabs(date - wholeDays);
  const LONGLONG units = std::llround(timeOfDay * static_cast<double>(kMsPerDay / roundToMs));
  const LONGLONG oleMs = static_cast<LONGLONG>(wholeDays) * kMsPerDay + units * roundToMs;
  const SYSTEMTIME time = calendar::UnixMsToSystemTime(oleMs - kOleDaysBefore1970 * kMsPerDay);
  if (!InOleYears(time.wYear)) return false;  // rounded past 9999-12-31
  out = time;
  return true;
}

bool SystemTimeToOleDate(const SYSTEMTIME& time, DATE& out) {
  LONGLONG unixMs = 0;
  if (!InOleYears(time.wYear) || !calendar::SystemTimeToUnixMs(time, unixMs)) return false;
  const LONGLONG oleMs = unixMs + kOleDaysBefore1970 * kMsPerDay;
  const LONGLONG day = calendar::FloorDiv(oleMs, kMsPerDay);
  const double fraction = static_cast<double>(oleMs - day * kMsPerDay) / kMsPerDay;
  out = day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
  return true;
}

bool FileTimeToOleDate(const FILETIME& fileTime, DATE& out) {
  SYSTEMTIME time;
  return FileTimeToSystemTime(&fileTime, &time) && SystemTimeToOleDate(time, out);
}

bool OleDateToFileTime(DATE date, FILETIME& out) {
  SYSTEMTIME time;
  return OleDateToSystemTime(date, 1, time) && SystemTimeToFileTime(&time, &out);
}

}  // namespace nx::win

INT SystemTimeToVariantTime(const SYSTEMTIME* systemTime, DATE* date) {
  if (systemTime == nullptr || date == nullptr) return FALSE;
  SYSTEMTIME wholeSeconds = *systemTime;
  wholeSeconds.wMilliseconds = 0;
  return nx::win::SystemTimeToOleDate(wholeSeconds, *date) ? TRUE : FALSE;
}

INT VariantTimeToSystemTime(DATE date, LPSYSTEMTIME systemTime) {
  if (systemTime == nullptr) return FALSE;
  return nx::win::OleDateToSystemTime(date, 1000, *systemTime) ? TRUE : FALSE;
}
