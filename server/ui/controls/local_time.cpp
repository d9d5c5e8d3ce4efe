/*
 * Derives two counts from a calendar time and writes its date and time texts into caller buffers.
 * Set copies the fields and computes the counts, so a field assigned directly leaves them stale.
 * Both formatters do their work inside WithIntlSettings, so one text cannot mix old and new
 * settings; each checks the buffer size first, then either fills the buffer with hashes or copies
 * the text out.
 */
#include "server/ui/controls/local_time.h"

#include <algorithm>
#include <string>

#include "platform/text/format.h"
#include "server/ui/controls/intl_settings.h"

namespace nx::controls {
namespace {

constexpr int kDaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kNoon = 12;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

DWORD DayOfYear(const SYSTEMTIME& time) {
  // A day of 0 counts as the first, which keeps the unsigned subtraction from wrapping.
  DWORD day = time.wDay > 0 ? time.wDay - 1u : 0u;
  for (int month = 1; month < time.wMonth && month <= 12; ++month) {
    day += static_cast<DWORD>(month == 2 && IsLeapYear(time.wYear) ? 29 : kDaysPerMonth[month - 1]);
  }
  return day;
}

void FillHashes(WCHAR* buffer, int size) {
  if (!buffer || size <= 0) return;
  std::fill(buffer, buffer + size - 1, u'#');
  buffer[size - 1] = 0;
}

void CopyOut(const std::u16string& text, WCHAR* buffer, int size) {
  // Needs a size of at least 1: with 0, size - 1 would turn into a huge unsigned count.
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::copy_n(text.begin(), count, buffer);
  buffer[count] = 0;
}

}  // namespace

void CLocalTime::SetNow() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  Set(local);
}

void CLocalTime::Set(const SYSTEMTIME& local) {
  static_cast<SYSTEMTIME&>(*this) = local;
  m_dayOfYear = DayOfYear(local);
  m_millisecondsOfDay = ((wHour * 60u + wMinute) * 60u + wSecond) * 1000u + wMilliseconds;
}

void CLocalTime::FormatDate(WCHAR* buffer, int size) const {
  WithIntlSettings([&](const IntlSettings& s) {
    // The check uses the widest possible text, not the actual one: "3/7/26" has 6 characters but
    // still needs 9 units.
    if (!buffer || size <= s.dateLength) return FillHashes(buffer, size);
    const int year = s.twoDigitYear ? GetYear(false) : GetYear(true);
    std::u16string text;
    switch (s.dateOrder) {
      case IntlSettings::kMonthDayYear:
        text = nx::text::Format(s.dateFormat.c_str(), GetMonth(), GetDay(), year);
        break;
      case IntlSettings::kDayMonthYear:
        text = nx::text::Format(s.dateFormat.c_str(), GetDay(), GetMonth(), year);
        break;
      case IntlSettings::kYearMonthDay:
        text = nx::text::Format(s.dateFormat.c_str(), year, GetMonth(), GetDay());
        break;
      // The profile can hold an order outside 0 to 2; the date is then month first with slashes,
      // whatever the separator and widths.
      default:
        text = nx::text::Format(u"%d/%02d/%02d", GetMonth(), GetDay(), GetYear(false));
        break;
    }
    CopyOut(text, buffer, size);
  });
}

void CLocalTime::FormatTime(WCHAR* buffer, int size, bool withSeconds, bool withMilliseconds) const {
  withMilliseconds = withMilliseconds && withSeconds;
  WithIntlSettings([&](const IntlSettings& s) {
    // Seconds add a separator and two digits (3), milliseconds another separator and three digits
    // (7 in all).
    const int needed = s.timeLength + (withMilliseconds ? 7 : withSeconds ? 3 : 0);
    if (!buffer || size <= needed) return FillHashes(buffer, size);
    int hour = wHour, minute = wMinute, second = wSecond;
    // Seconds are rounded even when hidden, since their carry can change the minute; it wraps at
    // midnight and does not move the date.
    if (!withMilliseconds && wMilliseconds >= 500 && ++second == 60) {
      second = 0;
      if (++minute == 60) {
        minute = 0;
        hour = (hour + 1) % 24;
      }
    }
    // Taken after rounding but before the 12-hour conversion, so 11:59:59.500 becomes 12:00:00
    // with the evening marker.
    const bool evening = hour >= kNoon;
    if (!s.twentyFourHour) hour = hour == 0 ? kNoon : (hour > kNoon ? hour - kNoon : hour);
    const WCHAR sep = s.timeSeparator;
    std::u16string text;
    if (withMilliseconds) {
      text = nx::text::Format(s.hourLeadingZero ? u"%02d%c%02d%c%02d%c%03d" : u"%2d%c%02d%c%02d%c%03d", hour, sep,
                              minute, sep, second, sep, static_cast<int>(wMilliseconds));
    } else if (withSeconds) {
      text = nx::text::Format(s.hourLeadingZero ? u"%02d%c%02d%c%02d" : u"%2d%c%02d%c%02d", hour, sep, minute, sep,
                              second);
    } else {
      text = nx::text::Format(s.hourLeadingZero ? u"%02d%c%02d" : u"%2d%c%02d", hour, sep, minute);
    }
    if (!s.twentyFourHour) text += u" " + (evening ? s.eveningMarker : s.morningMarker);
    CopyOut(text, buffer, size);
  });
}

int CLocalTime::GetYear(bool fourDigits) const {
  const int year = wYear;
  if (!fourDigits) return year % 100;
  if (year >= 100) return year;
  return year < 90 ? year + 2000 : year + 1900;
}

// Midnight stays 0 on the 12-hour clock here, while FormatTime shows it as 12.
int CLocalTime::GetHour(bool twentyFourHour) const {
  if (twentyFourHour || wHour <= kNoon) return wHour;
  return wHour - kNoon;
}

}  // namespace nx::controls
