// The local time of an event as the log file stores it (24 bytes): the calendar fields,
// then the milliseconds since midnight and the day of the year counted from 0, and its
// date and time texts. The texts follow the system's default international settings:
// month/day/two-digit year, and a 12-hour clock without a leading zero for the hour.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/time.h"
#include "platform/win/types.h"

class CFile;

namespace nx::eventlog {

struct EventTime {
  static constexpr UINT kStoredBytes = 24;

  SYSTEMTIME calendar{};
  DWORD millisecondsOfDay = 0;
  DWORD dayOfYear = 0;

  // Takes the local time now and derives both counts from it.
  void SetNow();
  // Sets the calendar fields and derives both counts from them.
  void Set(const SYSTEMTIME& local);

  // "3/7/26".
  CString FormatDate() const;
  // " 3:07:09 PM": with seconds, 500 ms and more rounding them up.
  CString FormatTime() const;

  // Raise the int -1 on a short read.
  void Read(CFile* file);
  void Write(CFile* file) const;
};

}  // namespace nx::eventlog
