// A torque-tool device's ID: its controller's IPv4 address in dotted form. Blanks may stand
// before the first digit, before each number, within the first three numbers and after the
// last; each number has one to three digits and is at most 255. 0.0.0.0 and 255.255.255.255
// (the model's default) are refused: each device needs its controller's address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::torque {

// The ID as the server keeps it ("192.168.0.10"); none for an ID that is refused.
std::optional<std::u16string> NormalDeviceId(std::u16string_view id);

// The controller's address (host order) of a device ID; none for an ID that is refused.
std::optional<std::uint32_t> DeviceAddress(std::u16string_view id);

}  // namespace nx::torque
