/*
 * Splits a file's contents into lines that are views into it, moving one position past each line
 * feed.
 */
#include "drivers/kit/text/import_lines.h"

#include "platform/text/ansi.h"

namespace nx::kit {

std::u16string ImportLine::Text() const { return text::AnsiToUtf16(bytes); }

std::optional<ImportLine> ImportLineReader::Next() {
  if (m_at >= m_contents.size()) return std::nullopt;
  std::size_t end = m_contents.find('\n', m_at);
  if (end == std::string_view::npos) end = m_contents.size();
  std::string_view line = m_contents.substr(m_at, end - m_at);
  m_at = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Measured after the CR is dropped, so a CR LF line of exactly the limit isn't cut.
  const bool cut = line.size() > m_maxCharacters;
  return ImportLine{.bytes = line.substr(0, m_maxCharacters), .cut = cut};
}

}  // namespace nx::kit
