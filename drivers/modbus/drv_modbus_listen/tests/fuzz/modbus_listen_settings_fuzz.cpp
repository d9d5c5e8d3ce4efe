// The channel and device settings' record and XML loaders on untrusted project bytes; the
// third model stands for the channel's settings.
#include <array>
#include <memory>

#include "common/contract/custom_prop.h"
#include "drivers/kit/settings/tests/settings_load_fuzz.h"
#include "drivers/modbus/drv_modbus_listen/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 3> kModels{u"Modbus", u"Daniels/Enron", u"channel"};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) -> std::unique_ptr<CCustomProp> {
    if (static_cast<CDevice*>(owner)->GetModel() == std::u16string_view(u"channel")) {
      return std::make_unique<nx::modbus_listen::ModbusUnsolSer_Channel_Prop>(nullptr, nullptr);
    }
    return std::make_unique<nx::modbus_listen::CModbusSlaveDeviceProp>(owner, nullptr);
  });
}
