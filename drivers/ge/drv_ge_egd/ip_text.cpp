#include "drivers/ge/drv_ge_egd/ip_text.h"

#include <arpa/inet.h>

#include "drivers/kit/text/device_id.h"

namespace nx::ge::egd {
namespace {

constexpr kit::Ipv4Rules kRules{
    .blanksBeforeParts = true, .blanksAfterParts = false, .blanks = kit::Blanks::AnyWhiteSpace};

std::optional<std::uint32_t> HostOrderAddress(std::u16string_view text) {
  while (!text.empty() && kit::IsBlank(text.back(), kRules.blanks)) text.remove_suffix(1);
  const kit::DottedCheck check = kit::CheckDotted(text, kRules, true);
  if (check.verdict != kit::Dotted::Valid) return std::nullopt;
  return check.address;
}

}  // namespace

bool IsValidIpText(std::u16string_view text) { return HostOrderAddress(text).has_value(); }

std::optional<std::uint32_t> IpTextToAddress(std::u16string_view text) {
  const std::optional<std::uint32_t> address = HostOrderAddress(text);
  if (!address) return std::nullopt;
  return htonl(*address);
}

}  // namespace nx::ge::egd
