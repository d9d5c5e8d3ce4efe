// The setting the server keeps with each Toyopuc Ethernet device: the TCP port of the
// controller's link module (1025 to 65534 through the page; 4096 by default). Binary projects
// keep it as four bytes after the base record; XML projects as the optional element "Port"
// (4096 when absent). The summary gives it as "Port Number: <port>".
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::toyopuc::eth {

inline constexpr std::uint32_t kDefaultPort = 4096;
inline constexpr std::uint32_t kLowestPort = 1025;
inline constexpr std::uint32_t kHighestPort = 65534;

struct DeviceSettings {
  std::uint32_t port = kDefaultPort;
};

class CToyopucDeviceProp final : public kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, a copy of its settings.
  CToyopucDeviceProp(CTableObj* owner, CToyopucDeviceProp* source);

  std::uint32_t GetPort() { return Get().port; }
  // Marks the object modified when the port changes.
  void SetPort(std::uint32_t port) { ChangeMember(&DeviceSettings::port, port); }
};

// The device's settings, the defaults when it has no settings object of this driver.
DeviceSettings DeviceSettingsOf(CCustomProp* prop);

}  // namespace nx::toyopuc::eth
