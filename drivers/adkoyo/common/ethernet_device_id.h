// The device ID of an Ethernet module or base controller: its IPv4 address in dotted form, four
// parts of one to three digits. Blanks may stand before the address, after each '.' and after the
// address, but not between a part and the '.' after it; 0.0.0.0 and 255.255.255.255 are no
// device's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::adkoyo {

inline constexpr const char16_t* kDefaultEthernetDeviceId = u"255.255.255.255";

// The address in host byte order; nothing when the text is no device's address.
std::optional<std::uint32_t> ParseEthernetDeviceId(std::u16string_view text);

// The normal form of a valid ID ("a.b.c.d", leading zeros dropped); nothing for an invalid one.
std::optional<std::u16string> NormalEthernetDeviceId(std::u16string_view text);

}  // namespace nx::adkoyo
