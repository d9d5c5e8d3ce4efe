// Device IDs of devices on Modbus TCP, as the Modbus Ethernet driver and the families that
// reach their controllers through Modbus TCP write them: an IPv4 address or a host name, and
// the unit identifier that every request to the device carries. Normal forms "<a.b.c.d>.u" and
// "<host>.u". Where a device's requests go follows from the ID: its address, parsed, or
// resolved from its host name (again for every request; the server's resolver caches the
// answers), and its unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CDevice;

namespace nx::modbus {

// The ID a new device gets; it is not itself a valid ID, so a real one must be given.
inline constexpr std::u16string_view kDefaultDeviceId = u"<255.255.255.255>.0";

struct DeviceId {
  std::u16string normalForm = {};  // "<a.b.c.d>.u" or "<host>.u"
  std::u16string host = {};        // "a.b.c.d" or the host name
  std::uint8_t unit = 0;
  bool numeric = false;  // the host is a dotted IPv4 address
};

// Reads "a.b.c.d[.u]" (blanks before each number and after the last; an optional "<" before
// the first number and ">" after any of the first four) or "<host>[.u]" (blanks in the name
// dropped). Nothing when the text is neither, a number is above 255, the address is 0.0.0.0
// or 255.255.255.255, or the host name is empty.
std::optional<DeviceId> ParseDeviceId(std::u16string_view text);

struct DeviceTarget {
  std::uint32_t address = 0;  // host byte order
  std::uint8_t unit = 0;
  bool numeric = false;  // the ID names the address itself: nothing was resolved
};

// "a.b.c.d" as an IPv4 address in host byte order; nothing for 0.0.0.0 and 255.255.255.255.
std::optional<std::uint32_t> DottedAddress(std::u16string_view text);

// Nothing when the device's ID does not parse or its host name does not resolve (within the
// device's connect time-out).
std::optional<DeviceTarget> ResolveDeviceTarget(CDevice* device);

}  // namespace nx::modbus
