#include "drivers/adkoyo/drv_ad_ebc/address_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "common/values/datatype.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::ebc {

extern const std::u16string_view kAddressTableText;

namespace {

constexpr std::size_t kMaxText = 16;

struct TypeName {
  std::u16string_view name;
  int type;
};
constexpr std::array<TypeName, 8> kTypeNames{{
    {u"Boolean", DATATYPE_BOOLEAN},
    {u"Byte", DATATYPE_BYTE},
    {u"Word", DATATYPE_WORD},
    {u"DWord", DATATYPE_DWORD},
    {u"Float", DATATYPE_FLOAT},
    {u"Char", DATATYPE_CHAR},
    {u"Short", DATATYPE_SHORT},
    {u"ByteArray", DATATYPE_BYTE_ARRAY},
}};

// Reads the fields of one line, left to right; any failure sticks.
class LineReader {
 public:
  explicit LineReader(std::u16string_view line) : m_cursor(line) {}

  std::u16string Text() {
    std::u16string text;
    Field([&](char16_t c) { text += c; });
    if (text.empty() || text.size() > kMaxText) m_ok = false;
    return text == u"-" ? std::u16string() : text;
  }

  std::uint64_t Number(std::uint64_t max) {
    m_cursor.SkipBlanks();
    kit::NumberRules rules;
    if (m_cursor.TakeKeyword(u"0x")) rules.base = 16;
    const auto value = m_cursor.Number(rules);
    if (!value || *value > max || (!m_cursor.AtEnd() && m_cursor.Peek() != u' ')) {
      m_ok = false;
      return 0;
    }
    return *value;
  }

  int Type() {
    const std::u16string name = Text();
    for (const auto& t : kTypeNames) {
      if (t.name == name) return t.type;
    }
    m_ok = false;
    return 0;
  }

  bool Done() {
    m_cursor.SkipBlanks();
    return m_ok && m_cursor.AtEnd();
  }

 private:
  template <typename Take>
  void Field(Take take) {
    m_cursor.SkipBlanks();
    while (!m_cursor.AtEnd() && m_cursor.Peek() != u' ') {
      take(m_cursor.Peek());
      m_cursor.Advance();
    }
  }

  kit::TextCursor m_cursor;
  bool m_ok = true;
};

bool IsCategory(std::uint64_t value) { return value == 0 || value == 1 || value == 2 || value == 4 || value == 6; }

std::optional<AddressRow> ParseRow(std::u16string_view line) {
  LineReader reader(line);
  AddressRow row;
  row.model = static_cast<int>(reader.Number(5));
  row.basePrefix = reader.Text();
  row.slotPrefix = reader.Text();
  row.mnemonic = reader.Text();
  row.item = reader.Text();
  row.low = static_cast<std::uint16_t>(reader.Number(UINT16_MAX));
  row.high = static_cast<std::uint16_t>(reader.Number(UINT16_MAX));
  row.maxArrayBytes = static_cast<std::uint16_t>(reader.Number(UINT16_MAX));
  row.defaultType = reader.Type();
  const auto category = reader.Number(UINT8_MAX);
  row.category = static_cast<Category>(category);
  row.kind = static_cast<std::uint8_t>(reader.Number(UINT8_MAX));
  row.group = static_cast<std::uint8_t>(reader.Number(UINT8_MAX));
  row.readCode = static_cast<std::uint8_t>(reader.Number(UINT8_MAX));
  row.writeCode = static_cast<std::uint8_t>(reader.Number(UINT8_MAX));
  row.action = reader.Number(1) != 0;
  row.byteOffset = static_cast<std::uint16_t>(reader.Number(UINT16_MAX));
  row.configOffset = static_cast<std::uint16_t>(reader.Number(UINT16_MAX));
  row.mask = static_cast<std::uint16_t>(reader.Number(UINT16_MAX));
  row.shift = static_cast<std::uint8_t>(reader.Number(31));
  row.arrayMode = static_cast<std::uint8_t>(reader.Number(2));
  row.writable = reader.Number(1) != 0;
  row.modbusAddress = static_cast<std::uint32_t>(reader.Number(UINT32_MAX));
  row.scaling = static_cast<std::uint8_t>(reader.Number(UINT8_MAX));
  if (!reader.Done() || !IsCategory(category) || row.low > row.high) return std::nullopt;
  return row;
}

}  // namespace

std::optional<std::vector<AddressRow>> ParseAddressTable(std::u16string_view text, std::size_t* badLine) {
  std::vector<AddressRow> rows;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find(u'\n');
    const std::u16string_view line = text.substr(0, end);
    text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
    ++number;
    if (line.empty()) continue;
    auto row = ParseRow(line);
    if (!row) {
      if (badLine != nullptr) *badLine = number;
      return std::nullopt;
    }
    rows.push_back(std::move(*row));
  }
  return rows;
}

std::span<const AddressRow> AddressTable() {
  // The rows are part of the driver: a fault in them is a fault of the build, found by its tests.
  static const std::vector<AddressRow> rows = [] {
    auto parsed = ParseAddressTable(kAddressTableText);
    if (!parsed) std::abort();
    return std::move(*parsed);
  }();
  return rows;
}

std::vector<const AddressRow*> GsRowsOf(int model) {
  std::vector<const AddressRow*> rows;
  for (const AddressRow& row : AddressTable()) {
    if (!IsGsModel(row.model) || row.model > model) continue;
    const auto same = [&](const AddressRow* other) {
      return IsGsCategory(row.category) && other->category == row.category && other->group == row.group &&
             other->low == row.low;
    };
    if (std::none_of(rows.begin(), rows.end(), same)) rows.push_back(&row);
  }
  return rows;
}

}  // namespace nx::ebc
