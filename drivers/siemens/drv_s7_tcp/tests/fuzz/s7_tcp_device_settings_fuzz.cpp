// The device settings: the binary record of every version and the XML of every model on
// untrusted project bytes.
#include <array>

#include "drivers/kit/settings/tests/settings_load_fuzz.h"
#include "drivers/siemens/drv_s7_tcp/device_prop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 6> kModels{u"S7-200",          u"S7-300",          u"S7-400",
                                                       u"NetLink: S7-300", u"NetLink: S7-400", u"S7-1500"};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) -> std::unique_ptr<CCustomProp> {
    return std::make_unique<nx::s7tcp::CS7DeviceProp>(owner, nullptr);
  });
}
