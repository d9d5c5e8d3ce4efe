// OLE dates of the tests, from their calendar fields.
#pragma once

#include "platform/win/time.h"

namespace nx::odbc_common::test {

inline double OleDate(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  DATE date = 0;
  SystemTimeToVariantTime(&time, &date);
  return date;
}

}  // namespace nx::odbc_common::test
