// The device settings' record and XML loaders of every model on untrusted project bytes.
#include <array>

#include "drivers/kit/settings/tests/settings_load_fuzz.h"
#include "drivers/modbus/drv_modbus_rtu/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 6> kModels{u"Modbus", u"Elliott",     u"Magnetek",
                                                       u"Omni",   u"Daniel S500", u"Dynamic Fluid Meter"};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) {
    return std::make_unique<nx::modbus_rtu::CModbusDeviceProp>(owner, nullptr);
  });
}
