// Host name look-ups for IPv4, with Winsock error codes (socket_errors.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nx::net {

// The IPv4 addresses (host byte order, each once, in the resolver's order) of a host name
// or a dotted address. Returns 0 or a Winsock code such as WSAHOST_NOT_FOUND.
int ResolveIPv4(std::string_view host, std::vector<std::uint32_t>& addresses);

// This computer's host name.
int LocalHostName(std::string& name);

}  // namespace nx::net
