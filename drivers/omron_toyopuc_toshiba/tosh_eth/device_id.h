// The device IDs of the Toshiba Ethernet driver: the controller's IPv4 address, four decimal
// octets of one to three digits (at most 255) separated by ".", blanks allowed before the first
// octet, after each "." and at the end; 0.0.0.0 and 255.255.255.255 are no device's. The ID is
// kept as "a.b.c.d" ("192.168.001.010" becomes "192.168.1.10"). Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nx::toshiba::eth {

inline constexpr std::u16string_view kDefaultDeviceId = u"255.255.255.255";

// The address in host byte order; nothing for an ID that breaks the rules above.
std::optional<std::uint32_t> DeviceAddressOf(std::u16string_view id);

}  // namespace nx::toshiba::eth
