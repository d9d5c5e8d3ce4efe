// The settings object the server keeps with each UDC device: the TCP port, the word order of
// 32-bit values and the register block sizes. Stored with the project in binary and XML and
// described as text from a field table on the kit's settings schema. While the device is in use
// only the port follows a load or a Set.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "platform/win/types.h"

namespace nx::udc {

inline constexpr DWORD kMinRegisterBlock = 1;
inline constexpr DWORD kMaxRegisterBlock = 22;

struct UdcEthSettings {
  DWORD port = 502;
  bool firstWordLow = false;
  DWORD holdingBlock = 22;  // registers per read
  DWORD internalBlock = 22;
};

class CUdcEthDeviceSettings final : public kit::SchemaProp<UdcEthSettings> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, a copy of its settings.
  CUdcEthDeviceSettings(CTableObj* owner, const CUdcEthDeviceSettings* source);
};

}  // namespace nx::udc

class CDevice;

namespace nx::udc {

// The settings of a device of this driver; the defaults for none.
UdcEthSettings SettingsOf(CDevice* device);

}  // namespace nx::udc
