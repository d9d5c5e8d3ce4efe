// The MW100 driver's device settings: the binary record and the XML loader on untrusted project
// bytes.
#include <array>
#include <memory>

#include "drivers/kit/settings/tests/settings_load_fuzz.h"
#include "drivers/yokogawa/common/recorder/tests/test_sealing.h"
#include "drivers/yokogawa/yk_mw_eth/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::yokogawa;
  static constexpr std::array<const WCHAR*, 2> kModels{u"MW100", u"MW200"};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) -> std::unique_ptr<CCustomProp> {
    return std::make_unique<recorder::CRecorderSettings>(owner, nullptr, yk_mw_eth::kSettingsForm,
                                                         std::make_unique<recorder::test::MarkedSealing>());
  });
}
