// The channel and device settings' record and XML loaders on untrusted project bytes: the
// first byte's top bit chooses the channel's or the device's settings object (the device's of
// every model), the rest goes to the kit's settings loader.
#include <array>

#include "drivers/ab_pccc/serlink/channel_prop.h"
#include "drivers/ab_pccc/serlink/device_prop.h"
#include "drivers/kit/settings/tests/settings_load_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<const WCHAR*, 8> kModels{u"Micrologix", u"SLC 500 Fixed I/O", u"SLC 5/01", u"SLC 5/02",
                                                       u"SLC 5/03",   u"SLC 5/04",          u"SLC 5/05", u"PLC-5"};
  if (size < 1) return 0;
  if ((data[0] & 0x80) != 0) {
    return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) {
      return std::make_unique<nx::serlink::CDf1ChannelProp>(owner, nullptr);
    });
  }
  return nx::kit::test::FuzzSettingsLoad(data, size, kModels, [](CTableObj* owner) {
    return std::make_unique<nx::serlink::CDf1DeviceProp>(owner, nullptr);
  });
}
