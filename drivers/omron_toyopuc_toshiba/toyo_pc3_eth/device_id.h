// The device IDs of the Toyopuc Ethernet driver: the controller's (or first link module's) IPv4
// address in dotted form, digits and dots only, and optionally a relay path in brackets at the
// end: one to three hops, each an optional program "P1" to "P3", a link number "L0" to "L15"
// and a station number "S0" to "S65535", separated by commas, such as
// "192.168.1.10[P1,L2,S3,L0,S5]". The default ID of every model is
// "255.255.255.255[L0,S0,L1,S1,L2,S2]", a valid ID of a device that is never connected to.
//
// Link numbers above 15 are refused: the relay's link byte carries the link number in one
// nibble. IDs are read in upper case, the first 62 characters. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drivers/protocols/toyopuc/binary_frames.h"

namespace nx::toyopuc::eth {

inline constexpr std::u16string_view kDefaultDeviceId = u"255.255.255.255[L0,S0,L1,S1,L2,S2]";

struct DeviceTarget {
  std::uint32_t address = 0;  // host byte order
  std::array<RelayHop, kMaxRelayHops> hops{};
  std::size_t hopCount = 0;

  std::span<const RelayHop> Hops() const { return {hops.data(), hopCount}; }
};

// The address and relay hops of an ID; nothing for an ID that breaks the rules above.
std::optional<DeviceTarget> DeviceTargetOf(std::u16string_view id);

// The text kept for a valid ID: upper case.
std::u16string DeviceIdNormalForm(std::u16string_view id);

}  // namespace nx::toyopuc::eth
