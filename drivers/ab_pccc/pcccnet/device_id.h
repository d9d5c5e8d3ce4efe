// Device IDs of the Ethernet PCCC driver: the controller's IPv4 address in dotted decimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::pcccnet {

// Four parts of one to three digits and at most 255 each, blanks allowed before each part and
// after the last; 0.0.0.0 and 255.255.255.255 are refused. The address in host order.
std::optional<std::uint32_t> ReadDeviceAddress(std::u16string_view text);
// The ID rewritten as "a.b.c.d"; nothing when it is refused.
std::optional<std::u16string> CanonicalDeviceId(std::u16string_view text);

}  // namespace nx::pcccnet
