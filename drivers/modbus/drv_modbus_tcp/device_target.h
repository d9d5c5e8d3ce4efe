// Where a device's requests go: its IPv4 address, parsed from its ID or resolved from its host
// name (again for every request; the server's resolver caches the answers), and its unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CDevice;

namespace nx::modbus_tcp {

struct DeviceTarget {
  std::uint32_t address = 0;  // host byte order
  std::uint8_t unit = 0;
  bool numeric = false;  // the ID names the address itself: nothing was resolved
};

// "a.b.c.d" as an IPv4 address in host byte order; nothing for 0.0.0.0 and 255.255.255.255.
std::optional<std::uint32_t> DottedAddress(std::u16string_view text);

// Nothing when the device's ID does not parse or its host name does not resolve.
std::optional<DeviceTarget> ResolveDeviceTarget(CDevice* device);

// "a.b.c.d.u": the key of a mailbox device's image.
std::u16string TargetText(const DeviceTarget& target);

}  // namespace nx::modbus_tcp
