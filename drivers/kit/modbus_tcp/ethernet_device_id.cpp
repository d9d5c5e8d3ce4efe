/*
 * Parses a device ID in one pass of a cursor, as a bracketed host name or as an IPv4 address. Both
 * branches end in WithUnit, which reads the unit and builds the normal form.
 */
#include "drivers/kit/modbus_tcp/ethernet_device_id.h"

#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::modbus {
namespace {

// Blanks before each number and after the last; a '>' may follow any of the four.
constexpr kit::Ipv4Rules kAddressRules{.blanksBeforeParts = true, .blanksAfterParts = false, .closeAfterPart = u'>'};

std::optional<DeviceId> WithUnit(DeviceId id, kit::TextCursor& cursor) {
  const std::optional<std::uint32_t> unit = kit::ReadUnitSuffix(cursor);
  if (!unit) return std::nullopt;
  id.unit = static_cast<std::uint8_t>(*unit);
  id.normalForm = u"<" + id.host + u">." + kit::DecimalText(*unit);
  return id;
}

}  // namespace

std::optional<DeviceId> ParseDeviceId(std::u16string_view text) {
  kit::TextCursor cursor(text);
  cursor.SkipBlanks();
  const std::size_t open = cursor.Position();
  // A digit after the bracket selects the address form, with the bracket already consumed; without
  // a bracket, Take leaves the cursor in place.
  if (cursor.Take(u'<') && (cursor.Peek() < u'0' || cursor.Peek() > u'9')) {
    // "<host>": the name up to '>', blanks dropped.
    cursor.Rewind(open);
    std::optional<std::u16string> host = kit::ReadBracketedHost(cursor);
    if (!host) return std::nullopt;
    return WithUnit(DeviceId{.host = std::move(*host)}, cursor);
  }
  const std::optional<std::uint32_t> address = kit::ReadIpv4(cursor, kAddressRules);
  if (!address || !kit::IsHostAddress(*address)) return std::nullopt;
  return WithUnit(DeviceId{.host = kit::FormatIpv4(*address), .numeric = true}, cursor);
}

std::optional<std::uint32_t> DottedAddress(std::u16string_view text) {
  const kit::DottedCheck check = kit::CheckDotted(text, {}, /*hostAddressesOnly=*/true);
  if (check.verdict != kit::Dotted::Valid) return std::nullopt;
  return check.address;
}

}  // namespace nx::modbus
