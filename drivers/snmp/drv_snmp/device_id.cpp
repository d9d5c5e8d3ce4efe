#include "drivers/snmp/drv_snmp/device_id.h"

#include "drivers/kit/text/device_id.h"

namespace nx::snmp {

int ParseDottedAddress(std::u16string_view text, std::uint32_t& address) {
  nx::kit::TextCursor cursor(text);
  const auto read = nx::kit::ReadIpv4(cursor, {.blanksBeforeParts = true, .blanksAfterParts = false, .maxDigits = 3});
  cursor.SkipBlanks();
  if (!read || !cursor.AtEnd()) return kNotAnAddress;
  const std::uint32_t last = *read & 0xFF;
  if (last == 0 || last == 255) return kDottedNetworkOrAll;
  address = *read;
  return kDottedAddress;
}

bool IsDeviceIdValid(std::u16string_view id) {
  if (id.empty()) return false;
  std::uint32_t address = 0;
  return ParseDottedAddress(id, address) != kDottedNetworkOrAll;
}

}  // namespace nx::snmp
