// The device settings' record and XML loaders of every model on untrusted project bytes.
#include <array>

#include "drivers/kit/settings/tests/settings_load_fuzz.h"
#include "drivers/modbus/drv_modbus_ascii/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 3> kModels{u"Modbus Ascii", u"Flow Computers", u"Flow Automation"};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) {
    return std::make_unique<nx::modbus_ascii::CModbusAsciiDeviceProp>(owner, nullptr);
  });
}
