/*
 * Splits one line into fields and turns texts into fields under the same quoting rules. A caller
 * keeps one position and hands it to ReadField again until nothing comes back. WriteField adds no
 * separator or line end after the field.
 */
#include "server/model/tags/csv_fields.h"

namespace nx::model::csv {
namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kLineFeed = u'\n';

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f'; }

}  // namespace

std::optional<Field> ReadField(std::u16string_view line, std::size_t& position, char16_t delimiter,
                               std::size_t capacity) {
  // A delimiter that ends the text starts no further field: "a," gives "a" and then nothing, while
  // "a," with a line feed gives "a" and an empty field.
  if (position >= line.size()) return std::nullopt;
  while (position < line.size() && IsBlank(line[position])) ++position;
  Field field;
  bool quoted = false;
  while (position < line.size()) {
    const char16_t c = line[position++];
    if (c == kQuote) {
      if (quoted && position < line.size() && line[position] == kQuote) {
        ++position;  // a doubled quote inside quotes stands for one quote
      } else {
        quoted = !quoted;
        continue;
      }
    } else if (!quoted && (c == delimiter || c == kLineFeed)) {
      break;
    }
    // With capacity 4, "abcde" keeps "abc" and sets tooLong. The loop still runs on, so position
    // ends behind the delimiter and the next field starts correctly.
    if (field.text.size() + 1 < capacity)
      field.text += c;
    else
      field.tooLong = true;
  }
  return field;
}

std::u16string WriteField(std::u16string_view text, char16_t delimiter, bool quote) {
  if (!quote && text.find_first_of(std::u16string{delimiter, kQuote, kLineFeed}) == std::u16string_view::npos) {
    return std::u16string(text);
  }
  std::u16string field(1, kQuote);
  for (char16_t c : text) {
    if (c == kQuote) field += kQuote;
    field += c;
  }
  field += kQuote;
  return field;
}

}  // namespace nx::model::csv
