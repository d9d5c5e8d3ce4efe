#include "drivers/weather_host_tools/drv_torque_tcp/device_id.h"

#include "drivers/kit/text/device_id.h"

namespace nx::torque {
namespace {

constexpr kit::Ipv4Rules kRules{
    .blanksBeforeParts = true, .blanksAfterParts = true, .maxDigits = 3, .blanksBetweenLeadingDigits = true};

}  // namespace

std::optional<std::uint32_t> DeviceAddress(std::u16string_view id) {
  const kit::DottedCheck check = kit::CheckDotted(id, kRules, true);
  if (check.verdict != kit::Dotted::Valid) return std::nullopt;
  return check.address;
}

std::optional<std::u16string> NormalDeviceId(std::u16string_view id) {
  const auto address = DeviceAddress(id);
  if (!address) return std::nullopt;
  return kit::FormatIpv4(*address);
}

}  // namespace nx::torque
