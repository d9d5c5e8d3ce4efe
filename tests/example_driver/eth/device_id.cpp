#include "tests/example_driver/eth/device_id.h"

#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "platform/text/utf.h"

namespace nx::example {
namespace {

constexpr kit::NumberRules kPort{.cap = 0x10000, .maxDigits = 5};

}  // namespace

std::optional<net::Endpoint> StationEndpoint(std::u16string_view deviceId) {
  kit::TextCursor cursor(deviceId);
  const auto address = kit::ReadIpv4(cursor, {.blanksBeforeParts = false, .blanksAfterParts = false});
  if (!address || !kit::IsHostAddress(*address) || !cursor.Take(u':')) return std::nullopt;
  const auto port = cursor.Number(kPort);
  if (!port || *port == 0 || *port > 0xFFFF || !cursor.AtEnd()) return std::nullopt;
  return net::Endpoint{*address, static_cast<std::uint16_t>(*port)};
}

std::u16string FormatEndpoint(const net::Endpoint& endpoint) {
  return kit::FormatIpv4(endpoint.address) + u":" + text::Utf8ToUtf16(std::to_string(endpoint.port));
}

}  // namespace nx::example
