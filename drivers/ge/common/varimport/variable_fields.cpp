#include "drivers/ge/common/varimport/variable_fields.h"

#include <algorithm>
#include <utility>

#include "platform/text/numbers.h"

namespace nx::ge::varimport {
namespace {

constexpr std::size_t kNameCharacters = 256;
constexpr std::size_t kShortCharacters = 63;
constexpr std::size_t kDescriptionCharacters = 65;

struct KeyColumn {
  std::u16string_view key;
  Column column;
};

constexpr KeyColumn kKeys[] = {
    {u"PT_ID", Column::Name},
    {u"Name", Column::Name},
    {u"ADDR", Column::Address},
    {u"IOAddress", Column::Address},
    {u"PT_TYPE", Column::Type},
    {u"DataType", Column::Type},
    {u"PT_TYPE_LENGTH", Column::TypeAndLength},
    {u"DESC", Column::Description},
    {u"Description", Column::Description},
    {u"LENGTH", Column::Length},
    {u"ArrayDimension1", Column::Length},
    {u"ArrayDimension2", Column::Dimension2},
    {u"DATASOURCE", Column::DataSource},
    {u"IOAddressAlias", Column::Alias},
    {u"MaxLength", Column::StringLength},
};

bool IsWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\n'; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

std::size_t SkipWhite(std::u16string_view text, std::size_t at) {
  while (at < text.size() && IsWhite(text[at])) ++at;
  return at;
}

std::u16string Limited(std::u16string_view text, std::size_t characters) {
  return std::u16string(text.substr(0, characters));
}

int Decimal(std::u16string_view text) { return std::max(0, text::ParseLong(text).value); }

// Where the column that follows the description starts (its separator), found from the end of
// the line over the columns after it, a quoted column taken whole; npos when there is none.
std::size_t SeparatorAfterDescription(std::u16string_view line, std::size_t from, int following) {
  std::size_t end = line.size();
  for (int column = 0; column < following; ++column) {
    if (end > from + 1 && line[end - 1] == u'"') {
      const std::size_t open = line.rfind(u'"', end - 2);
      if (open == std::u16string_view::npos || open <= from) return std::u16string_view::npos;
      end = open;
    }
    if (end <= from + 1) return std::u16string_view::npos;
    const std::size_t separator = line.rfind(u',', end - 1);
    if (separator == std::u16string_view::npos || separator <= from) return std::u16string_view::npos;
    end = separator;
  }
  return end;
}

struct Field {
  std::u16string_view text;
  std::u16string_view second;
  bool quoted = false;
  bool hasSecond = false;
};

class FieldReader {
 public:
  FieldReader(std::u16string_view line, std::size_t at, char16_t separator)
      : m_line(line), m_at(at), m_separator(separator) {}

  bool AtEnd() const { return m_at > m_line.size(); }

  Field Plain() {
    std::size_t end = m_line.find(m_separator, m_at);
    if (end == std::u16string_view::npos) end = m_line.size();
    Field field;
    field.text = m_line.substr(m_at, end - m_at);
    m_at = end + 1;
    return field;
  }

  bool AtQuote() const { return m_at < m_line.size() && m_line[m_at] == u'"'; }

  // The text up to the next quote; the reader goes on after the separator that follows it.
  Field Quoted() {
    const std::size_t open = m_at;
    std::size_t close = m_line.find(u'"', open + 1);
    if (close == std::u16string_view::npos) close = m_line.size();
    Field field = QuotedText(open + 1, close);
    SkipPast(close);
    return field;
  }

  Field QuotedDescription(int following) {
    if (following == 0) return Quoted();
    const std::size_t separator = SeparatorAfterDescription(m_line, m_at, following);
    if (separator == std::u16string_view::npos) return Quoted();
    std::size_t end = separator;
    if (end > m_at + 1 && m_line[end - 1] == u'"') --end;
    Field field = QuotedText(m_at + 1, end);
    m_at = separator + 1;
    return field;
  }

  Field QuotedAddress() {
    Field field = Quoted();
    const std::size_t comma = field.text.find(u',');
    if (comma != std::u16string_view::npos) {
      field.second = field.text.substr(comma + 1);
      field.text = field.text.substr(0, comma);
      field.hasSecond = true;
    }
    return field;
  }

 private:
  Field QuotedText(std::size_t from, std::size_t to) const {
    Field field;
    field.text = m_line.substr(from, to - from);
    field.quoted = true;
    return field;
  }

  void SkipPast(std::size_t close) {
    std::size_t end = close < m_line.size() ? m_line.find(m_separator, close + 1) : m_line.size();
    if (end == std::u16string_view::npos) end = m_line.size();
    m_at = end + 1;
  }

