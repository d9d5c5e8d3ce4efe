// Fields of the tag CSV files, read from and written to one line of text.
//
// Reading: white space before a field is skipped; a double quote switches quoting on or
// off and is not copied; outside quotes the delimiter and the line feed end the field.
// Inside quotes two double quotes give one double quote, which is how writing keeps quotes
// in a text: every text that holds the delimiter, a double quote or a line feed is written
// in double quotes with its own double quotes doubled, so it reads back unchanged.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nx::model::csv {

struct Field {
  std::u16string text;
  bool tooLong = false;  // the field held `capacity` characters or more; the rest was dropped
};

// The field at `position` of `line`, which then stands after it; nothing at the end of the
// line. At most `capacity` - 1 characters are kept.
std::optional<Field> ReadField(std::u16string_view line, std::size_t& position, char16_t delimiter,
                               std::size_t capacity);

// The text as a field, in double quotes when `quote` is set or the text needs them.
std::u16string WriteField(std::u16string_view text, char16_t delimiter, bool quote);

}  // namespace nx::model::csv
