// A UPS device's ID: the agent's IPv4 address in dotted decimal, blanks allowed around its
// parts, each part one to three digits; 0.0.0.0 and 255.255.255.255 are refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::upsnet {

// The address in host byte order; nothing for any other text.
std::optional<std::uint32_t> DeviceAddressOf(std::u16string_view id);
// The ID as it is stored ("10.0.0.5"); nothing when it is refused.
std::optional<std::u16string> StoredDeviceId(std::u16string_view id);

}  // namespace nx::upsnet
