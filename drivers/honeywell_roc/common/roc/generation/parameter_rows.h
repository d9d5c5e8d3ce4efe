// One row of a point type's parameter list, as tag generation reads it from the master
// database's "tParameters" table or from the list built into the driver: point type, name,
// parameter number (with the tenth after its point), description, access and data type text.
// The helpers turn a row's texts into what the tag maker needs.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::roc {

inline constexpr std::size_t kDescriptionCharacters = 64;

struct ParameterRow {
  int pointType = 0;
  std::u16string name;
  int parameter = 0;
  int tenth = 0;  // the first decimal of the parameter's number: 3 in "54.3"
  std::u16string description;
  std::u16string access;
  std::u16string dataType;
};

// A parameter's number ("54.3", "8", "12.0"): its whole part (0-255) and its first decimal;
// nothing for any other text.
struct ParameterNumber {
  int parameter = 0;
  int tenth = 0;
};
std::optional<ParameterNumber> ParseParameterNumber(std::u16string_view text);

// A decimal number's text ("1.5", " 2 "; blanks ignored); nothing for any other text.
std::optional<double> ParseDecimalText(std::u16string_view text);

// The data type a row's text names ("BIT", "FL", "UINT16" ...; case ignored, only the first
// characters count); Default for a text that names none (the tables' type is then used).
DATATYPE DataTypeOfText(std::u16string_view text);

// Whether the name is one of `names`, case ignored.
bool NameIsOneOf(std::u16string_view name, std::span<const std::u16string_view> names);

}  // namespace nx::roc
