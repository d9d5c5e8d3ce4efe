#include "drivers/bacnet/drv_bacnet_ip/client_settings.h"

#include <algorithm>

#include "common/contract/device.h"
#include "drivers/bacnet/drv_bacnet_ip/device_id.h"

namespace nx::bacnet {

BacnetDeviceSettings DeviceSettingsOf(CDevice& device) {
  auto* prop = dynamic_cast<CBacnetDeviceProp*>(device.GetCustomProp());
  return prop == nullptr ? BacnetDeviceSettings{} : prop->Get();
}

ConnectionSettings ClientSettingsOf(CDevice& device, const BacnetChannelSettings& channel,
                                    std::optional<std::uint32_t> broadcast) {
  const BacnetDeviceSettings d = DeviceSettingsOf(device);
  ConnectionSettings s;
  const WCHAR* id = device.GetStringId();
  if (const auto parsed = ParseDeviceId(id != nullptr ? std::u16string_view(id) : std::u16string_view())) {
    s.network = parsed->network;
    s.instance = parsed->instance;
  }
  s.discover = d.discover;
  s.scope = d.discoveryScope;
  s.deviceIp = d.deviceAddress;
  s.port = channel.udpPort;
  s.channelNetwork = channel.networkNumber;
  s.foreignDevice = channel.foreignDevice;
  s.bbmdIp = channel.bbmdAddress;
  s.timeToLive = channel.timeToLive;
  s.localBroadcast = broadcast;
  s.connectTimeoutMs = static_cast<DWORD>(std::max(device.GetConnectTimeout(), 0)) * 1000;
  s.timing = {.attempts = kit::RequestAttempts::Of(device),
              .timeoutMs = static_cast<DWORD>(std::max(device.GetRequestTimeout(), 0))};
  s.maxSegmentsCode = d.maxSegmentsCode;
  s.windowSize = d.maxWindowSize;
  s.maxApduCode = d.maxApduCode;
  return s;
}

}  // namespace nx::bacnet
