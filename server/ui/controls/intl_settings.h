// The date and time conventions of the user's international settings, read from the "intl"
// section of the application profile (the Windows names and defaults: month/day/year,
// "M/d/yy", a 12-hour clock with "AM"/"PM", '/' and ':'). The settings are cached for the
// whole process and filled on first use; ReloadIntlSettings reads them again after the user
// changed them. Any thread may read them.
#pragma once

#include <string>

#include "platform/win/types.h"

namespace nx::controls {

struct IntlSettings {
  enum DateOrder : int { kMonthDayYear = 0, kDayMonthYear = 1, kYearMonthDay = 2 };

  int dateOrder = kMonthDayYear;  // "iDate"
  bool twentyFourHour = false;    // "iTime"
  bool hourLeadingZero = false;   // "iTLZero"
  WCHAR dateSeparator = u'/';     // "sDate"
  WCHAR timeSeparator = u':';     // "sTime"
  std::u16string shortDate;       // "sShortDate", up to 15 characters
  std::u16string morningMarker;   // "s1159", up to 7 characters
  std::u16string eveningMarker;   // "s2359", up to 7 characters

  // Derived from the short date pattern: one-digit day and month when the pattern holds
  // exactly one 'd' ('M'), two-digit years when it holds exactly two 'y'.
  int dayWidth = 1;
  int monthWidth = 1;
  bool twoDigitYear = true;
  // A printf format of the three date fields in the date order ("%.1d/%.1d/%.2d").
  std::u16string dateFormat;
  // The lengths of a date text (8 or 10) and of a time text without seconds (5, or on a
  // 12-hour clock 5 plus a blank and the longer marker).
  int dateLength = 8;
  int timeLength = 5;
};

// The settings with the derived fields filled in from the raw ones.
IntlSettings DeriveIntlSettings(IntlSettings raw);

// Reads the "intl" section of the profile.
IntlSettings ReadIntlSettings();

// Reads the profile again into the cache.
void ReloadIntlSettings();
// Puts the settings into the cache as they are (tests, and a change of settings in the
// program itself).
void SetIntlSettings(const IntlSettings& settings);

namespace detail {
class IntlLock {
 public:
  IntlLock();
  ~IntlLock();
  IntlLock(const IntlLock&) = delete;
  IntlLock& operator=(const IntlLock&) = delete;
  const IntlSettings& Settings() const;
};
}  // namespace detail

// Calls `use` with the cached settings under the cache's lock (reading them on first use).
template <typename Use>
auto WithIntlSettings(Use&& use) {
  detail::IntlLock lock;
  return use(lock.Settings());
}

}  // namespace nx::controls
