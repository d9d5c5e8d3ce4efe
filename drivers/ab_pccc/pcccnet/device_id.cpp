/*
 * Parses device IDs into addresses and formats them back; both directions share one parser, so
 * they accept the same texts.
 */
#include "drivers/ab_pccc/pcccnet/device_id.h"

#include "drivers/kit/text/device_id.h"

namespace nx::pcccnet {

std::optional<std::uint32_t> ReadDeviceAddress(std::u16string_view text) {
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  // Blanks after a part are refused, so trailing ones are stripped beforehand.
  const kit::Ipv4Rules rules{.blanksBeforeParts = true, .blanksAfterParts = false};
  const kit::DottedCheck check = kit::CheckDotted(text, rules, true);
  if (check.verdict != kit::Dotted::Valid) return std::nullopt;
  return check.address;
}

std::optional<std::u16string> CanonicalDeviceId(std::u16string_view text) {
  const std::optional<std::uint32_t> address = ReadDeviceAddress(text);
  if (!address) return std::nullopt;
  return kit::FormatIpv4(*address);
}

}  // namespace nx::pcccnet
