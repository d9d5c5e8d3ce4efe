// The channel settings' record and XML loaders on untrusted project bytes.
#include <array>

#include "drivers/dbsim/sim_common/channel_prop.h"
#include "drivers/kit/settings/tests/settings_load_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 1> kModels{u""};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj*) -> std::unique_ptr<CCustomProp> {
    return std::make_unique<nx::dbsim::CSimulatorChannelProp>(nullptr, u"/x/projects/SimDriverState.dat");
  });
}
