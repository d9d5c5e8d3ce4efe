// The device settings' record and XML loaders of both models on untrusted project bytes.
#include <array>

#include "drivers/clients/itclient/settings.h"
#include "drivers/kit/settings/tests/settings_load_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 2> kModels{u"InTouch", u"InTouch (Read Only)"};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) -> std::unique_ptr<CCustomProp> {
    return std::make_unique<nx::itclient::CInTouchDeviceSettings>(owner, nullptr);
  });
}
