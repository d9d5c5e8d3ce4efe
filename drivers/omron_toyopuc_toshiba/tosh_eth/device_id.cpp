/*
 * Parses a device ID with the kit's text cursor and accepts it only when the whole text is one
 * address that a host can have.
 */
#include "drivers/omron_toyopuc_toshiba/tosh_eth/device_id.h"

#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::toshiba::eth {
namespace {

constexpr kit::Ipv4Rules kOctets{.blanksBeforeParts = true, .blanksAfterParts = false, .maxDigits = 3};

}  // namespace

std::optional<std::uint32_t> DeviceAddressOf(std::u16string_view id) {
  kit::TextCursor cursor(id);
  const auto address = kit::ReadIpv4(cursor, kOctets);
  cursor.SkipBlanks();
  if (!address || !cursor.AtEnd() || !kit::IsHostAddress(*address)) return std::nullopt;
  return address;
}

}  // namespace nx::toshiba::eth
