// Device IDs of the Westronics Ethernet driver: the device's IPv4 address and its unit, five
// groups of one to three digits joined by '.' ("192.168.0.10.1"), spaces before and after.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::westronics_tcp {

struct DeviceTarget {
  std::uint32_t address = 0;  // host byte order
  std::uint8_t unit = 0;
};

// Nothing for any other text, an octet above 255, a unit above 249, 0.0.0.0 and
// 255.255.255.255, and 127.0.0.1 with any unit but 0.
std::optional<DeviceTarget> ParseDeviceId(std::u16string_view text);

// "a.b.c.d.u".
std::u16string FormatDeviceId(const DeviceTarget& target);

}  // namespace nx::westronics_tcp
