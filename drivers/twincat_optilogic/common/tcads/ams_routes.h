// Where the ADS library sends its requests without a router: the local AMS Net ID that its
// requests come from and a table from target Net IDs to the computers that serve them. A Net
// ID missing from the table is reached at the IPv4 address of its first four numbers. Each
// target computer is reached over AMS/TCP at port 48898 unless its route names another.
//
// Settings, REG_SZ values under HKEY_LOCAL_MACHINE\<host key>\ADS (the host key is the
// program's own, "Software\<company>\<product>", or "Software\Valdora\Fieldset"):
//   "Local Net ID"  six numbers 0-255 ("192.168.0.5.1.1"); by default the first IPv4 address
//                   of an interface that is up and not the loopback, followed by ".1.1";
//   "Routes"        entries "<Net ID>=<IPv4 address>[:<TCP port>]" separated by ';'.
// The controller needs a static route back to the local Net ID at this computer's address.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "drivers/protocols/ads/ams_frames.h"
#include "platform/net/socket.h"

namespace nx::tcads {

struct AmsRoutes {
  nx::ads::NetId localNetId{127, 0, 0, 1, 1, 1};
  std::map<nx::ads::NetId, net::Endpoint> table;
};

// Six decimal numbers 0-255 separated by '.', nothing else.
std::optional<nx::ads::NetId> ParseNetIdText(std::u16string_view text);
// "a.b.c.d" with numbers 0-255, in host byte order.
std::optional<std::uint32_t> ParseIPv4Text(std::u16string_view text);
// The entries of a "Routes" value; an entry that does not parse is skipped.
std::map<nx::ads::NetId, net::Endpoint> ParseRouteTable(std::u16string_view text);

// The computer that serves `target`: its route, else the address of its first four numbers;
// nothing where those name no single computer (0.0.0.0, 255.255.255.255).
std::optional<net::Endpoint> RouteTo(const AmsRoutes& routes, const nx::ads::NetId& target);

// The settings as they stand now.
AmsRoutes ReadAmsRoutes();

}  // namespace nx::tcads
