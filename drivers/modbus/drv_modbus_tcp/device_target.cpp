#include "drivers/modbus/drv_modbus_tcp/device_target.h"

#include <algorithm>
#include <string>

#include "common/contract/device.h"
#include "drivers/modbus/drv_modbus_tcp/device_id.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_tcp {

std::optional<std::uint32_t> DottedAddress(std::u16string_view text) {
  const std::optional<DeviceId> id = ParseDeviceId(text);
  if (!id || !id->numeric) return std::nullopt;
  std::uint32_t address = 0;
  unsigned octet = 0;
  for (const char16_t c : id->host) {
    if (c == u'.') {
      address = address << 8 | octet;
      octet = 0;
    } else {
      octet = octet * 10 + static_cast<unsigned>(c - u'0');
    }
  }
  return address << 8 | octet;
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

std::u16string DottedText(std::uint32_t address) {
  const std::string text = std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
                           std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
  return {text.begin(), text.end()};
}

std::u16string TargetText(const DeviceTarget& target) {
  const std::string unit = std::to_string(target.unit);
  return DottedText(target.address) + u"." + std::u16string(unit.begin(), unit.end());
}

}  // namespace nx::modbus_tcp
