// OptiLogic device IDs: the controller's IPv4 address and the unit number every frame carries,
// "a.b.c.d:n" (octets of up to three digits, each at most 255; a unit of one or two digits),
// blanks allowed before the text and each number and after the unit. 0.0.0.0 and
// 255.255.255.255 name no controller. The normal form is "a.b.c.d:n".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::optilogic {

struct OptiDeviceId {
  std::uint32_t address = 0;  // host order, the first octet most significant
  std::uint16_t unit = 0;
};

std::optional<OptiDeviceId> ParseOptiDeviceId(std::u16string_view text);
std::u16string FormatOptiDeviceId(const OptiDeviceId& id);

}  // namespace nx::optilogic
