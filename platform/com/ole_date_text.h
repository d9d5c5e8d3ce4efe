// OLE Automation dates in en-US text, locale-independent.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/time.h"

namespace nx::com {

// "M/D/YYYY h:mm:ss AM", rounded to the second; only the date when the time is midnight,
// only the time on 1899-12-30 (day 0, which alone prints as "12:00:00 AM"). False for a
// date outside the years 100 to 9999.
bool FormatDate(DATE date, std::u16string& text);

// Reads a date ("M/D/YYYY", "M/D/YY" with 00-29 as 20xx, "YYYY-MM-DD", or with the month's
// name in full or in three letters: "January 15, 2024", "Jan 15 2024", "15 January 2024",
// "15-Jan-2024"), a time
// ("h:mm" or "h:mm:ss", 24-hour or followed by "AM"/"PM" of any case) or a date followed
// by a time, with blanks around. A time alone falls on 1899-12-30.
bool ParseDate(std::u16string_view text, DATE& date);

}  // namespace nx::com
