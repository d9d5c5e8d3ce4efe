// SNMP device IDs: the agent's IPv4 address in dotted form, or a host name that the device
// session resolves.
#pragma once

#include <cstdint>
#include <string_view>

namespace nx::snmp {

// The answers of the dotted-address check.
inline constexpr int kDottedAddress = 0;       // a well-formed address
inline constexpr int kDottedNetworkOrAll = 1;  // well formed, but its last number is 0 or 255
inline constexpr int kNotAnAddress = 2;        // anything else (empty, a number above 255, a name)

// Four decimal numbers of one to three digits separated by '.', with blanks allowed before
// each number and after the last; on kDottedAddress `address` is a << 24 | b << 16 | c << 8 | d.
int ParseDottedAddress(std::u16string_view text, std::uint32_t& address);

// An empty ID, and a dotted address of a network or of all its hosts, are refused; any other
// text is an address or a host name.
bool IsDeviceIdValid(std::u16string_view id);

}  // namespace nx::snmp
