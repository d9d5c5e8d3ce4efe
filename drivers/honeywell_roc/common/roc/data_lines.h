// The lines of the ROC drivers' data files: records of blank-separated fields, a text with
// blanks in double quotes, '#' to the end of a line a comment, and the options behind a
// record's fields written as `name=value` (or a bare `name`). Numbers are decimal or, with 0x,
// hexadecimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nx::roc {

struct DataLine {
  int number = 0;  // from 1
  std::vector<std::string> fields;
  std::string problem;  // a quote left open
};

// The lines of `text` that hold a record.
std::vector<DataLine> DataLines(std::string_view text);

// A whole number from `low` to `high`; nothing for any other text.
std::optional<std::int64_t> WholeNumber(std::string_view field, std::int64_t low, std::int64_t high);
// A decimal number with an optional fraction ("1.5", "2"); nothing for any other text.
std::optional<double> DecimalNumber(std::string_view field);

// The value of option `name` among `fields` from `from` on: "" for a bare name, nothing when
// it is not there.
std::optional<std::string> OptionOf(const std::vector<std::string>& fields, std::size_t from, std::string_view name);
// The first field from `from` on that is no option of `known`, or nothing.
std::optional<std::string> UnknownOption(const std::vector<std::string>& fields, std::size_t from,
                                         std::initializer_list<std::string_view> known);

}  // namespace nx::roc
