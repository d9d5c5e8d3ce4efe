// CLocalTime: a local calendar time with its milliseconds since midnight and its day of the
// year, and its date and time texts in the user's international settings (intl_settings.h).
// Any thread may format; the settings are read under their cache's lock.
#pragma once

#include "platform/win/time.h"
#include "platform/win/types.h"

namespace nx::controls {

class CLocalTime : public SYSTEMTIME {
 public:
  CLocalTime() : SYSTEMTIME{} {}

  DWORD m_millisecondsOfDay = 0;
  DWORD m_dayOfYear = 0;  // 0 for 1 January

  // The local time now.
  void SetNow();
  // The calendar fields as given, with both counts derived from them.
  void Set(const SYSTEMTIME& local);

  // The date in the settings' order and widths. A buffer of `size` units that cannot take
  // the date text and its terminator is filled with '#'.
  void FormatDate(WCHAR* buffer, int size) const;
  // The time; milliseconds are shown only with seconds. Without them, 500 ms and more round
  // the seconds up (23:59:59.600 shows 00:00:00). On a 12-hour clock the marker follows after
  // a blank. A buffer too small is filled with '#'.
  void FormatTime(WCHAR* buffer, int size, bool withSeconds, bool withMilliseconds) const;

  // Four digits: a stored year below 100 is read with the two-digit rule (below 90: 20xx,
  // else 19xx). Two digits: the year modulo 100.
  int GetYear(bool fourDigits) const;
  int GetMonth() const { return wMonth; }
  int GetDay() const { return wDay; }
  // On a 12-hour clock hours 13-23 read as 1-11.
  int GetHour(bool twentyFourHour) const;
  int GetMinute() const { return wMinute; }
  int GetSecond() const { return wSecond; }
};

// Creates, once per process, the hidden window that reloads the international settings when
// the user changes them (WM_SETTINGCHANGE) and has the main window redrawn; reads the
// settings. Call on the user-interface thread. Returns the window.
HWND CreateTimeChangeWindow();

}  // namespace nx::controls
