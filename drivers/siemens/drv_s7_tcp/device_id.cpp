#include "drivers/siemens/drv_s7_tcp/device_id.h"

#include "drivers/kit/text/device_id.h"

namespace nx::s7tcp {
namespace {

constexpr kit::Ipv4Rules kRules{.blanksBeforeParts = false, .blanksAfterParts = false, .maxDigits = 3};

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && kit::IsBlank(text.front(), kit::Blanks::Space)) text.remove_prefix(1);
  while (!text.empty() && kit::IsBlank(text.back(), kit::Blanks::Space)) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::u16string> CheckDeviceId(std::u16string_view text) {
  const kit::DottedCheck check = kit::CheckDotted(Trimmed(text), kRules, true);
  if (check.verdict != kit::Dotted::Valid) return std::nullopt;
  return kit::FormatIpv4(check.address);
}

}  // namespace nx::s7tcp
