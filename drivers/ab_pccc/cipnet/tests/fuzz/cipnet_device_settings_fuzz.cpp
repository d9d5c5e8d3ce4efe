// The device settings: the binary record and the XML loaders of every model family on
// untrusted project bytes.
#include <array>

#include "drivers/ab_pccc/cipnet/settings/device_prop.h"
#include "drivers/kit/settings/tests/settings_load_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 6> kModels{
      u"ControlLogix 5500", u"DH+ Gateway: SLC 5/04",  u"ENI: PLC-5",
      u"MicroLogix 1400",   u"ENI: SLC 500 Fixed I/O", u"Unknown Model"};
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) -> std::unique_ptr<CCustomProp> {
    return std::make_unique<nx::cipnet::CLogixDeviceProp>(owner, nullptr, nx::cipnet::DriverServices{});
  });
}
