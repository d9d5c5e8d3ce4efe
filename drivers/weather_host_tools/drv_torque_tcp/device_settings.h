// A torque-tool device's settings: the controller's TCP port, the message revisions the driver
// asks for, the keep-alive settings and the disable-tool option; saved as a record of version 3
// and as XML, read and written under the object's own lock. The device's link and its message
// store belong to the device, not to this object, so that a copy the pages edit and the server
// puts in its place serves the running link at once.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::torque {

inline constexpr std::uint16_t kDefaultPort = 4545;
inline constexpr std::uint16_t kLastResultRevisionAny = 999;

struct TorqueSettings {
  std::uint16_t port = kDefaultPort;
  std::uint16_t vinRevision = 0;
  std::uint16_t lastResultRevision = 0;
  std::uint16_t oldResultRevision = 0;
  std::uint32_t keepAlivePollTime = 10;   // s of silence before a keep-alive
  std::uint32_t keepAliveTimeout = 1000;  // ms to wait for its answer
  std::uint32_t keepAliveAttempts = 3;    // unanswered ones before the device is in error
  bool disableOnLastResult = false;       // disable the tool after each last tightening result
  bool operator==(const TorqueSettings&) const = default;
};

class CTorqueDeviceSettings final : public kit::SchemaProp<TorqueSettings> {
 public:
  static constexpr WORD kVersion = 3;

  // The defaults; with `source`, a copy of its settings.
  CTorqueDeviceSettings(CTableObj* device, CTorqueDeviceSettings* source);

  // One setter per field, whatever the device's use; a change marks the device modified.
  void SetPort(std::uint16_t port) { ChangeMember(&TorqueSettings::port, port); }
  void SetVinRevision(std::uint16_t r) { ChangeMember(&TorqueSettings::vinRevision, r); }
  void SetLastResultRevision(std::uint16_t r) { ChangeMember(&TorqueSettings::lastResultRevision, r); }
  void SetOldResultRevision(std::uint16_t r) { ChangeMember(&TorqueSettings::oldResultRevision, r); }
  void SetKeepAlivePollTime(std::uint32_t s) { ChangeMember(&TorqueSettings::keepAlivePollTime, s); }
  void SetKeepAliveTimeout(std::uint32_t ms) { ChangeMember(&TorqueSettings::keepAliveTimeout, ms); }
  void SetKeepAliveAttempts(std::uint32_t n) { ChangeMember(&TorqueSettings::keepAliveAttempts, n); }
  void SetDisableOnLastResult(bool on) { ChangeMember(&TorqueSettings::disableOnLastResult, on); }
};

// The settings of a device's settings object, the defaults when it has none of this driver.
TorqueSettings SettingsOf(CCustomProp* prop);

// Whether the pages accept a last tightening revision: 0 to 5, or 999.
inline bool IsLastResultRevision(std::uint32_t revision) { return revision <= 5 || revision == kLastResultRevisionAny; }

}  // namespace nx::torque
