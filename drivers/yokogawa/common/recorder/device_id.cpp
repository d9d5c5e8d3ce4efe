#include "drivers/yokogawa/common/recorder/device_id.h"

#include "drivers/kit/text/device_id.h"

namespace nx::yokogawa::recorder {
namespace {

constexpr kit::Ipv4Rules kRules{.blanksBeforeParts = true,
                                .blanksAfterParts = true,
                                .maxDigits = 3,
                                .blanks = kit::Blanks::AnyWhiteSpace,
                                .blanksBetweenLeadingDigits = true};

}  // namespace

std::optional<std::uint32_t> DeviceAddressOf(std::u16string_view text) {
  kit::TextCursor cursor(text);
  const auto address = kit::ReadIpv4(cursor, kRules);
  if (!address || !cursor.AtEnd() || !kit::IsHostAddress(*address)) return std::nullopt;
  return address;
}

std::optional<std::u16string> CheckDeviceId(std::u16string_view text) {
  const auto address = DeviceAddressOf(text);
  if (!address) return std::nullopt;
  return kit::FormatIpv4(*address);
}

}  // namespace nx::yokogawa::recorder
