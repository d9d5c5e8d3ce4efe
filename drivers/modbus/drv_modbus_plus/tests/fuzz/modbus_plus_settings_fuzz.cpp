// The device settings' record loader on untrusted project bytes, with and without the
// Hilscher card's limits.
#include <array>

#include "drivers/kit/settings/tests/settings_load_fuzz.h"
#include "drivers/modbus/drv_modbus_plus/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 2> kModels{u"Modbus", u"TIO Module"};
  nx::modbus_plus::SetHilscherBound(size > 0 && (data[size - 1] & 1) != 0);
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) {
    return std::make_unique<nx::modbus_plus::CMbpDeviceSettings>(owner, nullptr);
  });
}
