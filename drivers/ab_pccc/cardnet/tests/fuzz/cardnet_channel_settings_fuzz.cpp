// The channel's card settings: the binary record and the per-card XML loaders on untrusted
// project bytes.
#include <array>

#include "drivers/ab_pccc/cardnet/channel_prop.h"
#include "drivers/kit/settings/tests/settings_load_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 1> kModels{u"(channel)"};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj*) -> std::unique_ptr<CCustomProp> {
    return std::make_unique<nx::cardnet::CCardChannelProp>(nullptr, nullptr, nx::cardnet::QuietCardHost());
  });
}
