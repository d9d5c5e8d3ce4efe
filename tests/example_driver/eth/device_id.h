// The Ethernet example driver's device IDs: "a.b.c.d:port", a host address (not 0.0.0.0 or
// 255.255.255.255) and a port of 1 to 65535.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/socket.h"

namespace nx::example {

std::optional<net::Endpoint> StationEndpoint(std::u16string_view deviceId);
std::u16string FormatEndpoint(const net::Endpoint& endpoint);

}  // namespace nx::example
