/*
 * Converts between FILETIME and calendar fields by way of Unix milliseconds, and reads the current
 * time from the installed wall clock. Both conversions check their input before they write, so a
 * refused call leaves the output as it was.
 */
#include "platform/win/time.h"

#include "platform/win/calendar.h"
#include "platform/win/clock.h"

namespace {

using nx::win::FileTimeToTicks;
using nx::win::TicksToFileTime;

constexpr ULONGLONG kTicksPerMs = 10'000;
// Milliseconds from 1601-01-01 to 1970-01-01.
constexpr LONGLONG kMsFrom1601To1970 = 11'644'473'600'000LL;
constexpr ULONGLONG kLargestFileTime = 0x7FFF'FFFF'FFFF'FFFFULL;
constexpr WORD kFirstFileTimeYear = 1601;
constexpr WORD kLastFileTimeYear = 30827;

}  // namespace

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  if (fileTime == nullptr || systemTime == nullptr) return FALSE;
  const ULONGLONG ticks = FileTimeToTicks(*fileTime);
  if (ticks > kLargestFileTime) return FALSE;
  // The division drops what is below a millisecond, so a round trip can lose up to 9,999 ticks.
  const auto ms = static_cast<LONGLONG>(ticks / kTicksPerMs) - kMsFrom1601To1970;
  *systemTime = nx::win::calendar::UnixMsToSystemTime(ms);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
  if (systemTime == nullptr || fileTime == nullptr) return FALSE;
  // For dates in these years the sum below is not negative and its product with 10,000 stays below
  // 2^63.
  if (systemTime->wYear < kFirstFileTimeYear || systemTime->wYear > kLastFileTimeYear) {
    return FALSE;
  }
  LONGLONG ms = 0;
  if (!nx::win::calendar::SystemTimeToUnixMs(*systemTime, ms)) return FALSE;
  *fileTime = TicksToFileTime(static_cast<ULONGLONG>(ms + kMsFrom1601To1970) * kTicksPerMs);
  return TRUE;
}

void GetSystemTimeAsFileTime(LPFILETIME fileTime) {
  if (fileTime != nullptr) *fileTime = TicksToFileTime(nx::win::WallClockNow());
}

void GetSystemTime(LPSYSTEMTIME systemTime) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  FileTimeToSystemTime(&now, systemTime);
}

void GetLocalTime(LPSYSTEMTIME systemTime) {
  FILETIME now;
  FILETIME local;
  GetSystemTimeAsFileTime(&now);
  // When the local conversion fails, the UTC time is reported instead.
  if (!FileTimeToLocalFileTime(&now, &local)) local = now;
  FileTimeToSystemTime(&local, systemTime);
}
