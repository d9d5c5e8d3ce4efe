// The device ID of an Ethernet module: its IPv4 address in dotted form. Blanks may stand before
// the address, after each '.' and after the address; 0.0.0.0 and 255.255.255.255 are no module's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::ecom {

inline constexpr const char16_t* kDefaultDeviceId = u"255.255.255.255";

// The address in host byte order; nothing when the text is no module's address.
std::optional<std::uint32_t> ParseDeviceId(std::u16string_view text);

// The normal form of a valid ID ("a.b.c.d"); nothing for an invalid one.
std::optional<std::u16string> NormalDeviceId(std::u16string_view text);

}  // namespace nx::ecom
