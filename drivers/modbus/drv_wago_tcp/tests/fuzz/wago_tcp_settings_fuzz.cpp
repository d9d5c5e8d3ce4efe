// The device settings' record loader, with its slot list, on untrusted project bytes.
#include <array>

#include "drivers/kit/settings/tests/settings_load_fuzz.h"
#include "drivers/modbus/drv_wago_tcp/device_prop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 2> kModels{u"750-842", u"750-342"};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) {
    return std::make_unique<nx::wago::CWagoDeviceProp>(owner, nullptr);
  });
}
