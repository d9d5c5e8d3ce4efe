// The text form of a trigger's time of day in the configuration file: written "08:05:00",
// read as three decimal numbers separated by colons ("%d:%d:%d"), each with optional
// leading blanks and sign, the rest of the text ignored; the numbers are not range-checked
// and are cut to 16 bits.
#pragma once

#include <optional>

#include "plugins/tablogger/config/config_records.h"

namespace nx::tablogger {

std::optional<CConfigTimeOfDay> ParseTimeOfDay(const CString& text);
CString FormatTimeOfDay(const CConfigTimeOfDay& time);

}  // namespace nx::tablogger
