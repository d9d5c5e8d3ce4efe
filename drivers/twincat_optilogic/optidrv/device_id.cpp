/*
 * Turns device ID text into an address and unit number and back. The parser moves one cursor over
 * the octets, the colon and the unit and gives nothing as soon as a part fails; the formatter
 * writes the same parts without blanks.
 */
#include "drivers/twincat_optilogic/optidrv/device_id.h"

#include "drivers/kit/text/device_id.h"

namespace nx::optilogic {
namespace {

constexpr kit::Ipv4Rules kOctets{
    .blanksBeforeParts = true, .blanksAfterParts = false, .maxDigits = 3, .blanks = kit::Blanks::AnyWhiteSpace};
constexpr kit::NumberRules kUnit{.cap = 99, .maxDigits = 2};

}  // namespace

std::optional<OptiDeviceId> ParseOptiDeviceId(std::u16string_view text) {
  if (kit::HasControlCharacter(kit::WithoutBlanks(text, kit::Blanks::AnyWhiteSpace))) return std::nullopt;
  kit::TextCursor cursor(text);
  const auto address = kit::ReadIpv4(cursor, kOctets);
  if (!address || !kit::IsHostAddress(*address) || !cursor.Take(u':')) return std::nullopt;
  cursor.SkipBlanks(kit::Blanks::AnyWhiteSpace);
  if (cursor.Peek() < u'0' || cursor.Peek() > u'9') return std::nullopt;
  const auto unit = cursor.Number(kUnit);
  if (!unit) return std::nullopt;
  cursor.SkipBlanks(kit::Blanks::AnyWhiteSpace);
  if (!cursor.AtEnd()) return std::nullopt;
  return OptiDeviceId{.address = *address, .unit = static_cast<std::uint16_t>(*unit)};
}

std::u16string FormatOptiDeviceId(const OptiDeviceId& id) {
  std::u16string text = kit::FormatIpv4(id.address);
  text += u':';
  for (const char c : std::to_string(id.unit)) text += static_cast<char16_t>(c);
  return text;
}

}  // namespace nx::optilogic
