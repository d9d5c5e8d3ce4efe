// The device ID of the driver: the IPv4 address of the controller or gateway, four numbers of
// at most 255 and three digits each, blanks allowed only before and after it; 0.0.0.0 and
// 255.255.255.255 are refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nx::s7tcp {

// The ID's normal form ("a.b.c.d" without leading zeros), or nothing when it is not valid.
std::optional<std::u16string> CheckDeviceId(std::u16string_view text);

}  // namespace nx::s7tcp
