// What a channel needs to know of the machine's IPv4 addresses: the address of the adapter it
// is bound to (the default adapter: the machine's first address that is up and not loopback)
// and that adapter's directed broadcast address, where a local Who-Is goes. Every question
// reads the system's list afresh. Addresses are in host order.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/net/interfaces.h"

namespace nx::bacnet {

inline constexpr std::uint32_t kDefaultAdapter = 0xFFFFFFFF;

// Over a list of the system's addresses (network order, as the system gives them).
std::optional<std::uint32_t> AdapterAddressIn(const std::vector<net::IPv4Interface>& interfaces, std::uint32_t adapter);
// (address AND mask) OR NOT mask of the adapter's row; none when the adapter has no row.
std::optional<std::uint32_t> BroadcastAddressIn(const std::vector<net::IPv4Interface>& interfaces,
                                                std::uint32_t adapter);

// The same on the machine's own list.
std::optional<std::uint32_t> AdapterAddress(std::uint32_t adapter);
std::optional<std::uint32_t> BroadcastAddress(std::uint32_t adapter);
// The address a channel on `adapter` binds to: the default adapter's address from the machine's
// list, any other adapter as it is.
std::optional<std::uint32_t> BindAddress(std::uint32_t adapter);

}  // namespace nx::bacnet
