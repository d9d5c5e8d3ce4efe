// The format strings of date-time pickers: each run of one field letter is a field (h or hh
// the hour of a 12-hour clock, H or HH of a 24-hour one, m or mm the minute, s or ss the
// second, t or tt "A" / "AM" or "P" / "PM", d or dd the day, M or MM the month, yy or yyyy
// the year), a doubled letter shown with two digits; anything else stands as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/time.h"

namespace nx::ui {

std::u16string FormatDateTime(std::u16string_view format, const SYSTEMTIME& time);

// The text a user typed, read by the format onto `base`: the fields the format names are
// taken from the text (one or two digits each, four for yyyy; AM/PM in either case; a blank
// of the format matches any number of blanks), the others kept from `base`. Nothing when the
// text does not match the format or names no real time.
std::optional<SYSTEMTIME> ParseDateTime(std::u16string_view format, std::u16string_view text, const SYSTEMTIME& base);

// Whether the fields are a real calendar time; the day of the week is set from them.
bool NormalizeSystemTime(SYSTEMTIME& time);

}  // namespace nx::ui
