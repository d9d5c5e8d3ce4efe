#include "drivers/modbus/common/mbplus/transaction.h"

#include "drivers/kit/text/text_cursor.h"

namespace mbplus {

std::optional<std::array<std::uint16_t, 5>> RoutingOf(std::u16string_view id) {
  nx::kit::TextCursor cursor(id);
  const bool prefixed =
      (cursor.TakeNoCase(u'D') && cursor.TakeNoCase(u'M')) || cursor.TakeNoCase(u'S') || cursor.TakeNoCase(u'U');
  if (!prefixed) return std::nullopt;
  std::array<std::uint16_t, 5> routing{};
  for (std::size_t i = 0; i < routing.size(); ++i) {
    if (!cursor.Take(u'.')) {
      if (i == 0) return std::nullopt;
      break;
    }
    const auto value = cursor.Number({.base = 10, .cap = 256});
    if (!value || *value > 255) return std::nullopt;
    routing[i] = static_cast<std::uint16_t>(*value);
  }
  if (!cursor.AtEnd()) return std::nullopt;
  return routing;
}

std::u16string MasterPathOf(std::u16string_view id) {
  if (!id.empty() && (id[0] == u'S' || id[0] == u's') && (id.size() < 2 || id[1] == u'.')) {
    return u"DM" + std::u16string(id.substr(1));
  }
  return std::u16string(id);
}

}  // namespace mbplus
