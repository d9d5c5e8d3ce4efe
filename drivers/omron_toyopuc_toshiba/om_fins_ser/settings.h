// The settings the server keeps with a FINS serial device: the request size (bytes a read asks
// for, at most 512; fixed while the device is in use) and whether a write the controller
// refuses in RUN mode switches it to MONITOR mode, once per write. The binary record holds the
// request size alone; the switch is an optional XML element, on when absent.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::omron::fins_ser {

inline constexpr std::uint16_t kDefaultRequestSize = 512;
inline constexpr std::uint16_t kMaxRequestSize = 512;

struct DeviceSettings {
  std::uint16_t requestSize = kDefaultRequestSize;
  std::int32_t switchToMonitorMode = 1;
};

class CFinsSerDeviceProp final : public kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 0;

  CFinsSerDeviceProp(CTableObj* owner, CFinsSerDeviceProp* source);
};

DeviceSettings DeviceSettingsOf(CCustomProp* prop);

}  // namespace nx::omron::fins_ser
