#include "drivers/modbus/drv_modbus_tcp/device_target.h"

#include <algorithm>

#include "common/contract/device.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/modbus/drv_modbus_tcp/device_id.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_tcp {

std::optional<std::uint32_t> DottedAddress(std::u16string_view text) {
  const kit::DottedCheck check = kit::CheckDotted(text, {}, /*hostAddressesOnly=*/true);
  if (check.verdict != kit::Dotted::Valid) return std::nullopt;
  return check.address;
}

std::optional<DeviceTarget> ResolveDeviceTarget(CDevice* device) {
  const WCHAR* text = device != nullptr ? device->GetStringId() : nullptr;
  const std::optional<DeviceId> id = ParseDeviceId(text != nullptr ? text : u"");
  if (!id) return std::nullopt;
  std::optional<std::uint32_t> address;
  if (id->numeric) {
    address = DottedAddress(id->host);
  } else {
    CStringArray addresses;
    const auto timeoutMs = static_cast<DWORD>(std::max(0, device->GetConnectTimeout())) * 1000;
    if (FwResolveHostAddresses(id->host.c_str(), timeoutMs, addresses)) {
      address = DottedAddress(static_cast<const WCHAR*>(addresses[0]));
    }
  }
  if (!address) return std::nullopt;
  return DeviceTarget{.address = *address, .unit = id->unit, .numeric = id->numeric};
}

std::u16string TargetText(const DeviceTarget& target) {
  return kit::FormatIpv4(target.address) + u"." + kit::DecimalText(target.unit);
}

}  // namespace nx::modbus_tcp
