#include "drivers/omron_toyopuc_toshiba/om_fins_eth/device_address.h"

#include <arpa/inet.h>

#include "drivers/kit/text/device_id.h"
#include "platform/net/interfaces.h"

namespace nx::omron::fins_eth {

std::optional<std::uint32_t> DeviceAddressOf(std::u16string_view id) {
  const kit::DottedCheck check = kit::CheckDotted(id, {.blanksBeforeParts = true, .blanksAfterParts = true}, true);
  if (check.verdict != kit::Dotted::Valid) return std::nullopt;
  return check.address;
}

std::optional<std::uint32_t> FirstHostAdapter() {
  for (const net::IPv4Interface& adapter : net::ListIPv4Interfaces()) {
    // The interfaces' addresses are in network byte order; links take them in host order.
    if (!adapter.flags.loopback && adapter.address != 0) return ntohl(adapter.address);
  }
  return std::nullopt;
}

}  // namespace nx::omron::fins_eth
