// Where a device's requests go, apart from the ID's grammar: a host name's resolution goes
// through the framework.
#include <algorithm>

#include "common/contract/device.h"
#include "drivers/kit/modbus_tcp/ethernet_device_id.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus {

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

}  // namespace nx::modbus
