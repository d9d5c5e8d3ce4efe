/*
 * Packs a device's Net ID text and its port into the eight address bytes that ADS calls take.
 */
#include "drivers/twincat_optilogic/adsdrv/transport/ams_address.h"

#include "common/contract/device.h"
#include "drivers/twincat_optilogic/adsdrv/settings/device_settings.h"

namespace nx::adsdrv {
namespace {

constexpr int kMaxIdCharacters = 32;
constexpr std::size_t kNetIdBytes = 6;

}  // namespace

AmsAddressBytes AmsAddressOf(const WCHAR* deviceId, WORD port) {
  AmsAddressBytes address{};
  std::size_t at = 0;
  for (int i = 0; deviceId != nullptr && deviceId[i] != 0 && i < kMaxIdCharacters; ++i) {
    const WCHAR c = deviceId[i];
    if (c == u'.') {
      // The sixth dot ends the parsing; a seventh number would run into the port bytes.
      if (++at == kNetIdBytes) break;
    } else if (c >= u'0' && c <= u'9') {
      // "200" grows as 2, 20, 200; "300" wraps to 44.
      address[at] = static_cast<std::uint8_t>(address[at] * 10 + (c - u'0'));
    }
  }
  // Port 851 (0x0353) is stored as 53 03.
  address[6] = static_cast<std::uint8_t>(port);
  address[7] = static_cast<std::uint8_t>(port >> 8);
  return address;
}

AmsAddressBytes AmsAddressOf(CDevice& device) {
  auto* settings = dynamic_cast<CAdsDeviceSettings*>(device.GetCustomProp());
  return AmsAddressOf(device.GetStringId(), settings != nullptr ? settings->GetPort() : kDefaultAdsPort);
}

}  // namespace nx::adsdrv
