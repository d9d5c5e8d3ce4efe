// The GE Ethernet device ID: the controller's IPv4 address, with an "A" before it when discrete
// writes carry their data in the request's header ("A10.0.0.1").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "drivers/kit/text/device_id.h"

namespace nx::ge::srtp {

// Blanks before the ID and before its second to fourth numbers and after it; numbers of 1 to 3
// digits, at most 255; neither 0.0.0.0 nor 255.255.255.255.
std::optional<kit::FlaggedIpv4> ParseGeDeviceId(std::u16string_view text);

// "A10.0.0.1" or "10.0.0.1".
std::u16string GeDeviceIdText(const kit::FlaggedIpv4& id);

}  // namespace nx::ge::srtp
