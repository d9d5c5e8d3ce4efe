// The device settings' record and XML loaders of every model on untrusted project bytes.
#include <array>

#include "drivers/ge/drv_focas_tcp/device_prop.h"
#include "drivers/kit/settings/tests/settings_load_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 6> kModels{u"Series 15i", u"Series 16i",   u"Series 18i",
                                                       u"Series 21i", u"Power Mate i", u"Open"};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) -> std::unique_ptr<CCustomProp> {
    return std::make_unique<nx::focas_tcp::CFocasDeviceProp>(owner, nullptr);
  });
}
