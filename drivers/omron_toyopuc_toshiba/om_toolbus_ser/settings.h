// The settings the server keeps with a Toolbus device: the request size (bytes a read asks
// for, at most 128; fixed while the device is in use). The binary record holds it after the
// reserved word and version; XML projects hold it as an optional element (128 when absent).
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::omron::toolbus {

inline constexpr std::uint16_t kDefaultRequestSize = 128;
inline constexpr std::uint16_t kMaxRequestSize = 128;

struct DeviceSettings {
  std::uint16_t requestSize = kDefaultRequestSize;
};

class CToolbusDeviceProp final : public kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 0;

  CToolbusDeviceProp(CTableObj* owner, CToolbusDeviceProp* source);
};

DeviceSettings DeviceSettingsOf(CCustomProp* prop);

}  // namespace nx::omron::toolbus
