#include "drivers/modbus/drv_modbus_tcp/device_id.h"

#include <array>

namespace nx::modbus_tcp {
namespace {

constexpr unsigned kMaxByte = 255;
constexpr std::size_t kMaxDigits = 3;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

std::u16string Lower(std::u16string_view text) {
  std::u16string lowered(text);
  for (char16_t& c : lowered) c = Lower(c);
  return lowered;
}

std::u16string Decimal(unsigned value) {
  const std::string narrow = std::to_string(value);
  return std::u16string(narrow.begin(), narrow.end());
}

// A cursor over the ID text.
class Cursor {
 public:
  explicit Cursor(std::u16string_view text) : m_text(text) {}

  bool AtEnd() const { return m_pos == m_text.size(); }
  char16_t Peek() const { return AtEnd() ? u'\0' : m_text[m_pos]; }
  bool Take(char16_t c) {
    if (AtEnd() || m_text[m_pos] != c) return false;
    ++m_pos;
    return true;
  }
  void SkipBlanks() {
    while (Take(u' ')) {
    }
  }
  // One to three decimal digits.
  std::optional<unsigned> Number() {
    unsigned value = 0;
    std::size_t digits = 0;
    while (!AtEnd() && IsDigit(m_text[m_pos])) {
      if (++digits > kMaxDigits) return std::nullopt;
      value = value * 10 + static_cast<unsigned>(m_text[m_pos++] - u'0');
    }
    if (digits == 0) return std::nullopt;
    return value;
  }
  // The rest of the text after blanks: nothing, or "." and a unit number.
  std::optional<unsigned> OptionalUnit() {
    SkipBlanks();
    if (AtEnd()) return 0u;
    if (!Take(u'.')) return std::nullopt;
    SkipBlanks();
    const auto unit = Number();
    SkipBlanks();
    if (!unit || !AtEnd()) return std::nullopt;
    return unit;
  }

 private:
  std::u16string_view m_text;
  std::size_t m_pos = 0;
};

std::optional<DeviceId> ParseNumeric(Cursor& cursor) {
  std::array<unsigned, 4> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    cursor.SkipBlanks();
    const auto number = cursor.Number();
    if (!number) return std::nullopt;
    bytes[i] = *number;
    cursor.Take(u'>');
    if (i + 1 < bytes.size() && !cursor.Take(u'.')) return std::nullopt;
  }
  const auto unit = cursor.OptionalUnit();
  if (!unit || *unit > kMaxByte) return std::nullopt;
  bool allZero = true;
  bool allOnes = true;
  for (const unsigned byte : bytes) {
    if (byte > kMaxByte) return std::nullopt;
    allZero = allZero && byte == 0;
    allOnes = allOnes && byte == kMaxByte;
  }
  if (allZero || allOnes) return std::nullopt;

  DeviceId id{.unit = static_cast<std::uint8_t>(*unit), .numeric = true};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) id.host += u'.';
    id.host += Decimal(bytes[i]);
  }
  id.normalForm = u"<" + id.host + u">." + Decimal(*unit);
  return id;
}

// After the "<": the name up to ">", blanks dropped.
std::optional<DeviceId> ParseHost(std::u16string_view text, std::size_t nameStart) {
  const std::size_t close = text.find(u'>', nameStart);
  if (close == std::u16string_view::npos) return std::nullopt;
  DeviceId id;
  for (const char16_t c : text.substr(nameStart, close - nameStart)) {
    if (c != u' ') id.host += c;
  }
  Cursor rest(text.substr(close + 1));
  const auto unit = rest.OptionalUnit();
  if (id.host.empty() || !unit || *unit > kMaxByte) return std::nullopt;
  id.unit = static_cast<std::uint8_t>(*unit);
  id.normalForm = u"<" + id.host + u">." + Decimal(*unit);
  return id;
}

}  // namespace

std::optional<DeviceId> ParseDeviceId(std::u16string_view text) {
  Cursor cursor(text);
  cursor.SkipBlanks();
  if (cursor.Take(u'<')) {
    if (!IsDigit(cursor.Peek())) return ParseHost(text, text.find(u'<') + 1);
  }
  return ParseNumeric(cursor);
}

bool NamesThisComputer(const DeviceId& id, const LocalHost& local) {
  if (id.numeric) return id.host.starts_with(u"127") || id.host == local.address;
  const std::u16string host = Lower(id.host);
  return host.find(u"localhost") != std::u16string::npos || (!local.name.empty() && host == Lower(local.name));
}

}  // namespace nx::modbus_tcp
