/*
 * Turns a device ID into an IPv4 address and finds the channel's own address, subnet mask and node
 * number, all in host byte order.
 */
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/device_address.h"

#include <arpa/inet.h>

#include "drivers/kit/text/device_id.h"
#include "drivers/kit/transport/no_adapter.h"
#include "platform/net/interfaces.h"

namespace nx::omron::fins_eth {

std::optional<std::uint32_t> DeviceAddressOf(std::u16string_view id) {
  const kit::DottedCheck check = kit::CheckDotted(id, {.blanksBeforeParts = true, .blanksAfterParts = true}, true);
  if (check.verdict != kit::Dotted::Valid) return std::nullopt;
  return check.address;
}

std::uint8_t HostNode(std::uint32_t address, std::uint32_t mask) {
  constexpr std::uint8_t kHighestNode = 254;
  const auto node = static_cast<std::uint8_t>(address & ~mask & 0xFF);
  return node == 0xFF ? kHighestNode : node;
}

LocalAddress LocalAddressOf(std::uint32_t adapter) {
  // The server says "none chosen" with -1, a channel never configured with 0.
  if (adapter == kit::kNoAdapter) adapter = 0;
  LocalAddress local;
  // A chosen adapter keeps its address even if no interface has it now; the mask then stays at the
  // default.
  if (adapter != 0) local.address = adapter;
  // The interfaces' addresses are in network byte order.
  for (const net::IPv4Interface& entry : net::ListIPv4Interfaces()) {
    const std::uint32_t address = ntohl(entry.address);
    const bool chosen = adapter != 0 ? address == adapter : !entry.flags.loopback && address != 0;
    if (!chosen) continue;
    local.address = address;
    if (entry.mask != 0) local.mask = ntohl(entry.mask);
    break;
  }
  return local;
}

}  // namespace nx::omron::fins_eth
