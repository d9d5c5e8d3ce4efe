// The settings object the server keeps with each Westronics device on Ethernet: its TCP port,
// the four read block sizes and the float format, kept in the project's binary device record.
// While the device is in use a load keeps its block sizes; the port and the float format are
// always taken.
#pragma once

#include "drivers/plc_protocols/common/westronics/block_sizes.h"
#include "drivers/plc_protocols/common/westronics/settings_prop.h"
#include "platform/win/types.h"

class CDevice;

namespace nx::westronics_tcp {

inline constexpr DWORD kDefaultPort = 502;

struct EthernetSettings {
  DWORD port = kDefaultPort;
  DWORD outputBlock = westronics::kDefaultBlock;  // coils per read
  DWORD inputBlock = westronics::kDefaultBlock;
  DWORD holdingBlock = westronics::kDefaultBlock;  // registers per read
  DWORD internalBlock = westronics::kDefaultBlock;
  bool oneBy32 = true;  // one 32-bit register per float
};

class CWestronicsEthernetSettings final
    : public westronics::CWestronicsSettingsProp<EthernetSettings, westronics::Grammar::Ethernet> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, a copy of its settings.
  CWestronicsEthernetSettings(CTableObj* owner, const CWestronicsEthernetSettings* source);
};

// The settings of a device of this driver; the defaults for none.
EthernetSettings SettingsOf(CDevice* device);

}  // namespace nx::westronics_tcp
