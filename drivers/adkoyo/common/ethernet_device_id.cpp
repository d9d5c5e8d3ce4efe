/*
 * Checks the text of a device ID and brings it to its normal form, with NormalEthernetDeviceId
 * relying on the parser for every check.
 */
#include "drivers/adkoyo/common/ethernet_device_id.h"

#include "drivers/kit/text/device_id.h"

namespace nx::adkoyo {

std::optional<std::uint32_t> ParseEthernetDeviceId(std::u16string_view text) {
  kit::TextCursor cursor(text);
  cursor.SkipBlanks();
  if (cursor.Peek() < u'0' || cursor.Peek() > u'9') return std::nullopt;
  const auto address = kit::ReadIpv4(cursor, {.blanksBeforeParts = true, .blanksAfterParts = false});
  cursor.SkipBlanks();
  if (!address || !cursor.AtEnd() || !kit::IsHostAddress(*address)) return std::nullopt;
  return address;
}

std::optional<std::u16string> NormalEthernetDeviceId(std::u16string_view text) {
  const auto address = ParseEthernetDeviceId(text);
  if (!address) return std::nullopt;
  return kit::FormatIpv4(*address);
}

}  // namespace nx::adkoyo
