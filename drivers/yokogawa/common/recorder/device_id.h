// The device ID of every Ethernet recorder: the device's dotted IPv4 address. Blanks (white
// space) may stand before each part and after it, and between the digits of the first three
// parts; each part has one to three digits and is at most 255; 0.0.0.0 and 255.255.255.255 are
// no device. A valid ID is kept as "a.b.c.d".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::yokogawa::recorder {

// The address's normal text, or nothing for an ID that is not valid.
std::optional<std::u16string> CheckDeviceId(std::u16string_view text);

// The address of an ID as requests use it (first part in the most significant byte); nothing
// for an ID that is not valid.
std::optional<std::uint32_t> DeviceAddressOf(std::u16string_view text);

// The default ID of every model, which a new device must change before it can be used.
inline constexpr const char16_t* kDefaultDeviceId = u"255.255.255.255";

}  // namespace nx::yokogawa::recorder
