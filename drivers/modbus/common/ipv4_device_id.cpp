/*
 * Converts between IPv4 text and a 32-bit address through the kit helpers.
 */
#include "drivers/modbus/common/ipv4_device_id.h"

#include "drivers/kit/text/device_id.h"

namespace nx::modbus {

std::optional<std::uint32_t> ParseIpv4DeviceId(std::u16string_view text) {
  kit::TextCursor cursor(text);
  const std::optional<std::uint32_t> address = kit::ReadIpv4(cursor);
  // Text left over after the address makes the whole ID invalid.
  if (!address || !cursor.AtEnd()) return std::nullopt;
  return address;
}

std::u16string FormatIpv4DeviceId(std::uint32_t address) { return kit::FormatIpv4(address); }

}  // namespace nx::modbus
