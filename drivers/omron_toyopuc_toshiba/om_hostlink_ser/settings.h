// The settings the server keeps with a Host Link device: the inter-character delay (0-200 ms in
// steps of 10; 0 sends a frame at once, else one character at a time that far apart) and
// whether a write the controller refuses in RUN mode switches it to MONITOR mode, once per
// write. The binary record holds the delay alone; the switch is an optional XML element, on
// when absent.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::omron::hostlink {

inline constexpr std::int32_t kMaxCharacterDelayMs = 200;
inline constexpr std::int32_t kCharacterDelayStepMs = 10;

struct DeviceSettings {
  std::int32_t interCharacterDelay = 0;
  std::int32_t switchToMonitorMode = 1;
};

class CHostLinkDeviceProps final : public kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 0;

  CHostLinkDeviceProps(CTableObj* owner, CHostLinkDeviceProps* source);
};

DeviceSettings DeviceSettingsOf(CCustomProp* prop);

}  // namespace nx::omron::hostlink
