// The device's request size and slot table: the binary record and the XML loaders of every
// model on untrusted project bytes.
#include <array>

#include "drivers/ab_pccc/cardnet/device_prop.h"
#include "drivers/kit/settings/tests/settings_load_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 3> kModels{u"SLC 500 Modular I/O", u"SLC 500 Fixed I/O", u"PLC-5 Family"};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) -> std::unique_ptr<CCustomProp> {
    return std::make_unique<nx::cardnet::CCardDeviceProp>(owner, nullptr);
  });
}
