// The settings object of the unsolicited server's device: the TCP port it listens on (record
// version 0: the port as 32 bits; XML element "Port").
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::pcccserve {

inline constexpr std::uint32_t kDefaultPort = 2222;

struct ServeDeviceSettings {
  std::uint32_t port = kDefaultPort;
};

class CUnsolDeviceProp final : public kit::SchemaProp<ServeDeviceSettings> {
 public:
  static constexpr WORD kVersion = 0;

  CUnsolDeviceProp(CTableObj* owner, CUnsolDeviceProp* source);

  std::uint16_t Port() { return static_cast<std::uint16_t>(Get().port); }
  void SetPort(std::uint32_t port) { Set({port}); }
};

}  // namespace nx::pcccserve
