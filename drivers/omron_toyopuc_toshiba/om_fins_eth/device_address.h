// The FINS Ethernet device ID: the device's IPv4 address, blanks allowed around each part;
// 0.0.0.0 and 255.255.255.255 are no device's.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nx::omron::fins_eth {

std::optional<std::uint32_t> DeviceAddressOf(std::u16string_view id);

// The address of the first IPv4 interface that is not loopback, where the channel names no
// adapter; nothing when there is none.
std::optional<std::uint32_t> FirstHostAdapter();

}  // namespace nx::omron::fins_eth
