// The device settings: the binary record and the XML loader on untrusted project bytes.
#include <array>

#include "drivers/kit/settings/tests/settings_load_fuzz.h"
#include "drivers/mitsubishi/mel_cnc_eth/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 1> kModels{u"C64"};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) -> std::unique_ptr<CCustomProp> {
    return std::make_unique<nx::mitsubishi::mel_cnc_eth::CMelCncDeviceSettings>(owner, nullptr);
  });
}
