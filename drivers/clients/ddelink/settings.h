// The settings the project keeps for a DDE client device: how often the servers are checked
// and how long a new advise loop waits for data before its value is requested. A channel has
// none of its own.
//
// Binary record after the base record (version 1): the check interval (32-bit seconds); then,
// from version 1 on, the initial update delay (32-bit seconds). A record of version 0 leaves
// the delay as it is; every record saved holds both. Neither is kept in XML: an XML load gives
// the defaults.
#pragma once

#include <cstdint>

#include "common/contract/custom_prop.h"
#include "drivers/kit/settings/schema_prop.h"

namespace nx::ddelink {

struct DeviceSettings {
  std::uint32_t checkIntervalS = 15;  // 0: no checks
  std::uint32_t initialUpdateDelayS = 5;
};

// The ranges the device page allows.
inline constexpr std::uint32_t kMaxCheckIntervalS = 300;
inline constexpr std::uint32_t kMinInitialUpdateDelayS = 1;
inline constexpr std::uint32_t kMaxInitialUpdateDelayS = 30;

class CDdeDeviceProp final : public nx::kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 1;

  CDdeDeviceProp(CTableObj* owner, CDdeDeviceProp* source);

  DWORD GetCheckInterval();
  void SetCheckInterval(DWORD seconds);
  DWORD GetInitialUpdateDelay();
  void SetInitialUpdateDelay(DWORD seconds);
};

// No settings: the base record only, and XML that holds nothing.
class CDdeChannelProp final : public CCustomProp {
 public:
  CDdeChannelProp(CTableObj* owner, CDdeChannelProp* source);
};

}  // namespace nx::ddelink

class CDevice;

namespace nx::ddelink {

// The device's settings (the defaults for a device without its property).
DeviceSettings DeviceSettingsOf(CDevice* device);

}  // namespace nx::ddelink
