/*
 * Picks one row from the system's IPv4 list and turns it into host-order numbers. The functions
 * ending in In work on a list handed to them, and the others fetch a fresh list and pass it on, so
 * no state is kept between calls.
 */
#include "drivers/bacnet/drv_bacnet_ip/local_addresses.h"

#include <arpa/inet.h>

namespace nx::bacnet {
namespace {

// The result points into `interfaces`, so it holds only while that list lives. For the default
// adapter the first row that fits wins, so list order decides.
const net::IPv4Interface* RowOf(const std::vector<net::IPv4Interface>& interfaces, std::uint32_t adapter) {
  for (const net::IPv4Interface& row : interfaces) {
    const bool isDefault = adapter == kDefaultAdapter && row.flags.up && !row.flags.loopback;
    if (isDefault || (adapter != kDefaultAdapter && ntohl(row.address) == adapter)) return &row;
  }
  return nullptr;
}

}  // namespace

std::optional<std::uint32_t> AdapterAddressIn(const std::vector<net::IPv4Interface>& interfaces,
                                              std::uint32_t adapter) {
  const net::IPv4Interface* row = RowOf(interfaces, adapter);
  if (row == nullptr) return std::nullopt;
  return ntohl(row->address);
}

std::optional<std::uint32_t> BroadcastAddressIn(const std::vector<net::IPv4Interface>& interfaces,
                                                std::uint32_t adapter) {
  const net::IPv4Interface* row = RowOf(interfaces, adapter);
  if (row == nullptr) return std::nullopt;
  const std::uint32_t address = ntohl(row->address), mask = ntohl(row->mask);
  // For example, 0x0A000105 with mask 0xFFFFFF00 gives 0x0A0001FF.
  return (address & mask) | ~mask;
}

std::optional<std::uint32_t> AdapterAddress(std::uint32_t adapter) {
  return AdapterAddressIn(net::ListIPv4Interfaces(), adapter);
}

std::optional<std::uint32_t> BroadcastAddress(std::uint32_t adapter) {
  return BroadcastAddressIn(net::ListIPv4Interfaces(), adapter);
}

// A named adapter is not looked up, so only the default one can yield nothing.
std::optional<std::uint32_t> BindAddress(std::uint32_t adapter) {
  return adapter == kDefaultAdapter ? AdapterAddress(adapter) : std::optional<std::uint32_t>(adapter);
}

}  // namespace nx::bacnet
