#include "platform/win/time_zone.h"

#include <optional>

namespace {

constexpr LONGLONG kTicksPerMinute = 600'000'000LL;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Day of the week (0 = Sunday) of a date of the Gregorian calendar.
int DayOfWeek(int year, int month, int day) {
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

std::optional<LONGLONG> Ticks(const SYSTEMTIME& time) {
  FILETIME file{};
  if (!SystemTimeToFileTime(&time, &file)) return std::nullopt;
  return static_cast<LONGLONG>(nx::win::FileTimeToTicks(file));
}

// The instant (as local ticks of the clock the date is written in) at which a transition
// of `year` happens; nullopt when the rule names no date of that year.
std::optional<LONGLONG> Transition(const SYSTEMTIME& rule, int year) {
  if (rule.wMonth < 1 || rule.wMonth > 12) return std::nullopt;
  SYSTEMTIME at{};
  at.wMonth = rule.wMonth;
  at.wHour = rule.wHour;
  at.wMinute = rule.wMinute;
  at.wSecond = rule.wSecond;
  at.wMilliseconds = rule.wMilliseconds;
  if (rule.wYear != 0) {
    if (rule.wYear != year) return std::nullopt;
    at.wYear = rule.wYear;
    at.wDay = rule.wDay;
    return Ticks(at);
  }
  if (rule.wDay < 1 || rule.wDay > 5 || rule.wDayOfWeek > 6) return std::nullopt;
  at.wYear = static_cast<WORD>(year);
  const int first = 1 + (rule.wDayOfWeek - DayOfWeek(year, rule.wMonth, 1) + 7) % 7;
  int day = first + 7 * (rule.wDay - 1);
  while (day > DaysInMonth(year, rule.wMonth)) day -= 7;
  at.wDay = static_cast<WORD>(day);
  return Ticks(at);
}

bool ToSystemTime(LONGLONG ticks, LPSYSTEMTIME out) {
  if (ticks < 0) return false;
  const FILETIME file = nx::win::TicksToFileTime(static_cast<ULONGLONG>(ticks));
  return FileTimeToSystemTime(&file, out) != 0;
}

}  // namespace

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universal,
                                     LPSYSTEMTIME local) {
  if (universal == nullptr || local == nullptr) return FALSE;
  const auto utc = Ticks(*universal);
  if (!utc) return FALSE;
  if (zone == nullptr) {
    FILETIME utcFile = nx::win::TicksToFileTime(static_cast<ULONGLONG>(*utc));
    FILETIME localFile{};
    return FileTimeToLocalFileTime(&utcFile, &localFile) && FileTimeToSystemTime(&localFile, local);
  }
  const LONGLONG standard = *utc - (zone->Bias + zone->StandardBias) * kTicksPerMinute;
  if (zone->StandardDate.wMonth == 0 || zone->DaylightDate.wMonth == 0) return ToSystemTime(standard, local);
  const LONGLONG daylight = *utc - (zone->Bias + zone->DaylightBias) * kTicksPerMinute;
  SYSTEMTIME standardTime{};
  if (!ToSystemTime(standard, &standardTime)) return FALSE;
  const auto begins = Transition(zone->DaylightDate, standardTime.wYear);
  const auto ends = Transition(zone->StandardDate, standardTime.wYear);
  if (!begins || !ends) {
    // A rule of one other year: this year keeps standard time.
    if (zone->DaylightDate.wYear != 0 || zone->StandardDate.wYear != 0) return ToSystemTime(standard, local);
    return FALSE;
  }
  // Daylight time begins at `begins` on the standard clock and ends at `ends` on the
  // daylight clock; south of the equator it runs across the turn of the year.
  const bool inDaylight =
      *begins < *ends ? standard >= *begins && daylight < *ends : standard >= *begins || daylight < *ends;
  return ToSystemTime(inDaylight ? daylight : standard, local);
}
