// The fields of the recorders' reply lines: blanks trimmed, numbers that fill a field (a plus
// sign allowed), comma-separated fields, a line's leading channel number and texts compared
// without case. Pure code.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace nx::yokogawa {

std::string_view Trimmed(std::string_view text);
// A number filling the field but for blanks around it and a plus sign.
std::optional<int> IntOf(std::string_view text);
std::optional<double> DoubleOf(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// The comma-separated fields of a line.
std::vector<std::string_view> Fields(std::string_view text);
// The number after `skip` characters of the line up to its first comma.
std::optional<int> LeadingNumber(std::string_view line, std::size_t skip);

}  // namespace nx::yokogawa
