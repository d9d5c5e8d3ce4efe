// The channel settings record on untrusted project bytes: a record of its own name, or any
// other bytes, which the load steps back over.
#include <array>

#include "drivers/ab_pccc/cipnet/settings/channel_prop.h"
#include "drivers/kit/settings/tests/settings_load_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 1> kModels{u"ControlLogix 5500"};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj*) -> std::unique_ptr<CCustomProp> {
    return std::make_unique<nx::cipnet::CLogixChannelProp>(nullptr, nullptr, nx::cipnet::DriverServices{});
  });
}
