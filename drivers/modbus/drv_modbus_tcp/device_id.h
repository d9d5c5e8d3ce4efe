// Device IDs of Modbus Ethernet devices: an IPv4 address or a host name, and the unit
// identifier that every request to the device carries. Normal forms "<a.b.c.d>.u" and
// "<host>.u". A device whose ID names this computer is a local slave, served from the
// driver's own memory map instead of over the network.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::modbus_tcp {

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

// What names this computer: its IPv4 address in dotted form and its host name.
struct LocalHost {
  std::u16string address;
  std::u16string name;
};

// Whether the host names this computer: an address starting with "127", a name containing
// "localhost" in any case, this computer's address, or its name in any case.
bool NamesThisComputer(const DeviceId& id, const LocalHost& local);

}  // namespace nx::modbus_tcp
