// The FINS Ethernet device ID: the device's IPv4 address, blanks allowed around each part;
// 0.0.0.0 and 255.255.255.255 are no device's. And the channel's own address with its subnet
// mask.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nx::omron::fins_eth {

std::optional<std::uint32_t> DeviceAddressOf(std::u16string_view id);

inline constexpr std::uint32_t kDefaultSubnetMask = 0xFFFFFF00u;

// Addresses in host byte order.
struct LocalAddress {
  std::optional<std::uint32_t> address;
  std::uint32_t mask = kDefaultSubnetMask;
};

// The channel's adapter (`adapter`; 0 or -1 when none is chosen: the first IPv4 interface that
// is not loopback) and the mask of its subnet (255.255.255.0 where the system names none); no address
// when there is no such interface.
LocalAddress LocalAddressOf(std::uint32_t adapter);

// The node number of `address` within the subnet of `mask`: its lowest byte with the mask's
// bits cleared, 254 for 255.
std::uint8_t HostNode(std::uint32_t address, std::uint32_t mask);

}  // namespace nx::omron::fins_eth