  std::u16string_view m_line;
  std::size_t m_at;
  char16_t m_separator;
};

void ReadTypeAndLength(std::u16string_view text, VariableRecord& record) {
  const std::size_t bracket = text.find(u'[');
  record.type = Limited(text.substr(0, bracket), kShortCharacters);
  if (bracket == std::u16string_view::npos) return;
  std::u16string_view rest = text.substr(bracket + 1);
  const text::Parsed<std::int32_t> first = text::ParseLong(rest);
  if (first.consumed == 0) return;
  record.dimension1 = std::max(0, first.value);
  rest.remove_prefix(first.consumed);
  if (rest.empty() || rest.front() != u',') return;
  const text::Parsed<std::int32_t> second = text::ParseLong(rest.substr(1));
  if (second.consumed != 0) record.dimension2 = std::max(0, second.value);
}

void Fill(Column column, const Field& field, VariableRecord& record, bool& quotedAddress) {
  switch (column) {
    case Column::Name:
      // Whole: a name too long for a tag is shortened with the run's counter, not cut here.
      record.name = std::u16string(field.text);
      break;
    case Column::Address:
      record.address = Limited(field.text, kNameCharacters);
      if (field.hasSecond) {
        record.secondPart = Limited(field.second, kShortCharacters);
        record.hasSecondPart = true;
      }
      if (field.quoted) quotedAddress = true;
      break;
    case Column::Type:
      record.type = Limited(field.text, kShortCharacters);
      break;
    case Column::TypeAndLength:
      ReadTypeAndLength(field.text, record);
      break;
    case Column::Description:
      record.description = Limited(field.text, kDescriptionCharacters);
      break;
    case Column::Length: {
      const int value = text::ParseLong(field.text).value;
      record.rawDimension1 = value;
      record.dimension2 = 0;
      record.dimension1 = value < 1 || (value == 1 && quotedAddress) ? 0 : value;
      break;
    }
    case Column::Dimension2:
      record.dimension2 = Decimal(field.text);
      break;
    case Column::DataSource:
      record.dataSource = Limited(field.text, kShortCharacters);
      break;
    case Column::Alias:
      record.alias = Limited(field.text, kNameCharacters);
      break;
    case Column::StringLength:
      record.stringLength = text::ParseLong(field.text).value;
      break;
    case Column::Ignored:
      break;
  }
}

}  // namespace

ColumnLayout TxtLayout() {
  return {.columns = {Column::Name, Column::TypeAndLength, Column::Ignored, Column::Ignored, Column::DataSource,
                      Column::Address, Column::Description}};
}

ColumnLayout HeaderLayout(std::u16string_view header) {
  ColumnLayout layout;
  int descriptionAt = -1;
  std::size_t at = 0;
  while (at <= header.size()) {
    std::size_t end = header.find(u',', at);
    if (end == std::u16string_view::npos) end = header.size();
    const std::u16string_view key = header.substr(at, end - at);
    at = end + 1;
    if (key.empty()) continue;
    const auto* found =
        std::find_if(std::begin(kKeys), std::end(kKeys), [&](const KeyColumn& k) { return k.key == key; });
    const Column column = found == std::end(kKeys) ? Column::Ignored : found->column;
    if (column == Column::Description && descriptionAt < 0) descriptionAt = static_cast<int>(layout.columns.size());
    layout.columns.push_back(column);
  }
  if (descriptionAt >= 0) layout.columnsAfterDescription = static_cast<int>(layout.columns.size()) - descriptionAt - 1;
  return layout;
}

bool IsHeaderLine(std::u16string_view line) {
  return line.find(u"##", SkipWhite(line, 0)) == std::u16string_view::npos;
}

std::optional<VariableRecord> SplitRecord(std::u16string_view line, const ColumnLayout& layout, FileType type,
                                          bool& quotedAddress) {
  const std::size_t start = SkipWhite(line, 0);
  if (start >= line.size()) return std::nullopt;
  const char16_t first = line[start];
  if (!IsLetter(first) && first != u'_' && first != u'%' && first != u'$' && first != u'#' && first != u'"')
    return std::nullopt;
  if (line.substr(start, 2) == u"##") return std::nullopt;

  const bool commas = type != FileType::Txt;
  VariableRecord record;
  FieldReader reader(line, start, commas ? u',' : u'\t');
  for (std::size_t index = 0; index < layout.columns.size() && !reader.AtEnd(); ++index) {
    const Column column = layout.columns[index];
    Field field;
    if (!reader.AtQuote() || (!commas && index != 0)) {
      field = reader.Plain();
    } else if (commas && column == Column::Description) {
      field = reader.QuotedDescription(layout.columnsAfterDescription);
    } else if (commas && column == Column::Address) {
      field = reader.QuotedAddress();
    } else {
      field = reader.Quoted();
    }
    Fill(column, field, record, quotedAddress);
  }
  if (!record.alias.empty()) quotedAddress = false;
  return record;
}

}  // namespace nx::ge::varimport
