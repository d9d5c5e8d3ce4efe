// The GE serial device settings: the named binary record and the XML loaders on untrusted
// project bytes.
#include <array>

#include "drivers/ge/common/serial/device_prop.h"
#include "drivers/kit/settings/tests/settings_load_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 1> kModels{u"9030 - 311"};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) -> std::unique_ptr<CCustomProp> {
    return std::make_unique<nx::ge::CGeSerialDeviceProp>(owner, nullptr, nx::ge::GeSerialSummaryTexts{});
  });
}
