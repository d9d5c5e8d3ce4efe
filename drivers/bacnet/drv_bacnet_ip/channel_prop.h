// The settings the server keeps with each BACnet channel: the channel's UDP port and BACnet
// network number, and the registration as a foreign device with a remote BBMD. They live in
// the binary project only (record version 1; version 0 lacks the registration); an XML project
// keeps none of them, so a channel loaded from one has what it had, the defaults when new.
// While the channel's tags are processed the settings do not change: a setter changes nothing
// and a load reads the record into scratch.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::bacnet {

struct BacnetChannelSettings {
  static constexpr std::uint16_t kDefaultPort = 47808;  // 0xBAC0

  std::uint16_t udpPort = kDefaultPort;  // 1 to 65535
  std::uint16_t networkNumber = 1;       // 1 to 65534
  bool foreignDevice = false;            // register with a remote BBMD
  std::uint32_t bbmdAddress = 0;         // IPv4, first octet in the most significant byte
  std::uint16_t timeToLive = 60;         // seconds, 10 to 3600
};

class CBacnetChannelProp final : public kit::SchemaProp<BacnetChannelSettings> {
 public:
  static constexpr WORD kVersion = 1;

  // A new record with the defaults, or a copy of `source`'s settings.
  CBacnetChannelProp(CTableObj* owner, CBacnetChannelProp* source);

 protected:
  void AppendSummaryPart(CString& text, const BacnetChannelSettings& s) override;
};

}  // namespace nx::bacnet
