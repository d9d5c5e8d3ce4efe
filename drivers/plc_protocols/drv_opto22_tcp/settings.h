// An Opto22 device's settings: the memory map's protocol (TCP or UDP) and port, the control
// engine's protocol and port, and the browser database file its tags are imported from; saved
// as a record of version 0 and as XML, read and written under the object's own lock.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::opto22 {

inline constexpr std::int32_t kUdp = 0;
inline constexpr std::int32_t kTcp = 1;
inline constexpr std::uint16_t kDefaultIoUnitPort = 2001;
inline constexpr std::uint16_t kDefaultEnginePort = 22001;
inline constexpr int kMaxImportFileLength = 260;

struct OptoSettings {
  std::int32_t ioUnitProtocol = kTcp;
  std::uint16_t ioUnitPort = kDefaultIoUnitPort;
  std::int32_t engineProtocol = kTcp;
  std::uint16_t controlEnginePort = kDefaultEnginePort;
  CString importFile;
  bool operator==(const OptoSettings&) const = default;
};

class COptoDeviceProp final : public kit::SchemaProp<OptoSettings> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, a copy of its settings.
  COptoDeviceProp(CTableObj* device, COptoDeviceProp* source);

  void SetIoUnitProtocol(std::int32_t protocol) { ChangeMember(&OptoSettings::ioUnitProtocol, protocol); }
  void SetIoUnitPort(std::uint16_t port) { ChangeMember(&OptoSettings::ioUnitPort, port); }
  void SetControlEnginePort(std::uint16_t port) { ChangeMember(&OptoSettings::controlEnginePort, port); }
  void SetImportFile(const CString& file) { ChangeMember(&OptoSettings::importFile, file); }
};

// The settings of a device's settings object, the defaults when it has none of this driver.
OptoSettings SettingsOf(CCustomProp* prop);

}  // namespace nx::opto22
