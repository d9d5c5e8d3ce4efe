// The ID of a FINS serial device: "unit.network.node" in decimal (unit 0-31, network 0-127,
// node 0-254), one to three digits a part, blanks around the parts allowed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "drivers/protocols/omron/hostlink_fins.h"

namespace nx::omron::fins_ser {

std::optional<HostLinkRoute> RouteOfDeviceId(std::u16string_view id);
// "unit.network.node".
std::u16string FormatDeviceId(const HostLinkRoute& route);

}  // namespace nx::omron::fins_ser
