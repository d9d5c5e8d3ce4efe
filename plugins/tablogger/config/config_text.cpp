#include "plugins/tablogger/config/config_text.h"

#include <cstdint>
#include <limits>

namespace nx::tablogger {
namespace {

bool IsBlank(WCHAR c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// One "%d" at `pos`: blanks, an optional sign and at least one digit; saturates like strtol.
std::optional<int32_t> ScanInt(const CString& text, int& pos) {
  const int length = text.GetLength();
  while (pos < length && IsBlank(text[pos])) ++pos;
  bool negative = false;
  if (pos < length && (text[pos] == u'+' || text[pos] == u'-')) negative = text[pos++] == u'-';
  const int first = pos;
  int64_t value = 0;
  for (; pos < length && text[pos] >= u'0' && text[pos] <= u'9'; ++pos)
    if (value <= std::numeric_limits<int32_t>::max()) value = value * 10 + (text[pos] - u'0');
  if (pos == first) return std::nullopt;
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

std::optional<CConfigTimeOfDay> ParseTimeOfDay(const CString& text) {
  int pos = 0;
  int32_t parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && (pos >= text.GetLength() || text[pos++] != u':')) return std::nullopt;
    const auto number = ScanInt(text, pos);
    if (!number) return std::nullopt;
    parts[i] = *number;
  }
  return CConfigTimeOfDay{static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]),
                          static_cast<uint16_t>(parts[2])};
}

CString FormatTimeOfDay(const CConfigTimeOfDay& time) {
  CString text;
  text.Format(u"%02d:%02d:%02d", static_cast<int>(time.Hour), static_cast<int>(time.Minute),
              static_cast<int>(time.Second));
  return text;
}

}  // namespace nx::tablogger
