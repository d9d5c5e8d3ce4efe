// The device settings' record and XML loaders of every model, and the channel settings', on
// untrusted project bytes.
#include <array>
#include <string_view>

#include "common/contract/device.h"
#include "drivers/kit/settings/tests/settings_load_fuzz.h"
#include "drivers/modbus/drv_modbus_tcp/channel_prop.h"
#include "drivers/modbus/drv_modbus_tcp/device_prop.h"

namespace {

// An owner of this "model" gets the channel's settings object.
constexpr std::u16string_view kChannel = u"(channel)";

DWORD NoRegistry(const WCHAR*, DWORD defaultValue) { return defaultValue; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 6> kModels{u"Modbus",    u"Mailbox",     u"Instromet",
                                                       u"Roxar RFM", u"Fluenta FGM", kChannel.data()};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) -> std::unique_ptr<CCustomProp> {
    if (static_cast<CDevice*>(owner)->GetModel() == kChannel) {
      return std::make_unique<nx::modbus_tcp::CModbusEthernetChannelProp>(nullptr, nullptr);
    }
    return std::make_unique<nx::modbus_tcp::CModbusEthernetDeviceProp>(owner, nullptr, NoRegistry);
  });
}
