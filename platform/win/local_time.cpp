// UTC <-> local time through the C library's TZ database (the TZ variable, else
// /etc/localtime).
#include <time.h>

#include <mutex>
#include <optional>

#include "platform/win/time.h"

namespace {

using nx::win::FileTimeToTicks;
using nx::win::TicksToFileTime;

constexpr LONGLONG kTicksPerSecond = 10'000'000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr LONGLONG kSecondsFrom1601To1970 = 11'644'473'600LL;
constexpr ULONGLONG kLargestFileTime = 0x7FFF'FFFF'FFFF'FFFFULL;

// Offset of local time from UTC, in seconds, at the given instant (seconds since 1970).
std::optional<LONGLONG> UtcOffsetAt(LONGLONG unixSeconds) {
  const auto when = static_cast<time_t>(unixSeconds);
  tm fields{};
  // tzset re-reads the zone and frees and replaces the C library's zone names; one caller at a
  // time, so that threads converting times at once never see them half replaced. A plain
  // mutex: the lock order lives in platform/sync, which stands on this library, and nothing
  // is taken under it.
  static std::mutex zoneLock;
  {
    const std::lock_guard lock(zoneLock);
    tzset();
    if (localtime_r(&when, &fields) == nullptr) return std::nullopt;
  }
  return static_cast<LONGLONG>(fields.tm_gmtoff);
}

// Shifts a FILETIME by an offset in seconds; false when the result leaves the valid range.
bool Shift(ULONGLONG ticks, LONGLONG offsetSeconds, LPFILETIME out) {
  LONGLONG shifted = 0;
  if (__builtin_add_overflow(static_cast<LONGLONG>(ticks), offsetSeconds * kTicksPerSecond, &shifted) || shifted < 0) {
    return false;
  }
  *out = TicksToFileTime(static_cast<ULONGLONG>(shifted));
  return true;
}

std::optional<ULONGLONG> ValidTicks(const FILETIME* time) {
  if (time == nullptr) return std::nullopt;
  const ULONGLONG ticks = FileTimeToTicks(*time);
  if (ticks > kLargestFileTime) return std::nullopt;
  return ticks;
}

LONGLONG UnixSeconds(ULONGLONG ticks) {
  return static_cast<LONGLONG>(ticks) / kTicksPerSecond - kSecondsFrom1601To1970;
}

}  // namespace

BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local) {
  const auto ticks = ValidTicks(utc);
  if (!ticks || local == nullptr) return FALSE;
  const auto offset = UtcOffsetAt(UnixSeconds(*ticks));
  return offset && Shift(*ticks, *offset, local) ? TRUE : FALSE;
}

// The offset is looked up at the instant the local time names when read as UTC, then once
// more at the UTC instant that gives; the second lookup settles times near a change of
// offset. A local time that occurs twice resolves to one of its instants.
BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME utc) {
  const auto ticks = ValidTicks(local);
  if (!ticks || utc == nullptr) return FALSE;
  const auto guess = UtcOffsetAt(UnixSeconds(*ticks));
  if (!guess) return FALSE;
  const auto offset = UtcOffsetAt(UnixSeconds(*ticks) - *guess);
  return offset && Shift(*ticks, -*offset, utc) ? TRUE : FALSE;
}
