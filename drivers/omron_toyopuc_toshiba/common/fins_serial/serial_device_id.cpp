/*
 * Converts a device ID between its text, unit.network.node, and the three numbers of a
 * FinsSerialId. CheckFinsSerialId parses and formats again, so that " 1. 2.3" becomes "1.2.3".
 */
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/serial_device_id.h"

#include <array>
#include <cstdint>

#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::omron {
namespace {

// The upper limits must stay within 255, as each part is stored in a byte.
constexpr std::uint32_t kHighestUnit = 31;
constexpr std::uint32_t kHighestNetwork = 127;
constexpr std::uint32_t kHighestNode = 254;
constexpr std::size_t kPartDigits = 3;

std::u16string_view Trimmed(std::u16string_view text) {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<FinsSerialId> FinsSerialIdOf(std::u16string_view id) {
  constexpr std::array<std::uint32_t, 3> kHighest{kHighestUnit, kHighestNetwork, kHighestNode};
  std::array<std::uint8_t, 3> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The last part takes all the remaining text, so a further dot ends up in it and is left to
    // ParseStation.
    const std::size_t dot = i + 1 < parts.size() ? id.find(u'.') : std::u16string_view::npos;
    if (i + 1 < parts.size() && dot == std::u16string_view::npos) return std::nullopt;
    const auto part = kit::ParseStation(Trimmed(id.substr(0, dot)), 0, kHighest[i], kPartDigits);
    if (!part) return std::nullopt;
    parts[i] = static_cast<std::uint8_t>(*part);
    if (dot != std::u16string_view::npos) id.remove_prefix(dot + 1);
  }
  return FinsSerialId{.unit = parts[0], .network = parts[1], .node = parts[2]};
}

std::u16string FormatFinsSerialId(const FinsSerialId& route) {
  return kit::DecimalText(route.unit) + u"." + kit::DecimalText(route.network) + u"." + kit::DecimalText(route.node);
}

int CheckFinsSerialId(std::u16string& id) {
  const auto parsed = FinsSerialIdOf(id);
  // On failure the caller's text stays untouched.
  if (!parsed) return 0;
  id = FormatFinsSerialId(*parsed);
  return 1;
}

}  // namespace nx::omron
