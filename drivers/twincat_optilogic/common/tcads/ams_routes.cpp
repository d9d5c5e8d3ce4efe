/*
 * Turns the registry's text settings into the ADS library's routes and finds the computer that
 * serves a target in them. ReadAmsRoutes reads both values and passes them to parsers whose number
 * texts must match whole, and RouteTo then answers from the finished AmsRoutes without reading the
 * registry. Nothing is kept here between calls, so a changed setting counts only after another
 * ReadAmsRoutes.
 */
#include "drivers/twincat_optilogic/common/tcads/ams_routes.h"

#include <string>
#include <vector>

#include "platform/net/interfaces.h"
#include "platform/registry/registry_read.h"
#include "platform/resources/host_registry_key.h"

namespace nx::tcads {
namespace {

using nx::ads::NetId;

// Numbers 0-255 separated by `separator`, exactly `count` of them.
bool ParseNumbers(std::u16string_view text, std::size_t count, std::uint8_t* numbers) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // The size is checked before the character, so a text that ends early, such as "5.12", fails
    // instead of being read past its end.
    if (i > 0 && (at >= text.size() || text[at++] != u'.')) return false;
    unsigned value = 0;
    std::size_t digits = 0;
    // Three digits at most keep the value at 999 or below. "0005" gives 000 and leaves its 5 where
    // a '.' is due, so it fails.
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && digits < 3) {
      value = value * 10 + (text[at++] - u'0');
      ++digits;
    }
    if (digits == 0 || value > 255) return false;
    numbers[i] = static_cast<std::uint8_t>(value);
  }
  return at == text.size();
}

std::uint32_t AddressOf(const std::uint8_t* numbers) {
  return static_cast<std::uint32_t>(numbers[0]) << 24 | numbers[1] << 16 | numbers[2] << 8 | numbers[3];
}

std::optional<net::Endpoint> ParseRouteEndpoint(std::u16string_view text) {
  net::Endpoint endpoint{0, nx::ads::kAmsTcpPort};
  const std::size_t colon = text.find(u':');
  if (colon != std::u16string_view::npos) {
    const std::u16string_view port = text.substr(colon + 1);
    unsigned value = 0;
    // Five digits keep the sum within 99999, so it cannot overflow before the range check below
    // turns away 65536.
    if (port.empty() || port.size() > 5) return std::nullopt;
    for (const char16_t c : port) {
      if (c < u'0' || c > u'9') return std::nullopt;
      value = value * 10 + (c - u'0');
    }
    if (value == 0 || value > 0xFFFF) return std::nullopt;
    endpoint.port = static_cast<std::uint16_t>(value);
    text = text.substr(0, colon);
  }
  const std::optional<std::uint32_t> address = ParseIPv4Text(text);
  if (!address) return std::nullopt;
  endpoint.address = *address;
  return endpoint;
}

NetId DefaultLocalNetId() {
  for (const net::IPv4Interface& found : net::ListIPv4Interfaces()) {
    if (found.flags.loopback || !found.flags.up) continue;
    const auto* byte = reinterpret_cast<const std::uint8_t*>(&found.address);  // network byte order
    return {byte[0], byte[1], byte[2], byte[3], 1, 1};
  }
  return AmsRoutes{}.localNetId;
}

}  // namespace

std::optional<NetId> ParseNetIdText(std::u16string_view text) {
  NetId netId{};
  if (!ParseNumbers(text, netId.size(), netId.data())) return std::nullopt;
  return netId;
}

std::optional<std::uint32_t> ParseIPv4Text(std::u16string_view text) {
  std::uint8_t numbers[4] = {};
  if (!ParseNumbers(text, 4, numbers)) return std::nullopt;
  return AddressOf(numbers);
}

std::map<NetId, net::Endpoint> ParseRouteTable(std::u16string_view text) {
  std::map<NetId, net::Endpoint> table;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(u';'), text.size());
    const std::u16string_view entry = text.substr(0, end);
    // At the last entry `end` is the text's size, and substr from one past that would throw; the
    // minimum leaves an empty rest, which ends the loop.
    text = text.substr(std::min(end + 1, text.size()));
    const std::size_t equals = entry.find(u'=');
    if (equals == std::u16string_view::npos) continue;
    const std::optional<NetId> netId = ParseNetIdText(entry.substr(0, equals));
    const std::optional<net::Endpoint> endpoint = ParseRouteEndpoint(entry.substr(equals + 1));
    // Of two entries for one Net ID the later wins.
    if (netId && endpoint) table[*netId] = *endpoint;
  }
  return table;
}

std::optional<net::Endpoint> RouteTo(const AmsRoutes& routes, const NetId& target) {
  // The table goes first, so a route can serve even a Net ID whose first four numbers are no
  // usable address.
  if (const auto route = routes.table.find(target); route != routes.table.end()) return route->second;
  const std::uint32_t address = AddressOf(target.data());
  if (address == net::kAnyAddress || address == 0xFFFFFFFFu) return std::nullopt;
  return net::Endpoint{address, nx::ads::kAmsTcpPort};
}

AmsRoutes ReadAmsRoutes() {
  const std::u16string key =
      nx::resources::HostApplicationKeyPath().value_or(std::u16string(u"Software\\Valdora\\Fieldset")) + u"\\ADS";
  AmsRoutes routes;
  const std::optional<NetId> local =
      ParseNetIdText(nx::registry::ReadString(HKEY_LOCAL_MACHINE, key, u"Local Net ID", u""));
  routes.localNetId = local ? *local : DefaultLocalNetId();
  routes.table = ParseRouteTable(nx::registry::ReadString(HKEY_LOCAL_MACHINE, key, u"Routes", u""));
  return routes;
}

}  // namespace nx::tcads
