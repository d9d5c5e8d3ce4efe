// The settings the server keeps with each Toshiba Ethernet device: the controller's UDP port
// (1024 by default), the request size (64 bytes, at most 64) and the protocol word (0). Binary
// projects keep them after the base record as port (16 bits), request size (16 bits) and
// protocol (32 bits); XML projects in the element "Communications": "Port" (1024 when absent),
// and "RequestSize" and "Protocol", optional (the defaults when absent). The summary gives the
// port as "Port Number: <port>". While the driver is processing the device's tags the settings
// do not change (a record loaded then is read and passed over). Every protocol word is served
// over UDP.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::toshiba::eth {

inline constexpr std::uint16_t kDefaultPort = 1024;
inline constexpr std::uint16_t kDefaultRequestSize = 64;

struct DeviceSettings {
  std::uint16_t port = kDefaultPort;
  std::uint16_t requestSize = kDefaultRequestSize;
  std::uint32_t protocol = 0;
};

class CToshibaDeviceProps final : public kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, a copy of its settings.
  CToshibaDeviceProps(CTableObj* owner, CToshibaDeviceProps* source);
};

// The device's settings, the defaults when it has no settings object of this driver.
DeviceSettings DeviceSettingsOf(CCustomProp* prop);

}  // namespace nx::toshiba::eth
