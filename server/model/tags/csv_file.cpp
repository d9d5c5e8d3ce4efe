/*
 * Reads lines through a fixed-size buffer and turns a header line into column indexes. Line calls
 * Piece until a line feed is seen, and Header calls Line until a line is neither blank nor a
 * comment. ReadHeader splits such a line with ReadField and stops at the first fault.
 */
#include "server/model/tags/csv_file.h"

#include <algorithm>

#include "platform/files/text_file.h"
#include "platform/text/compare.h"
#include "server/model/tags/csv_fields.h"
#include "server/model/tags/tag_texts.h"

namespace nx::model::csv {
namespace {

// A comment (first character after white space ";") or a blank line, before the header.
bool IsSkippedBeforeHeader(const std::u16string& line) {
  const std::size_t first = line.find_first_not_of(u" \t\r\v\f");
  return first == std::u16string::npos || line[first] == u'\n' || line[first] == u';';
}

}  // namespace

std::optional<std::u16string> LineReader::Piece() {
  std::u16string buffer(kPieceChars + 1, u'\0');
  if (m_file.ReadString(buffer.data(), kPieceChars + 1) == nullptr) return std::nullopt;
  // Cuts the padding off at the terminating null; with it left on, EndsLine would look at a null
  // instead of the line feed.
  buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
  return buffer;
}

std::optional<std::u16string> LineReader::Line() {
  std::optional<std::u16string> first = Piece();
  // Later pieces are read only to move the file to the next line; otherwise the tail of a
  // 3000-character line would come back as a line of its own. The end of the file stops the loop
  // when the last line has no line feed.
  for (auto piece = first; piece && !EndsLine(*piece);) piece = Piece();
  return first;
}

std::optional<std::u16string> LineReader::Header() {
  std::optional<std::u16string> line;
  do {
    line = Line();
  } while (line && IsSkippedBeforeHeader(*line));
  return line;
}

std::optional<HeaderFault> ReadHeader(const std::u16string& line, WCHAR delimiter, std::span<const CString> titles,
                                      std::vector<std::size_t>& columns) {
  std::size_t position = 0;
  // The extra 1 lets a title of 63 characters pass; one of 64 is too long.
  while (std::optional<Field> field = ReadField(line, position, delimiter, kMaxTitleChars + 1)) {
    if (field->tooLong) return HeaderFault{kMsgCsvTitleTooLong, {}};
    const auto match = std::find_if(titles.begin(), titles.end(), [&](const CString& title) {
      return nx::text::CompareNoCase(field->text, static_cast<const WCHAR*>(title)) == 0;
    });
    if (match == titles.end()) return HeaderFault{kMsgCsvUnknownTitle, field->text};
    const auto column = static_cast<std::size_t>(match - titles.begin());
    // Entries already in columns count as duplicates, so the caller passes it empty. After a fault
    // it holds the columns matched so far.
    if (std::find(columns.begin(), columns.end(), column) != columns.end()) {
      return HeaderFault{kMsgCsvDuplicateTitle, field->text};
    }
    // Kept in file order: with titles Name, Address, Type, the header "type,NAME" gives 2, 0.
    columns.push_back(column);
  }
  if (columns.empty()) return HeaderFault{kMsgCsvNoTitles, {}};
  return std::nullopt;
}

}  // namespace nx::model::csv
