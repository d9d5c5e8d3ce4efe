#include "drivers/ab_pccc/upsnet/device_id.h"

#include "drivers/kit/text/device_id.h"

namespace nx::upsnet {

std::optional<std::uint32_t> DeviceAddressOf(std::u16string_view id) {
  const kit::DottedCheck check = kit::CheckDotted(id, kit::Ipv4Rules{}, true);
  if (check.verdict != kit::Dotted::Valid) return std::nullopt;
  return check.address;
}

std::optional<std::u16string> StoredDeviceId(std::u16string_view id) {
  const auto address = DeviceAddressOf(id);
  if (!address) return std::nullopt;
  return kit::FormatIpv4(*address);
}

}  // namespace nx::upsnet
