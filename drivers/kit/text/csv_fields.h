// The fields of one line of a delimited import file (CSV and its ';' form), read one after
// another. 8-bit and UTF-16 lines alike: the reader is a template over the character type.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nx::kit {

enum class CsvField : unsigned char {
  Ok,       // a field was read
  Missing,  // the line has no more fields
  TooLong   // the field had more characters than the limit: the stored part is kept
};

// Whether a delimiter that ends the line is followed by one more, empty, field (as in the
// files of tools that read their lines with the line feed).
enum class CsvTrailingDelimiter : unsigned char {
  EndsLine,
  EmptyField,
};

template <typename Char>
class CsvFieldReader {
 public:
  CsvFieldReader(std::basic_string_view<Char> line, Char delimiter,
                 CsvTrailingDelimiter trailing = CsvTrailingDelimiter::EndsLine)
      : m_line(line), m_delimiter(delimiter), m_trailing(trailing) {}

  // The next field, at most `limit` characters of it stored in `field`. Blanks (' ', '\t')
  // before it are skipped; a double quote toggles quoting and is not stored; outside quotes the
  // delimiter ends the field (and is passed), a CR or LF ends the line.
  CsvField Next(std::size_t limit, std::basic_string<Char>& field) {
    field.clear();
    const bool afterDelimiter = m_afterDelimiter;
    m_afterDelimiter = false;
    if (m_at >= m_line.size() || IsLineEnd(m_line[m_at])) {
      const bool emptyField = afterDelimiter && m_trailing == CsvTrailingDelimiter::EmptyField;
      if (emptyField) m_at = m_line.size();
      return emptyField ? CsvField::Ok : CsvField::Missing;
    }
    while (m_at < m_line.size() && (m_line[m_at] == Char(' ') || m_line[m_at] == Char('\t'))) ++m_at;
    bool quoted = false;
    bool dropped = false;
    while (m_at < m_line.size() && !IsLineEnd(m_line[m_at])) {
      const Char c = m_line[m_at++];
      if (c == Char('"')) {
        quoted = !quoted;
      } else if (c == m_delimiter && !quoted) {
        m_afterDelimiter = true;
        break;
      } else if (field.size() < limit) {
        field += c;
      } else {
        dropped = true;
      }
    }
    return dropped ? CsvField::TooLong : CsvField::Ok;
  }

 private:
  static bool IsLineEnd(Char c) { return c == Char('\r') || c == Char('\n'); }

  std::basic_string_view<Char> m_line;
  Char m_delimiter;
  CsvTrailingDelimiter m_trailing;
  std::size_t m_at = 0;
  bool m_afterDelimiter = false;  // the last field ended at a delimiter
};

}  // namespace nx::kit
